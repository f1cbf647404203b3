// The reference server under load, on loopback only: keep-alive clients POST commands
// as fast as they are answered for a bounded time, with or without a crowd of slow
// connections that never finish their heads. Reports requests a second, the median and
// 99th-percentile latency and the requests not answered within two seconds.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "harness/reference_server.h"
#include "util/string_utils.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kAnswerTimeout = std::chrono::seconds(2);  // what a load tool counts as a time-out

int Connect(int port) { return vk::test::ReferenceServer::ConnectLoopback(port); }

// One request as the game sends it: a small command, Base64 of GZip in a form.
std::string EchoRequest() {
  const std::string envelope =
      R"({"mCommand":"echo","mTimestamp":"17","mData":{"mUserId":"a1b2c3","mLevel":12,"mWords":["ping","guo"]}})";
  const std::string form = vk::test::ReferenceServer::CommandForm(envelope);
  return "POST /echo.action HTTP/1.1\r\nHost: 127.0.0.1\r\nlib-encoding: libVaskelZip\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(form.size()) + "\r\n\r\n" + form;
}

// Reads one whole answer (head and Content-Length body) within the deadline.
bool ReadAnswer(int fd, std::string& pending, Clock::time_point deadline) {
  while (true) {
    auto head = pending.find("\r\n\r\n");
    if (head != std::string::npos) {
      auto at = pending.find("Content-Length: ");
      size_t length = at != std::string::npos && at < head ? std::stoul(pending.substr(at + 16)) : 0;
      if (pending.size() >= head + 4 + length) {
        const bool ok = pending.rfind("HTTP/1.1 200", 0) == 0;
        pending.erase(0, head + 4 + length);
        return ok;
      }
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    char buffer[16384];
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<size_t>(n));
  }
}

struct ClientResult {
  std::vector<double> latenciesMs;
  int timeouts = 0;
  int errors = 0;
};

void RunClient(int port, const std::string& request, Clock::time_point end, ClientResult& out) {
  int fd = -1;
  std::string pending;
  while (Clock::now() < end) {
    if (fd < 0) {
      fd = Connect(port);
      pending.clear();
      if (fd < 0) {
        ++out.errors;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
    }
    const auto start = Clock::now();
    const bool sent = send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
    const bool answered = sent && ReadAnswer(fd, pending, start + kAnswerTimeout);
    const auto took = Clock::now() - start;
    if (answered) {
      out.latenciesMs.push_back(std::chrono::duration<double, std::milli>(took).count());
      continue;
    }
    if (took >= kAnswerTimeout)
      ++out.timeouts;
    else
      ++out.errors;
    close(fd);
    fd = -1;
  }
  if (fd >= 0) close(fd);
}

// range(0): 0 keeps the log in memory, 1 in a file; range(1): slow connections beside.
void BM_ServerKeepAliveLoad(benchmark::State& state) {
  const bool fileLog = state.range(0) == 1;
  const int slowCount = static_cast<int>(state.range(1));
  constexpr int kClients = 200;
  constexpr auto kRun = std::chrono::seconds(10);
  const auto db = std::filesystem::temp_directory_path() / ("pinyinrun-load-" + std::to_string(getpid()) + ".db");
  std::filesystem::remove(db);
  std::vector<std::string> args{"--quiet"};
  if (fileLog) args.insert(args.end(), {"--db", db.string()});
  vk::test::ReferenceServer server(args, 120, false);
  if (!server.Running()) {
    state.SkipWithError(("the server did not start: " + server.Error()).c_str());
    return;
  }
  const std::string request = EchoRequest();
  for (auto _ : state) {
    std::vector<int> slow;
    for (int i = 0; i < slowCount; ++i) {
      int fd = Connect(server.Port());
      const std::string part = "POST /time.action HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
      if (fd >= 0 && send(fd, part.data(), part.size(), MSG_NOSIGNAL) > 0) slow.push_back(fd);
    }
    std::vector<ClientResult> results(kClients);
    std::vector<std::thread> clients;
    const auto end = Clock::now() + kRun;
    for (int i = 0; i < kClients; ++i)
      clients.emplace_back(RunClient, server.Port(), std::cref(request), end, std::ref(results[i]));
    for (auto& c : clients) c.join();
    for (int fd : slow) close(fd);

    std::vector<double> all;
    int timeouts = 0;
    int errors = 0;
    for (auto& r : results) {
      all.insert(all.end(), r.latenciesMs.begin(), r.latenciesMs.end());
      timeouts += r.timeouts;
      errors += r.errors;
    }
    std::sort(all.begin(), all.end());
    auto percentile = [&](double p) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, size_t(p * all.size()))]; };
    state.counters["requests_per_s"] = static_cast<double>(all.size()) / std::chrono::duration<double>(kRun).count();
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["max_ms"] = all.empty() ? 0.0 : all.back();
    state.counters["timeouts"] = timeouts;
    state.counters["errors"] = errors;
  }
  std::filesystem::remove(db);
  std::filesystem::remove(db.string() + "-wal");
  std::filesystem::remove(db.string() + "-shm");
}
BENCHMARK(BM_ServerKeepAliveLoad)
    ->ArgNames({"file_log", "slow"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 500})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
