#include "protocol_server.h"

#include "connection_guard.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "request_decoding.h"
#include "server_codec.h"

namespace pinyinrun_server {

namespace {

using Json = nlohmann::ordered_json;
constexpr int kMaxDelayMs = 10000;

std::mutex gLogMutex;

void LogLine(const std::string& line) {
  std::lock_guard lock(gLogMutex);
  std::cerr << "pinyinrun-server: " << line << std::endl;
}

int64_t NowSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void Refuse(httplib::Response& res, int status, const std::string& why) {
  LogLine("refused (" + std::to_string(status) + "): " + why);
  res.status = status;
  res.set_content(why + "\n", "text/plain; charset=utf-8");
}

// A NUL ends the name the file system sees ("ok.txt%00.png" would serve ok.txt), and
// no file the server serves has a control character in its name.
bool HasControlCharacter(const std::string& name) {
  return std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// A file under the root, or nullopt for a name that leaves it or names no file.
std::optional<std::filesystem::path> FileUnder(const std::filesystem::path& root, const std::string& name) {
  if (root.empty() || name.empty() || name.find("..") != std::string::npos || name.front() == '/')
    return std::nullopt;
  std::error_code ec;
  auto base = std::filesystem::weakly_canonical(root, ec);
  auto file = std::filesystem::weakly_canonical(root / name, ec);
  if (ec) return std::nullopt;
  auto rel = file.lexically_relative(base);
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

ProtocolServer::ProtocolServer(ServerOptions options, ServerStore& store)
    : options_(std::move(options)), store_(store), http_(std::make_unique<GuardedHttpServer>(ConnectionLimits{})) {
  // A form is Base64 of at most a mebibyte of GZip; anything far larger is refused unread.
  http_->set_payload_max_length(4u << 20);
  AddRoutes();
}

ProtocolServer::~ProtocolServer() { Stop(); }

int ProtocolServer::Bind() {
  const int port = options_.port == 0 ? http_->bind_to_any_port(options_.host)
                                      : (http_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
  if (port > 0) http_->WidenBacklog(SOMAXCONN);
  return port;
}

bool ProtocolServer::Run() {
  // Watches for a stop request and the exit time; a server left behind by a test that
  // died still goes away on its own.
  std::thread watcher([this] {
    const bool timed = options_.exitAfterSeconds > 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(options_.exitAfterSeconds);
    while (!http_->is_running() && !stopRequested_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    while (http_->is_running() && !stopRequested_ && (!timed || std::chrono::steady_clock::now() < end))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (timed && !stopRequested_ && http_->is_running()) LogLine("exit time reached");
    http_->stop();
  });
  bool ok = http_->listen_after_bind();
  stopRequested_ = true;
  watcher.join();
  http_->StopConnections();
  return ok;
}

void ProtocolServer::Stop() {
  if (http_) http_->stop();
}

void ProtocolServer::AddRoutes() {
  http_->Post(R"(/(?:[A-Za-z0-9_\-]+/)*([A-Za-z0-9_]+)\.action)", [this](const httplib::Request& req,
                                                                        httplib::Response& res) {
    const std::string command = req.matches[1];
    std::optional<std::string> form;
    if (req.has_param("requestMsg")) form = req.get_param_value("requestMsg");
    std::string why;
    auto request = DecodeRequest(command, req.get_header_value("lib-encoding"), form, why);
    if (!request) return Refuse(res, 400, why);
    const std::string& sequence = request->sequence;
    if (!options_.quiet) LogLine("command " + command + " #" + sequence + " from " + req.remote_addr);
    store_.LogCommand({0, NowSeconds(), command, sequence, request->text});

    const Json& envelope = request->envelope;
    Json data = envelope.contains("mData") ? envelope["mData"] : Json::object();
    Json msg = Json::object();
    msg["mCommand"] = command;
    msg["mTimestamp"] = sequence;
    Json answerData;
    if (command == "time") {
      answerData = Json{{"mValue", options_.timeValue ? *options_.timeValue : std::to_string(NowSeconds())}};
    } else if (command == "findCondition") {
      Json list = Json::array();
      for (auto [id, value] : store_.Conditions()) list.push_back(Json{{"mId", id}, {"mValue", value}});
      answerData = Json{{"mValue", std::move(list)}};
    } else {
      answerData = data;  // every other command is answered with its own data
    }
    std::string answer = AnswerText(command, *request, answerData);
    msg["mData"] = std::move(answerData);

    std::string fault;
    if (options_.allowFaults && data.is_object()) {
      if (data.contains("mDelayMs") && data["mDelayMs"].is_number_integer())
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::clamp<int>(data["mDelayMs"].get<int>(), 0, kMaxDelayMs)));
      if (data.contains("mFault") && data["mFault"].is_string()) fault = data["mFault"].get<std::string>();
    }
    std::string body = Pack(answer);
    if (fault == "bad-base64") {
      body = "this is *not* Base64!";
    } else if (fault == "bad-gzip") {
      body = Base64Encode("plain bytes, not a gzip stream");
    } else if (fault == "truncated-gzip") {
      std::string zipped = Gzip(answer);
      body = Base64Encode(zipped.substr(0, zipped.size() / 2));
    } else if (fault == "bad-json") {
      body = Pack("{\"responseMsg\": {\"mCommand\": ");
    } else if (fault == "error-not-integer") {
      msg["mData"] = Json{{"mError", "often"}};
      body = Pack(Json{{"responseMsg", msg}}.dump());
    } else if (fault == "error") {
      msg["mData"] = Json{{"mError", 3}};
      body = Pack(Json{{"responseMsg", msg}}.dump());
    } else if (fault == "stranger") {
      msg["mTimestamp"] = "987654";
      body = Pack(Json{{"responseMsg", msg}}.dump());
    } else if (fault == "array") {
      body = Pack("[1,2]");
    } else if (fault == "huge-body") {
      body.assign(2u << 20, 'A');
    } else if (fault == "huge-text") {
      body = Pack("\"" + std::string(3u << 20, 'x') + "\"");
    } else if (fault == "status-500") {
      return Refuse(res, 500, command + ": failing as asked");
    }
    if (!fault.empty()) LogLine("command " + command + " #" + sequence + " answered with the fault " + fault);
    res.set_content(body, "text/plain; charset=utf-8");
  });

  auto serveFile = [this](const httplib::Request& req, httplib::Response& res, bool cut) {
    const std::string name = req.matches[1];
    if (HasControlCharacter(name)) return Refuse(res, 400, "a file name holds no control characters");
    auto path = FileUnder(options_.files, name);
    if (!path) return Refuse(res, 404, "no file \"" + name + "\"");
    auto content = ReadFile(*path);
    if (!content) return Refuse(res, 500, "cannot read \"" + name + "\"");
    if (!options_.quiet)
      LogLine(std::string(cut ? "cut download " : "download ") + name + " (" + std::to_string(content->size()) +
              " bytes)");
    if (!cut) {
      res.set_content(*content, "application/octet-stream");
      return;
    }
    // The full length is announced but only the first half is sent.
    auto shared = std::make_shared<std::string>(std::move(*content));
    res.set_content_provider(shared->size(), "application/octet-stream",
                             [shared](size_t offset, size_t, httplib::DataSink& sink) {
                               const size_t half = shared->size() / 2;
                               if (offset >= half) return false;
                               sink.write(shared->data() + offset, half - offset);
                               return true;
                             });
  };
  http_->Get(R"(/files/(.+))", [serveFile](const httplib::Request& req, httplib::Response& res) {
    serveFile(req, res, false);
  });
  http_->Get(R"(/cut/(.+))", [this, serveFile](const httplib::Request& req, httplib::Response& res) {
    if (!options_.allowFaults) return Refuse(res, 404, "faults are not allowed");
    serveFile(req, res, true);
  });
  // The log holds every client's envelopes, so it is served only when asked for; in
  // pages, so that a long log is never loaded whole.
  if (!options_.serveCommands) return;
  http_->Get("/commands", [this](const httplib::Request& req, httplib::Response& res) {
    constexpr int64_t kMaxPage = 1000;
    auto number = [&](const char* name, int64_t fallback) -> std::optional<int64_t> {
      if (!req.has_param(name)) return fallback;
      const std::string text = req.get_param_value(name);
      int64_t v = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc() || end != text.data() + text.size() || v < 0) return std::nullopt;
      return v;
    };
    auto after = number("after", 0);
    auto limit = number("limit", kMaxPage);
    if (!after || !limit || *limit == 0 || *limit > kMaxPage)
      return Refuse(res, 400, "commands: after must be a row id and limit from 1 to " + std::to_string(kMaxPage));
    Json list = Json::array();
    for (const auto& c : store_.Commands(*after, static_cast<int>(*limit)))
      list.push_back(
          Json{{"id", c.id}, {"command", c.command}, {"sequence", c.sequence}, {"envelope", c.envelope}});
    res.set_content(list.dump(), "application/json");
  });
}

}  // namespace pinyinrun_server
