#pragma once
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace vk::test {

struct HttpRequest {
  std::string method;
  std::string target;  // path and query as sent
  std::string path;
  std::string query;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;

  // The header's value, or empty when absent; `name` in any case.
  std::string Header(std::string_view name) const;
};

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  double delaySeconds = 0;      // wait before answering; cut short when the server stops
  bool dropConnection = false;  // close without answering
  // Announce the whole body's length but send only this many bytes, then close.
  std::optional<size_t> dropAfterBodyBytes;
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

// A small threaded HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for tests
// that need a real peer. One request per connection; every request is recorded.
class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  bool Running() const { return listenFd_ >= 0; }
  int Port() const { return port_; }
  std::string Url(std::string_view path) const;

  // Handlers run on connection threads; unknown routes answer 404.
  void Route(std::string method, std::string path, HttpHandler handler);
  // GET `path` answers `content`, honouring "Range: bytes=N-" and "bytes=N-M".
  void ServeContent(std::string path, std::string content);
  static HttpResponse ContentResponse(const HttpRequest& request, const std::string& content);

  std::vector<HttpRequest> Requests() const;
  size_t RequestCount() const;

  // Ends every connection (delays included) and joins the threads; also run by the destructor.
  void Stop();

  // A loopback port with nothing listening, for refused connections.
  static int UnusedPort();

 private:
  void AcceptLoop();
  void Serve(int fd);
  bool WaitOrStop(double seconds);

  int listenFd_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable stopSignal_;
  bool stopping_ = false;
  std::map<std::pair<std::string, std::string>, HttpHandler> routes_;
  std::vector<HttpRequest> requests_;
  std::vector<int> openFds_;
  std::vector<std::thread> connections_;
  std::thread acceptThread_;
};

}  // namespace vk::test
