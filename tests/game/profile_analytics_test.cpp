/*
 * Checks which analytics events the profile code reports, and that pausing the game writes the
 * settings file. Each test boots the whole game to the replay procedure and notes how many events
 * the start has already produced. It then calls the player or hero service and compares the lines
 * added to the analytics file since. Because the file is read afresh on each call, the lists grow
 * over a test and later expectations repeat the earlier events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/game_service.h"
#include "data/gm_hero_info.h"
#include "engine/preference_store.h"
#include "harness/game_harness.h"
#include "profile/gm_hero_manager.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"

namespace Vaskel {
namespace {

// The whole game booted to the home flow: the profile stands on the real tables and
// its reports reach the player's analytics file through the desktop platform.
class ProfileAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain", 1200));
    // Taken after the boot, so that events reported during the start are left out of the
    // comparisons.
    seen_ = Events().size();
  }

  // Analytics events reported since SetUp, in order.
  std::vector<nlohmann::json> NewEvents() const {
    auto all = Events();
    // The minimum keeps the start of the range inside the list if the file has become shorter.
    // With 5 events seen and 8 in the file, the last 3 are returned.
    return std::vector<nlohmann::json>(all.begin() + static_cast<long>(std::min(seen_, all.size())), all.end());
  }
  std::vector<std::string> NewEventNames() const {
    std::vector<std::string> names;
    for (const auto& e : NewEvents()) names.push_back(e.value("event", ""));
    return names;
  }

  test::GameHarness game;

 private:
  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(game.DataDir() + "/analytics.jsonl");
    // One JSON object per line. A missing file gives an empty list, while a line that does not
    // parse throws and fails the test.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  size_t seen_ = 0;
};

TEST_F(ProfileAnalyticsTest, OnlyASwitchTurnedOffIsReportedWithItsOwnValue) {
  auto& players = PlayerService::Instance();
  players.ChangeGameMusic();   // off
  players.ChangeGameMusic();   // on again: nothing
  players.ChangeGameSound();   // off
  players.ChangeGameShake();   // off
  auto events = NewEvents();
  ASSERT_EQ(events.size(), 3u) << nlohmann::json(events).dump();
  // In the order of the calls, not of the numbers: music reports 2, sound 1 and shake 3.
  const char* labels[] = {"setting_off_2", "setting_off_1", "setting_off_3"};
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i]["event"], "4001");
    EXPECT_TRUE(events[i]["labels"].contains(labels[i])) << events[i].dump();
  }
}

TEST_F(ProfileAnalyticsTest, ExperienceReportsTheModesThePlayerLevelOpensOnEveryGain) {
  auto& players = PlayerService::Instance();
  players.UserData()->mPlayerLevel = 2;
  // A gain of 0 is enough to run the report, so the level set by hand above is not disturbed by
  // new experience.
  players.SetExp(0);
  EXPECT_TRUE(NewEventNames().empty()) << "level 2 opens no mode beyond the first";

  // The authored modes open at levels 3 (pursuit), 6 (hit-brick) and 10 (stack).
  players.UserData()->mPlayerLevel = 6;
  players.SetExp(0);
  // Level 6 covers the modes that open at 3 and 6, but not the one at 10.
  EXPECT_EQ(NewEventNames(), (std::vector<std::string>{"unlock_game_chase", "unlock_game_hit"}));
  players.SetExp(0);
  // The list holds both calls since SetUp, two names from each: an opened mode is reported again
  // and not remembered as done.
  EXPECT_EQ(NewEventNames(), (std::vector<std::string>{"unlock_game_chase", "unlock_game_hit", "unlock_game_chase",
                                                       "unlock_game_hit"}));
}

TEST_F(ProfileAnalyticsTest, TheSecondAndThirdOwnedHeroAreReportedAgainOnARepeatedUnlock) {
  auto& heroes = GMHeroManager::Instance();
  std::vector<const GMHeroInfo*> closed;
  // The closed heroes are gathered before the first unlock, since unlocking changes the mOpen
  // values this loop tests. Entries without a table row are passed over, because unlockHero needs
  // the row.
  for (const auto& entry : heroes.mList)
    if (entry.mOpen == 0)
      if (const auto* row = heroes.GetHeroInfo(entry.mId)) closed.push_back(row);
  ASSERT_GE(closed.size(), 3u);
  heroes.unlockHero(*closed[0]);  // two owned
  EXPECT_EQ(NewEventNames(), (std::vector<std::string>{"get_skin_01"}));
  heroes.unlockHero(*closed[0]);  // still two: reported again
  heroes.unlockHero(*closed[1]);  // three
  heroes.unlockHero(*closed[2]);  // four: nothing
  // The report follows the number of heroes owned after the call, not whether one was gained: 2
  // gives get_skin_01, a repeat at 2 gives it again, 3 gives get_skin_02 and 4 gives none.
  EXPECT_EQ(NewEventNames(), (std::vector<std::string>{"get_skin_01", "get_skin_01", "get_skin_02"}));
}

TEST_F(ProfileAnalyticsTest, TheProfileLoadHasTheModeLevelsReadAndGoingToTheBackgroundWritesTheStore) {
  for (int m = 1; m <= 4; ++m)
    EXPECT_EQ(GameService::Instance().GetGameLevel(static_cast<GameMode>(m)), 1) << "mode " << m;
  PlayerService::Instance().UserData()->mKeys = 9;
  // Saving puts the profile into the store in memory; reaching the file is a separate step.
  PlayerService::Instance().SaveUserData();
  // No frame ends in between: the write comes from the pause alone.
  game.GetEngine().NotifyPause(true);
  // A second store reads the file itself, so the check cannot be met by values still in the
  // running game's memory.
  vk::engine::PreferenceStore disk(game.DataDir() + "/settings.json");
  disk.Load();
  auto stored = nlohmann::json::parse(disk.GetString("UsetData", ""), nullptr, false);
  ASSERT_TRUE(stored.is_object());
  EXPECT_EQ(stored["mKeys"], 9);
}

}  // namespace
}  // namespace Vaskel
