/*
 * Accepts loopback connections on one thread and serves each on a thread of its own, which reads a
 * request, records it, runs the matching handler and writes the answer. The mutex guards the
 * routes, the recorded requests, the open descriptors and the stop flag. Stopping sets the flag,
 * shuts the open sockets down, then joins the accept thread before the connection threads.
 * Blocking reads and accepts are preceded by a short poll, so the threads notice the flag even
 * when no data comes.
 */
#include "harness/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace vk::test {

namespace {

constexpr size_t kMaxHeaderBytes = 64 * 1024;
constexpr size_t kMaxBodyBytes = 64u << 20;
// Bounds how long an idle thread takes to see `stopping_`.
constexpr int kPollMs = 50;

std::string Lower(std::string s) {
  // Taking unsigned char matters: std::tolower is undefined for negative values, which a plain
  // char may hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  size_t e = s.find_last_not_of(" \t\r");
  // A lone "\r" gives b = 0 and e = npos, so the length wraps to 0 and the result is still empty.
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

bool SendAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    // MSG_NOSIGNAL turns a write to a departed peer into an error return; otherwise SIGPIPE could
    // kill the test process. A send may also take only part of the data, hence the loop.
    ssize_t sent = ::send(fd, data, n, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    n -= static_cast<size_t>(sent);
  }
  return true;
}

}  // namespace

std::string HttpRequest::Header(std::string_view name) const {
  auto it = headers.find(Lower(std::string(name)));
  return it == headers.end() ? std::string() : it->second;
}

LoopbackHttpServer::LoopbackHttpServer() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which getsockname reads back below.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return;
  }
  // Set only once the socket listens, so Running() stays false after any failure. The thread
  // starts last because it uses this descriptor.
  listenFd_ = fd;
  port_ = ntohs(addr.sin_port);
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

std::string LoopbackHttpServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LoopbackHttpServer::Route(std::string method, std::string path, HttpHandler handler) {
  std::lock_guard lock(mutex_);
  routes_[{std::move(method), std::move(path)}] = std::move(handler);
}

void LoopbackHttpServer::ServeContent(std::string path, std::string content) {
  Route("GET", std::move(path), [content = std::move(content)](const HttpRequest& r) { return ContentResponse(r, content); });
}

HttpResponse LoopbackHttpServer::ContentResponse(const HttpRequest& request, const std::string& content) {
  HttpResponse response;
  std::string range = request.Header("range");
  // A last of -1 stands for an open end: "bytes=4-" fills in only `first`, and sscanf then returns
  // 1.
  long long first = 0, last = -1;
  if (range.empty() || std::sscanf(range.c_str(), "bytes=%lld-%lld", &first, &last) < 1) {
    response.body = content;
    return response;
  }
  const long long size = static_cast<long long>(content.size());
  // With 10 bytes of content, both "bytes=4-" and "bytes=4-99" end at 9 and yield six bytes as
  // "bytes 4-9/10". Empty content makes every range unsatisfiable, since `first` can't be below 0
  // and at least 0 at once.
  if (last < 0 || last >= size) last = size - 1;
  if (first < 0 || first >= size || first > last) {
    response.status = 416;
    response.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
    return response;
  }
  response.status = 206;
  response.headers.emplace_back("Content-Range",
                                "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size));
  response.body = content.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
  return response;
}

std::vector<HttpRequest> LoopbackHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

size_t LoopbackHttpServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

void LoopbackHttpServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    // A second call returns here, so the destructor may follow an explicit Stop.
    if (stopping_) return;
    stopping_ = true;
    // Only shut down, not closed: this wakes the connection's thread, which still owns the
    // descriptor and closes it itself.
    for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
  }
  // The lock must be released by now, because the connection threads need it to finish; joining
  // while holding it would deadlock.
  stopSignal_.notify_all();
  if (acceptThread_.joinable()) acceptThread_.join();
  // No new connection threads appear once the accept loop has ended.
  for (auto& t : connections_) t.join();
  connections_.clear();
  // Closed only after the join, as the accept loop polls this descriptor until it ends.
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
}

int LoopbackHttpServer::UnusedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);  // never listened on, so connections are refused
  return port;
}

bool LoopbackHttpServer::WaitOrStop(double seconds) {
  std::unique_lock lock(mutex_);
  // True when the full delay passed, false when the server is stopping. The predicate also covers
  // a stop that came before the wait began.
  return !stopSignal_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

void LoopbackHttpServer::AcceptLoop() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    // Stop may have run since the poll. Checking again and registering the descriptor under one
    // lock means Stop either finds it in `openFds_` or the connection is turned away here.
    if (stopping_) {
      ::close(fd);
      return;
    }
    openFds_.push_back(fd);
    connections_.emplace_back([this, fd] { Serve(fd); });
  }
}

void LoopbackHttpServer::Serve(int fd) {
  auto finish = [&] {
    std::lock_guard lock(mutex_);
    // Erased and closed under one lock, so Stop can't shut down a number the system has already
    // given to another file.
    std::erase(openFds_, fd);
    ::close(fd);
  };
  // Reads until `done` says enough arrived; false when the peer left or the server stops.
  std::string data;
  auto readMore = [&]() -> bool {
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
      }
      pollfd p{fd, POLLIN, 0};
      int ready = ::poll(&p, 1, kPollMs);
      if (ready < 0) return false;
      if (ready == 0) continue;
      char buffer[16 * 1024];
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      data.append(buffer, static_cast<size_t>(n));
      return true;
    }
  };

  size_t headerEnd;
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
    if (data.size() > kMaxHeaderBytes || !readMore()) return finish();
  }
  HttpRequest request;
  std::string head = data.substr(0, headerEnd);
  size_t lineEnd = head.find("\r\n");
  std::string requestLine = head.substr(0, lineEnd);
  // "GET /a?b=1 HTTP/1.1" has its spaces at 3 and 10, giving the target "/a?b=1", the path "/a"
  // and the query "b=1". A line with fewer than two spaces closes the connection unanswered and
  // unrecorded.
  size_t s1 = requestLine.find(' ');
  size_t s2 = requestLine.find(' ', s1 == std::string::npos ? 0 : s1 + 1);
  if (s1 == std::string::npos || s2 == std::string::npos) return finish();
  request.method = requestLine.substr(0, s1);
  request.target = requestLine.substr(s1 + 1, s2 - s1 - 1);
  size_t q = request.target.find('?');
  request.path = request.target.substr(0, q);
  if (q != std::string::npos) request.query = request.target.substr(q + 1);
  size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
  while (pos < head.size()) {
    size_t end = head.find("\r\n", pos);
    if (end == std::string::npos) end = head.size();
    std::string line = head.substr(pos, end - pos);
    size_t colon = line.find(':');
    // Splits at the first colon only, so "Host: a:80" keeps its port. A repeated header keeps its
    // last value.
    if (colon != std::string::npos) request.headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
    pos = end + 2;
  }
  size_t contentLength = 0;
  if (auto it = request.headers.find("content-length"); it != request.headers.end())
    contentLength = std::min(static_cast<size_t>(std::strtoull(it->second.c_str(), nullptr, 10)), kMaxBodyBytes);
  // The header reads may already have brought in part of the body; the 4 skips the blank line's
  // "\r\n\r\n".
  while (data.size() - (headerEnd + 4) < contentLength) {
    if (!readMore()) return finish();
  }
  request.body = data.substr(headerEnd + 4, contentLength);

  // The handler is copied under the lock but called outside it, so it may call Route or Requests
  // itself, and a slow one doesn't hold up other connections.
  HttpHandler handler;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    if (auto it = routes_.find({request.method, request.path}); it != routes_.end()) handler = it->second;
  }
  HttpResponse response;
  if (handler) {
    response = handler(request);
  } else {
    response.status = 404;
    response.body = "no route for " + request.method + " " + request.path;
  }
  if (response.delaySeconds > 0 && !WaitOrStop(response.delaySeconds)) return finish();
  if (response.dropConnection) return finish();

  std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
  bool hasType = false;
  for (const auto& [name, value] : response.headers) {
    out += name + ": " + value + "\r\n";
    if (Lower(name) == "content-type") hasType = true;
  }
  if (!hasType) out += "Content-Type: application/octet-stream\r\n";
  // Announces the uncut length even when `dropAfterBodyBytes` shortens what is sent, which is how
  // a client gets to see a truncated body.
  out += "Content-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n";
  size_t bodyBytes = response.body.size();
  if (response.dropAfterBodyBytes) bodyBytes = std::min(bodyBytes, *response.dropAfterBodyBytes);
  if (request.method != "HEAD") out.append(response.body, 0, bodyBytes);
  SendAll(fd, out.data(), out.size());
  ::shutdown(fd, SHUT_WR);
  finish();
}

}  // namespace vk::test
