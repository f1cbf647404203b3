#pragma once
// The HTTP server with its connections guarded against slow and greedy clients.
//
// A connection holds a worker only while a whole request head has arrived and is being
// answered. Until then, and between the requests of a kept-alive connection, it waits
// in one thread's epoll set, with a deadline: a client that never finishes its head
// (or sends nothing more) is let go when the deadline passes, and costs no worker in
// the meantime. Past a bound of connections from one address (or in all), the one of
// them that has waited longest is let go, so a crowd of slow connections cannot keep
// a newcomer out.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace pinyinrun_server {

struct ConnectionLimits {
  std::chrono::milliseconds headTimeout{2000};      // from the connection or the last answer to a whole head
  std::chrono::milliseconds idleTimeout{1000};      // a kept-alive connection waiting for its next request
  std::chrono::milliseconds bodyTimeout{10000};     // from a whole head to the end of its body
  std::chrono::milliseconds writeTimeout{5000};     // for the client to take each part of an answer
  std::size_t maxHeadBytes = 16 * 1024;
  std::size_t maxPerAddress = 256;
  std::size_t maxConnections = 4096;
  std::size_t maxRequestsPerConnection = 10000;
  int workers = 16;
};

class GuardedHttpServer : public httplib::Server {
 public:
  explicit GuardedHttpServer(ConnectionLimits limits);
  ~GuardedHttpServer() override;

  // Lets every connection go and stops the threads; called after the listener stopped.
  void StopConnections();
  // The listener is made with a backlog of five, so a burst of connections had some
  // wait a second for a retried handshake; after binding, the backlog is widened.
  void WidenBacklog(int connections);

  struct Connection;

 private:
  bool process_and_close_socket(socket_t sock) override;

  void Admit(int fd);
  void Watch(Connection* c);  // back to waiting, deadline from now
  void Serve(Connection* c);
  void WaitLoop();
  void WorkLoop();
  void Close(Connection* c);  // with mutex_ held
  Connection* OldestWaiting(const std::string* address);  // with mutex_ held

  ConnectionLimits limits_;
  int epoll_ = -1;
  int wake_ = -1;  // an eventfd that interrupts the wait when stopping
  std::mutex mutex_;
  std::condition_variable ready_;
  bool stopping_ = false;
  std::unordered_map<int, std::unique_ptr<Connection>> connections_;
  std::unordered_map<std::string, std::size_t> perAddress_;
  std::deque<Connection*> queue_;  // whole heads waiting for a worker
  std::thread waiter_;
  std::vector<std::thread> workers_;
};

}  // namespace pinyinrun_server
