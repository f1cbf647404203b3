#pragma once
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "server_store.h"

namespace pinyinrun_server {

class GuardedHttpServer;

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::string database = ":memory:";
  std::filesystem::path files;  // served under /files/; empty serves nothing
  // The "time" answer's value; empty answers the machine's clock.
  std::optional<std::string> timeValue;
  // Lets a command's data ask for a faulty answer ("mFault"), for the client's tests.
  bool allowFaults = false;
  double exitAfterSeconds = 0;  // 0: run until stopped
  // Serves GET /commands (the command log, every client's envelopes) when set.
  bool serveCommands = false;
  bool quiet = false;  // print refusals only
};

// The game's protocol over HTTP: POST <base>/<command>.action with the form field
// "requestMsg" (Base64 of GZip of the JSON envelope), answered in the same encoding.
class ProtocolServer {
 public:
  ProtocolServer(ServerOptions options, ServerStore& store);
  ~ProtocolServer();

  // Binds; answers the port, or -1.
  int Bind();
  // Serves until Stop (or the exit time); blocks.
  bool Run();
  void Stop();
  // Safe from a signal handler: the server stops within a moment.
  void RequestStop() { stopRequested_ = true; }

 private:
  void AddRoutes();

  ServerOptions options_;
  ServerStore& store_;
  std::unique_ptr<GuardedHttpServer> http_;
  std::atomic<bool> stopRequested_{false};  // lock-free, so a signal handler may set it
};

}  // namespace pinyinrun_server
