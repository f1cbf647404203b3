#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input_system.h"
#include "harness/game_harness.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/gm_form.h"
#include "ui/gm_form_key.h"
#include "ui/ui_extension.h"

namespace Vaskel::test {
namespace {

int CountEvents(const std::filesystem::path& analytics, const std::string& event) {
  std::ifstream in(analytics);
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    auto json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_discarded() && json.value("event", "") == event) ++count;
  }
  return count;
}

bool GMFormOpen() { return UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::GMForm); }

void PressDebugKey(GameHarness& game) {
  game.GetEngine().Service<vk::engine::InputSystem>().KeyPress(GMFormKey::Key);
  game.Step(3);
}

TEST(GMFormTest, TheDebugKeyOpensNothingInABuildWithoutCheats) {
  GameHarness game;
  ASSERT_TRUE(game.PassToHome());
  PressDebugKey(game);
  EXPECT_FALSE(GMFormOpen());
}

TEST(GMFormTest, ItsButtonsSetTheLevelAskForAnAdvertAndClose) {
  HarnessOptions options;
  options.debugCheat = true;
  GameHarness game(options);
  ASSERT_TRUE(game.PassToHome());
  PressDebugKey(game);
  ASSERT_TRUE(GMFormOpen());

  auto* profile = PlayerService::Instance().UserData();
  ASSERT_NE(profile, nullptr);
  ASSERT_NE(profile->CurrentLevel(), GMForm::DebugLevel);
  ASSERT_TRUE(game.Tap(game.PathIn(UIFormId::GMForm, "BtnSetLevel")));
  game.Step(2);
  EXPECT_EQ(PlayerService::Instance().UserData()->CurrentLevel(), GMForm::DebugLevel);

  // An interstitial is shown only to a player of level 2 or more; the desktop's
  // advert service reports it shown in the analytics beside the log.
  profile->SetPlayerLevel(2);
  const auto analytics = std::filesystem::path(game.DataDir()) / "analytics.jsonl";
  ASSERT_EQ(CountEvents(analytics, "inset_show"), 0);
  ASSERT_TRUE(game.Tap(game.PathIn(UIFormId::GMForm, "BtnPlayAD")));
  game.Step(10);
  EXPECT_EQ(CountEvents(analytics, "inset_show"), 1);

  ASSERT_TRUE(game.Tap(game.PathIn(UIFormId::GMForm, "BtnClose")));
  game.Step(30);
  EXPECT_FALSE(GMFormOpen());
}

}  // namespace
}  // namespace Vaskel::test
