#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace vk::test {

// Runs the reference game server (pinyinrun-server) as a child process on a free
// loopback port for the length of a test. The server also stops by itself after a
// bounded time, so a test that dies leaves nothing running.
class ReferenceServer {
 public:
  // `args` are passed after "--port 0 --exit-after N" (and "--serve-commands").
  explicit ReferenceServer(std::vector<std::string> args = {}, int exitAfterSeconds = 120, bool serveCommands = true);
  ~ReferenceServer();
  ReferenceServer(const ReferenceServer&) = delete;
  ReferenceServer& operator=(const ReferenceServer&) = delete;

  bool Running() const { return port_ > 0; }
  const std::string& Error() const { return error_; }
  int Port() const { return port_; }
  // "http://127.0.0.1:PORT/" followed by `path`.
  std::string Url(const std::string& path = "") const;
  // GET of a path of the server, through a plain socket; the body, empty on failure.
  std::string Get(const std::string& path) const;
  // The whole response (status line, headers, body) to a raw request; empty on failure.
  std::string Exchange(const std::string& request) const;
  // POST of a command's envelope as the game sends it; the whole response.
  std::string PostCommand(const std::string& command, const std::string& envelope) const;

  static std::string ExecutablePath();
  // A socket connected to a loopback port; -1 when it could not connect.
  static int ConnectLoopback(int port);
  // The form body of a command as the game posts it: "requestMsg=" and the envelope's
  // Base64 of GZip, percent-encoded.
  static std::string CommandForm(const std::string& envelope);

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string error_;
};

}  // namespace vk::test
