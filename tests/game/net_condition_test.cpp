// The server's conditions and the switches they drive.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "net/command_service.h"
#include "net_env.h"
#include "profile/player_service.h"

namespace Vaskel::test {
namespace {

using vk::test::ReferenceServer;

int CountOf(const ReferenceServer& server, const std::string& command) {
  auto log = nlohmann::json::parse(server.Get("commands"), nullptr, false);
  int n = 0;
  if (log.is_array())
    for (auto& c : log) n += c["command"] == command;
  return n;
}

TEST(NetConditionTest, AnsweredConditionsAreStoredAndDriveTheSwitches) {
  NetEnv env;
  ReferenceServer server({"--condition", "1=1", "--condition", "3=1", "--condition", "5=2", "--condition", "9=4"});
  ASSERT_TRUE(server.Running()) << server.Error();
  env.UseServer(server);
  env.config->ShowAllLog = false;
  env.config->SkipAd = false;
  auto& players = PlayerService::Instance();
  players.RequestCondition();
  ASSERT_TRUE(env.PumpUntil([&] { return players.IsGetCondition; }));
  EXPECT_EQ(players.GetCondition(ConditionId::CID_1), 1);
  EXPECT_EQ(players.GetCondition(5), 2);
  EXPECT_EQ(players.GetCondition(9), 4);
  EXPECT_EQ(players.GetCondition(2), 0);
  EXPECT_TRUE(env.debugger->ActiveWindow());
  EXPECT_TRUE(env.config->ShowAllLog);
  EXPECT_TRUE(env.config->IsDebugCheat);
  EXPECT_TRUE(env.config->SkipAd) << "a value above 0 skips adverts";
  // Held: no second request.
  players.RequestCondition();
  env.Frames(30);
  EXPECT_EQ(CountOf(server, "findCondition"), 1);
}

TEST(NetConditionTest, EmptyOrFailedAnswersAreAskedAgainAfterAGrowingWait) {
  NetEnv env;
  ReferenceServer server;  // holds no conditions: every answer is an empty list
  ASSERT_TRUE(server.Running()) << server.Error();
  env.UseServer(server);
  auto& players = PlayerService::Instance();
  players.RequestCondition();
  ASSERT_TRUE(env.PumpUntil([&] { return CountOf(server, "findCondition") == 1 && !players.IsGetingCondition(); }));
  EXPECT_FALSE(players.IsGetCondition);
  // The next request waits 3 s, the one after 6 s; never a tight loop.
  env.Frames(60 * 2);
  EXPECT_EQ(CountOf(server, "findCondition"), 1);
  ASSERT_TRUE(env.PumpUntil([&] { return CountOf(server, "findCondition") == 2; }, 5.0));
  ASSERT_TRUE(env.PumpUntil([&] { return !players.IsGetingCondition(); }));
  env.Frames(60 * 5);
  EXPECT_EQ(CountOf(server, "findCondition"), 2);
  ASSERT_TRUE(env.PumpUntil([&] { return CountOf(server, "findCondition") == 3; }, 5.0));

  // A server that is down is no different.
  InstanceLifetime::TearDownAll();
  NetService::Instance().mServerUrl = "http://127.0.0.1:" + std::to_string(vk::test::LoopbackHttpServer::UnusedPort()) + "/";
  auto& again = PlayerService::Instance();
  again.RequestCondition();
  ASSERT_TRUE(env.PumpUntil([&] { return !again.IsGetingCondition(); }));
  EXPECT_DOUBLE_EQ(again.ConditionRetrySeconds(), 2 * PlayerService::kFirstConditionRetrySeconds);
  EXPECT_EQ(again.GetCondition(5), 0);
}

TEST(NetConditionTest, AnAnswerThatDoesNotDecodeChangesNoSwitch) {
  NetEnv env;
  // A peer that answers every command with bytes that are not the protocol's.
  vk::test::LoopbackHttpServer peer;
  ASSERT_TRUE(peer.Running());
  for (const char* path : {"/findCondition.action", "/time.action"})
    peer.Route("POST", path, [](const vk::test::HttpRequest&) {
      vk::test::HttpResponse r;
      r.body = "H4sIAAAAAAAA";  // the start of a GZip stream, cut off
      return r;
    });
  NetService::Instance().mServerUrl = peer.Url("/");
  env.config->ShowAllLog = true;
  env.config->SkipAd = true;
  env.debugger->SetActiveWindow(true);
  auto& players = PlayerService::Instance();
  players.RequestCondition();
  ASSERT_TRUE(env.PumpUntil([&] { return peer.RequestCount() >= 1 && !players.IsGetingCondition(); }, 5.0));
  EXPECT_FALSE(players.IsGetCondition);
  EXPECT_EQ(players.GetCondition(ConditionId::CID_1), 0);
  EXPECT_TRUE(env.config->ShowAllLog);
  EXPECT_TRUE(env.config->SkipAd);
  EXPECT_TRUE(env.debugger->ActiveWindow());
  EXPECT_DOUBLE_EQ(players.ConditionRetrySeconds(), 2 * PlayerService::kFirstConditionRetrySeconds)
      << "the failure schedules a later request";
}

}  // namespace
}  // namespace Vaskel::test
