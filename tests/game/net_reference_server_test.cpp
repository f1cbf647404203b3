// The reference server refuses what is not the protocol, saying what was wrong, and
// never serves a file outside its folder.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "net/net_service.h"
#include "net_env.h"
#include "util/string_utils.h"

namespace Vaskel::test {
namespace {

using vk::test::ReferenceServer;

TEST(ReferenceServerTest, RefusesMalformedRequestsWithTheirCause) {
  NetEnv env;
  TempDir files;
  std::ofstream(files.Path() / "ok.txt") << "fine";
  std::ofstream(env.Dir().Path() / "secret.txt") << "not served";
  ReferenceServer server({"--files", files.Str()});
  ASSERT_TRUE(server.Running()) << server.Error();
  auto form = [](const std::string& envelope) {
    std::string text = "requestMsg=" + NetService::PercentEncode(StringUtils::CompressString(envelope));
    return vk::fw::Bytes(text.begin(), text.end());
  };
  const std::map<std::string, std::string> zip{{"lib-encoding", "libVaskelZip"},
                                               {"Content-Type", "application/x-www-form-urlencoded"}};
  struct Case {
    std::string url;
    std::optional<vk::fw::Bytes> body;
    std::map<std::string, std::string> headers;
    long status;
  };
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string escape = "files/%2e%2e/" + env.Dir().Path().filename().string() + "/secret.txt";
  std::vector<Case> cases = {
      {server.Url("time.action"), form(R"({"mCommand":"time"})"), {}, 400},  // no lib-encoding header
      {server.Url("time.action"), vk::fw::Bytes{'x', '=', '1'}, zip, 400},
      {server.Url("time.action"), form("not json"), zip, 400},
      {server.Url("time.action"), form(R"({"mCommand":"findMail"})"), zip, 400},
      // A request of a few hundred bytes that unpacks to data nested 100,000 deep.
      {server.Url("echo.action"), form(R"({"mCommand":"echo","mData":)" + deep + "}"), zip, 400},
      {server.Url("files/none.txt"), std::nullopt, {}, 404},
      {server.Url(escape), std::nullopt, {}, 404},
      {server.Url("cut/ok.txt"), std::nullopt, {}, 404},  // faults are off
      {server.Url("files/ok.txt%00.png"), std::nullopt, {}, 400},  // the NUL would end the name at ok.txt
      {server.Url("files/ok.txt%01"), std::nullopt, {}, 400},
  };
  std::map<int, long> statusOf;
  std::map<int, std::string> bodyOf;
  env.events->Subscribe<vk::fw::WebRequestFailureEventArgs>(
      [&](const void*, const vk::fw::WebRequestFailureEventArgs& e) { statusOf[e.serialId] = e.httpStatus; });
  env.events->Subscribe<vk::fw::WebRequestSuccessEventArgs>([&](const void*, const vk::fw::WebRequestSuccessEventArgs& e) {
    statusOf[e.serialId] = e.httpStatus;
    bodyOf[e.serialId] = std::string(e.bytes.begin(), e.bytes.end());
  });
  std::vector<int> ids;
  for (auto& c : cases) ids.push_back(env.web->AddWebRequest(c.url, c.body, c.headers));
  int good = env.web->AddWebRequest(server.Url("files/ok.txt"));
  ASSERT_TRUE(env.PumpUntil([&] { return statusOf.size() == cases.size() + 1; }));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].url);
    EXPECT_EQ(statusOf[ids[i]], cases[i].status);
  }
  EXPECT_EQ(statusOf[good], 200);
  EXPECT_EQ(bodyOf[good], "fine");
  EXPECT_EQ(server.Get("commands"), "[]") << "a refused request is not a command";
}

int Connect(int port) { return vk::test::ReferenceServer::ConnectLoopback(port); }

// Fourteen connections that never finished their headers used to take every worker;
// with five hundred, no normal request was answered at all.
TEST(ReferenceServerTest, SlowConnectionsLeaveNormalRequestsAnswered) {
  TempDir files;
  std::ofstream(files.Path() / "ok.txt") << "fine";
  ReferenceServer server({"--files", files.Str()});
  ASSERT_TRUE(server.Running()) << server.Error();
  std::vector<int> slow;
  for (int i = 0; i < 500; ++i) {
    int fd = Connect(server.Port());
    ASSERT_GE(fd, 0);
    const std::string part = "POST /time.action HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    ASSERT_EQ(send(fd, part.data(), part.size(), MSG_NOSIGNAL), static_cast<ssize_t>(part.size()));
    slow.push_back(fd);
  }
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(server.Get("files/ok.txt"), "fine");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    const std::string answer = server.PostCommand("echo", R"({"mCommand":"echo","mTimestamp":"1","mData":{"a":1}})");
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer.substr(0, 80);
  }
  // The slow ones are let go, by the bound per address or by the time-out for a head,
  // rather than held open for ever.
  pollfd last{slow.back(), POLLIN, 0};
  ASSERT_EQ(poll(&last, 1, 10000), 1) << "the slowest connection is still held";
  char byte;
  EXPECT_LE(recv(slow.back(), &byte, 1, 0), 0);
  for (int fd : slow) close(fd);
}

TEST(ReferenceServerTest, TheCommandLogIsBoundedPagedAndServedOnlyWhenAsked) {
  const std::string big(600, 'x');
  auto envelope = [&](int n) {
    return R"({"mCommand":"echo","mTimestamp":")" + std::to_string(n) + R"(","mData":{"pad":")" + big + "\"}}";
  };
  {
    ReferenceServer server({"--log-rows", "4", "--log-bytes", "100000"});
    ASSERT_TRUE(server.Running()) << server.Error();
    for (int n = 1; n <= 7; ++n) ASSERT_EQ(server.PostCommand("echo", envelope(n)).rfind("HTTP/1.1 200", 0), 0u);
    auto all = nlohmann::json::parse(server.Get("commands"), nullptr, false);
    ASSERT_TRUE(all.is_array());
    std::vector<std::string> sequences;
    for (const auto& c : all) sequences.push_back(c["sequence"]);
    EXPECT_EQ(sequences, (std::vector<std::string>{"4", "5", "6", "7"})) << "the oldest are dropped";
    // Pages follow the ids.
    auto page = nlohmann::json::parse(server.Get("commands?limit=2"), nullptr, false);
    ASSERT_EQ(page.size(), 2u);
    auto next = nlohmann::json::parse(server.Get("commands?limit=2&after=" + page[1]["id"].dump()), nullptr, false);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0]["sequence"], "6");
    EXPECT_EQ(server.Exchange("GET /commands?limit=0 HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n").rfind(
                  "HTTP/1.1 400", 0),
              0u);
  }
  {
    // Two envelopes' worth of bytes keep two.
    ReferenceServer server({"--log-bytes", std::to_string(2 * envelope(1).size() + 10)});
    ASSERT_TRUE(server.Running()) << server.Error();
    for (int n = 1; n <= 5; ++n) ASSERT_EQ(server.PostCommand("echo", envelope(n)).rfind("HTTP/1.1 200", 0), 0u);
    auto all = nlohmann::json::parse(server.Get("commands"), nullptr, false);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]["sequence"], "5");
  }
  ReferenceServer closed({}, 120, /*serveCommands=*/false);
  ASSERT_TRUE(closed.Running()) << closed.Error();
  ASSERT_EQ(closed.PostCommand("echo", envelope(1)).rfind("HTTP/1.1 200", 0), 0u);
  EXPECT_EQ(closed.Exchange("GET /commands HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n").rfind("HTTP/1.1 404", 0),
            0u);
}

}  // namespace
}  // namespace Vaskel::test
