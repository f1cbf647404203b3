#include "connection_guard.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pinyinrun_server {

using Clock = std::chrono::steady_clock;

struct GuardedHttpServer::Connection {
  int fd = -1;
  std::string address;
  int port = 0;
  std::string buffer;  // bytes read and not yet handed to the request parser
  Clock::time_point waitingSince;
  Clock::time_point deadline;
  bool serving = false;
  bool watched = false;  // in the epoll set
  std::size_t requests = 0;
};

namespace {

bool HasWholeHead(const std::string& buffer) { return buffer.find("\r\n\r\n") != std::string::npos; }

int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// The request parser reads through this; what a connection read ahead (the head that
// made it ready, or the start of the next request) is handed over first.
class GuardedStream : public httplib::Stream {
 public:
  GuardedStream(GuardedHttpServer::Connection& c, const ConnectionLimits& limits)
      : c_(c), limits_(limits), bodyDeadline_(Clock::now() + limits.bodyTimeout) {}

  bool is_readable() const override {
    if (!c_.buffer.empty()) return true;
    pollfd p{c_.fd, POLLIN, 0};
    return ::poll(&p, 1, RemainingMs(bodyDeadline_)) > 0;
  }
  bool is_writable() const override {
    pollfd p{c_.fd, POLLOUT, 0};
    return ::poll(&p, 1, static_cast<int>(limits_.writeTimeout.count())) > 0;
  }
  ssize_t read(char* ptr, size_t size) override {
    while (c_.buffer.empty()) {
      pollfd p{c_.fd, POLLIN, 0};
      if (::poll(&p, 1, RemainingMs(bodyDeadline_)) <= 0) return -1;
      char chunk[16384];
      ssize_t n = ::recv(c_.fd, chunk, sizeof chunk, MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
      if (n <= 0) return n;
      c_.buffer.append(chunk, static_cast<size_t>(n));
    }
    const size_t n = std::min(size, c_.buffer.size());
    std::copy_n(c_.buffer.data(), n, ptr);
    c_.buffer.erase(0, n);
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    size_t sent = 0;
    while (sent < size) {
      pollfd p{c_.fd, POLLOUT, 0};
      if (::poll(&p, 1, static_cast<int>(limits_.writeTimeout.count())) <= 0) return -1;
      ssize_t n = ::send(c_.fd, ptr + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
      if (n <= 0) return -1;
      sent += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(sent);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = c_.address;
    port = c_.port;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    ip.clear();
    port = 0;
    if (::getsockname(c_.fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
      auto* in = reinterpret_cast<sockaddr_in*>(&addr);
      ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
      port = ntohs(in->sin_port);
    } else if (addr.ss_family == AF_INET6) {
      auto* in6 = reinterpret_cast<sockaddr_in6*>(&addr);
      ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
      port = ntohs(in6->sin6_port);
    }
    ip = text;
  }
  socket_t socket() const override { return c_.fd; }

 private:
  GuardedHttpServer::Connection& c_;
  const ConnectionLimits& limits_;
  Clock::time_point bodyDeadline_;
};

// The listener hands each accepted socket straight to the guard, on its own thread:
// admitting one is quick and never waits for the client.
class InlineQueue : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> fn) override { fn(); }
  void shutdown() override {}
};

}  // namespace

GuardedHttpServer::GuardedHttpServer(ConnectionLimits limits) : limits_(limits) {
  new_task_queue = [] { return new InlineQueue; };
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = wake_;
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &ev);
  waiter_ = std::thread([this] { WaitLoop(); });
  for (int i = 0; i < limits_.workers; ++i) workers_.emplace_back([this] { WorkLoop(); });
}

GuardedHttpServer::~GuardedHttpServer() {
  StopConnections();
  ::close(epoll_);
  ::close(wake_);
}

void GuardedHttpServer::StopConnections() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
    // A worker waiting for a slow body or a slow reader is woken at once.
    for (auto& [fd, c] : connections_) ::shutdown(fd, SHUT_RDWR);
  }
  uint64_t one = 1;
  [[maybe_unused]] auto n = ::write(wake_, &one, sizeof one);
  ready_.notify_all();
  if (waiter_.joinable()) waiter_.join();
  for (auto& w : workers_)
    if (w.joinable()) w.join();
  std::lock_guard lock(mutex_);
  while (!connections_.empty()) Close(connections_.begin()->second.get());
}

void GuardedHttpServer::WidenBacklog(int connections) {
  if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, connections);
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
  Admit(sock);
  return true;
}

void GuardedHttpServer::Admit(int fd) {
  auto c = std::make_unique<Connection>();
  c->fd = fd;
  // An answer goes out as a head and a body; without this the body waits for the
  // client's delayed acknowledgement of the head, some 40 ms on every kept-alive request.
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
      auto* in = reinterpret_cast<sockaddr_in*>(&addr);
      ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
      c->port = ntohs(in->sin_port);
    } else if (addr.ss_family == AF_INET6) {
      auto* in6 = reinterpret_cast<sockaddr_in6*>(&addr);
      ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
      c->port = ntohs(in6->sin6_port);
    }
    c->address = text;
  }
  std::lock_guard lock(mutex_);
  if (stopping_) {
    ::close(fd);
    return;
  }
  // Room is made by letting go the connection that has waited longest; one that is
  // being answered is never cut off, so when none waits the newcomer is refused.
  if (perAddress_[c->address] >= limits_.maxPerAddress) {
    Connection* oldest = OldestWaiting(&c->address);
    if (!oldest) {
      ::close(fd);
      return;
    }
    Close(oldest);
  }
  if (connections_.size() >= limits_.maxConnections) {
    Connection* oldest = OldestWaiting(nullptr);
    if (!oldest) {
      ::close(fd);
      return;
    }
    Close(oldest);
  }
  Connection* raw = c.get();
  ++perAddress_[raw->address];
  connections_[fd] = std::move(c);
  raw->waitingSince = Clock::now();
  raw->deadline = raw->waitingSince + limits_.headTimeout;
  raw->watched = true;
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLRDHUP;
  ev.data.fd = fd;
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev);
}

GuardedHttpServer::Connection* GuardedHttpServer::OldestWaiting(const std::string* address) {
  Connection* oldest = nullptr;
  for (auto& [fd, c] : connections_) {
    if (c->serving || (address && c->address != *address)) continue;
    if (!oldest || c->waitingSince < oldest->waitingSince) oldest = c.get();
  }
  return oldest;
}

void GuardedHttpServer::Close(Connection* c) {
  if (c->watched) ::epoll_ctl(epoll_, EPOLL_CTL_DEL, c->fd, nullptr);
  ::shutdown(c->fd, SHUT_RDWR);
  ::close(c->fd);
  if (auto it = perAddress_.find(c->address); it != perAddress_.end() && --it->second == 0) perAddress_.erase(it);
  connections_.erase(c->fd);
}

void GuardedHttpServer::Watch(Connection* c) {
  c->serving = false;
  c->waitingSince = Clock::now();
  c->deadline = c->waitingSince + (c->buffer.empty() ? limits_.idleTimeout : limits_.headTimeout);
  c->watched = true;
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLRDHUP;
  ev.data.fd = c->fd;
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, c->fd, &ev);
}

void GuardedHttpServer::WaitLoop() {
  std::vector<epoll_event> events(256);
  auto lastSweep = Clock::now();
  while (true) {
    int n = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), 50);
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    bool queued = false;
    for (int i = 0; i < n; ++i) {
      auto it = connections_.find(events[i].data.fd);
      if (it == connections_.end() || it->second->serving) continue;
      Connection* c = it->second.get();
      char chunk[16384];
      ssize_t got = ::recv(c->fd, chunk, sizeof chunk, MSG_DONTWAIT);
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
      if (got <= 0) {
        Close(c);
        continue;
      }
      c->buffer.append(chunk, static_cast<size_t>(got));
      if (HasWholeHead(c->buffer)) {
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, c->fd, nullptr);
        c->watched = false;
        c->serving = true;
        queue_.push_back(c);
        queued = true;
      } else if (c->buffer.size() > limits_.maxHeadBytes) {
        static constexpr char kTooLarge[] =
            "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
        [[maybe_unused]] auto w = ::send(c->fd, kTooLarge, sizeof kTooLarge - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        Close(c);
      }
    }
    if (queued) ready_.notify_all();
    // Deadlines are looked at a few times a second; a slow client gets at most that
    // much longer than its time-out.
    const auto now = Clock::now();
    if (now - lastSweep >= std::chrono::milliseconds(50)) {
      lastSweep = now;
      std::vector<Connection*> late;
      for (auto& [fd, c] : connections_)
        if (!c->serving && c->deadline <= now) late.push_back(c.get());
      for (Connection* c : late) Close(c);
    }
  }
}

void GuardedHttpServer::WorkLoop() {
  while (true) {
    Connection* c = nullptr;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      c = queue_.front();
      queue_.pop_front();
    }
    Serve(c);
  }
}

void GuardedHttpServer::Serve(Connection* c) {
  bool keep = true;
  // Requests already read ahead are answered in turn; then the connection waits again.
  do {
    GuardedStream stream(*c, limits_);
    const bool last = ++c->requests >= limits_.maxRequestsPerConnection;
    bool closed = false;
    const bool ok = process_request(stream, last, closed, [&](httplib::Request& req) {
      req.remote_addr = c->address;
      req.remote_port = c->port;
    });
    keep = ok && !closed && !last;
  } while (keep && HasWholeHead(c->buffer));
  std::lock_guard lock(mutex_);
  if (!keep || stopping_) {
    Close(c);
    return;
  }
  Watch(c);
}

}  // namespace pinyinrun_server
