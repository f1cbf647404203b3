// The reference server refuses what is not the protocol, saying what was wrong, and
// never serves a file outside its folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

}  // namespace
}  // namespace Vaskel::test
