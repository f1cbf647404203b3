// pinyinrun-server: the reference game server.
#include <csignal>
#include <iostream>
#include <optional>
#include <string>

#include "protocol_server.h"
#include "server_store.h"

namespace {

constexpr const char* kUsage =
    "usage: pinyinrun-server [--host ADDRESS] [--port N] [--db FILE] [--files DIR] [--condition ID=VALUE]...\n"
    "                        [--time VALUE] [--allow-faults] [--exit-after SECONDS] [--serve-commands]\n"
    "                        [--log-rows N] [--log-bytes N] [--quiet]\n"
    "  --host ADDRESS      address to listen on (default 127.0.0.1, loopback only)\n"
    "  --port N            port to listen on; 0 (the default) takes a free one\n"
    "  --db FILE           SQLite database for the conditions and the command log (default: in memory)\n"
    "  --files DIR         serve the files of DIR under /files/\n"
    "  --condition ID=V    store condition ID with value V (answered to \"findCondition\")\n"
    "  --time VALUE        answer \"time\" with VALUE instead of the machine's clock\n"
    "  --allow-faults      let a command's data ask for a faulty answer (\"mFault\"), for client tests\n"
    "  --exit-after S      stop by itself after S seconds\n"
    "  --serve-commands    serve the command log under /commands (it holds every client's envelopes)\n"
    "  --log-rows N        keep at most N commands in the log, dropping the oldest (default 10000)\n"
    "  --log-bytes N       keep at most N bytes of envelopes in the log, dropping the oldest (default 64 MiB)\n"
    "  --quiet             print refusals only, not every command and download\n"
    "The first line on the output is \"listening on http://ADDRESS:PORT/\".\n";

pinyinrun_server::ProtocolServer* gServer = nullptr;
void OnSignal(int) {
  if (gServer) gServer->RequestStop();
}

std::optional<long long> Number(const std::string& text) {
  try {
    size_t used = 0;
    long long v = std::stoll(text, &used);
    if (used != text.size()) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

int main(int argc, char** argv) {
  pinyinrun_server::ServerOptions options;
  pinyinrun_server::LogBounds bounds;
  std::vector<std::pair<int, int>> conditions;
  auto fail = [](const std::string& why) {
    std::cerr << "pinyinrun-server: " << why << "\n" << kUsage;
    return 2;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (a == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--allow-faults") {
      options.allowFaults = true;
    } else if (a == "--quiet") {
      options.quiet = true;
    } else if (a == "--serve-commands") {
      options.serveCommands = true;
    } else if (a == "--log-rows" || a == "--log-bytes") {
      auto v = value();
      auto n = v ? Number(*v) : std::nullopt;
      if (!n || *n < 1) return fail(a + " needs a whole number above 0");
      (a == "--log-rows" ? bounds.maxRows : bounds.maxBytes) = *n;
    } else if (a == "--host") {
      auto v = value();
      if (!v || v->empty()) return fail("--host needs an address");
      options.host = *v;
    } else if (a == "--port") {
      auto v = value();
      auto n = v ? Number(*v) : std::nullopt;
      if (!n || *n < 0 || *n > 65535) return fail("--port needs a port from 0 to 65535");
      options.port = static_cast<int>(*n);
    } else if (a == "--db") {
      auto v = value();
      if (!v || v->empty()) return fail("--db needs a file");
      options.database = *v;
    } else if (a == "--files") {
      auto v = value();
      if (!v || v->empty()) return fail("--files needs a directory");
      options.files = *v;
    } else if (a == "--time") {
      auto v = value();
      if (!v) return fail("--time needs a value");
      options.timeValue = *v;
    } else if (a == "--condition") {
      auto v = value();
      size_t eq = v ? v->find('=') : std::string::npos;
      auto id = eq != std::string::npos ? Number(v->substr(0, eq)) : std::nullopt;
      auto val = eq != std::string::npos ? Number(v->substr(eq + 1)) : std::nullopt;
      if (!id || !val || *id < -2147483648LL || *id > 2147483647LL || *val < -2147483648LL || *val > 2147483647LL)
        return fail("--condition needs ID=VALUE with two whole numbers");
      conditions.emplace_back(static_cast<int>(*id), static_cast<int>(*val));
    } else if (a == "--exit-after") {
      auto v = value();
      auto n = v ? Number(*v) : std::nullopt;
      if (!n || *n <= 0) return fail("--exit-after needs a number of seconds above 0");
      options.exitAfterSeconds = static_cast<double>(*n);
    } else {
      return fail("unknown argument \"" + a + "\"");
    }
  }

  pinyinrun_server::ServerStore store(options.database, bounds);
  if (!store.Ok()) {
    std::cerr << "pinyinrun-server: " << store.Error() << "\n";
    return 1;
  }
  for (auto [id, value] : conditions)
    if (!store.SetCondition(id, value)) {
      std::cerr << "pinyinrun-server: condition " << id << " could not be stored\n";
      return 1;
    }

  const std::string host = options.host;
  pinyinrun_server::ProtocolServer server(std::move(options), store);
  int port = server.Bind();
  if (port <= 0) {
    std::cerr << "pinyinrun-server: cannot listen on " << host << "\n";
    return 1;
  }
  gServer = &server;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::cout << "listening on http://" << host << ":" << port << "/" << std::endl;
  bool ok = server.Run();
  gServer = nullptr;
  std::cerr << "pinyinrun-server: stopped\n";
  return ok ? 0 : 1;
}
