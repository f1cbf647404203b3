// The whole game against the reference server: with --server it asks for the
// conditions after the version check and follows them; without, it sends nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "harness/game_harness.h"
#include "harness/reference_server.h"
#include "harness/run_game.h"
#include "net/command_service.h"
#include "net/net_service.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "startup/gm_config_component.h"

namespace Vaskel::test {
namespace {

using vk::test::ReferenceServer;

std::vector<std::string> CommandsSeen(const ReferenceServer& server) {
  std::vector<std::string> out;
  auto log = nlohmann::json::parse(server.Get("commands"), nullptr, false);
  if (log.is_array())
    for (auto& c : log) out.push_back(c["command"]);
  return out;
}

TEST(ServerConditionsE2E, GameGivenAServerStoresItsConditionsAndFollowsThem) {
  ReferenceServer server({"--condition", "3=1", "--condition", "5=1", "--condition", "7=9"});
  ASSERT_TRUE(server.Running()) << server.Error();
  HarnessOptions options;
  options.serverUrl = server.Url();
  GameHarness game(options);
  ASSERT_TRUE(game.Ok());
  auto& players = PlayerService::Instance();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!players.IsGetCondition && std::chrono::steady_clock::now() < deadline) {
    game.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(players.IsGetCondition) << "the conditions never arrived";
  EXPECT_EQ(players.GetCondition(ConditionId::CID_5), 1);
  EXPECT_EQ(players.GetCondition(7), 9);
  auto* config = dynamic_cast<GMConfigComponent*>(GameEntry::GmConfig());
  ASSERT_NE(config, nullptr);
  EXPECT_TRUE(config->IsDebugCheat);
  EXPECT_TRUE(config->SkipAd);
  EXPECT_FALSE(config->ShowAllLog) << "condition 1 was not sent, so the logs are quiet";
  // Both go out at once on separate connections, so the server may log either first.
  auto seen = CommandsSeen(server);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"findCondition", "time"}));
}

TEST(ServerConditionsE2E, WithoutAServerNothingIsSent) {
  GameHarness game;
  ASSERT_TRUE(game.Ok());
  ASSERT_TRUE(game.StepUntilProcedure("ProcedureMain", 900));
  game.Step(120);
  EXPECT_FALSE(NetService::HasInstance());
  EXPECT_FALSE(CommandService::HasInstance());
  EXPECT_EQ(PlayerService::Instance().GetCondition(5), 0);
}

TEST(ServerConditionsE2E, ExecutableSpeaksToTheServerItIsGiven) {
  ReferenceServer server({"--condition", "5=1"});
  ASSERT_TRUE(server.Running()) << server.Error();
  TempDir dir;
  auto r = RunGame({"--headless", "--frames", "400", "--server", server.Url("pinyinrun/"), "--data-dir", dir.Str()});
  EXPECT_EQ(r.exitCode, 0);
  auto seen = CommandsSeen(server);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "findCondition"), seen.end()) << "the game never asked";

  auto bad = RunGame({"--headless", "--frames", "1", "--server", "ftp://example", "--data-dir", dir.Str()}, true);
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_TRUE(AnyLineHas(bad, "--server needs a URL"));
}

}  // namespace
}  // namespace Vaskel::test
