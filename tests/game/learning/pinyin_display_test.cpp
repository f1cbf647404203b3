#include <gtest/gtest.h>

#include <string>

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "battle/level_entity.h"
#include "battle/map_entity.h"
#include "battle/road_abc_entity.h"
#include "engine/scene_object.h"
#include "engine/world_shapes.h"
#include "harness/game_harness.h"
#include "profile/gm_dictionary_data.h"
#include "startup/game_entry.h"
#include "ui/home_form.h"
#include "learning/tone_display.h"
#include "ui/ui_extension.h"
#include "learning/pinyin_display.h"

namespace Vaskel::test {
namespace {

TEST(PinyinDisplay, WritesTheVOfASpellingAsU) {
  const std::pair<const char*, const char*> cases[] = {
      {"lv", "lü"},       {"nve", "nüe"},  {"v", "ü"},         {"V", "Ü"},
      {"lv|se", "lü|se"}, {"nv，", "nü，"}, {"shan", "shan"}, {"", ""},
  };
  for (auto [spelling, shown] : cases) EXPECT_EQ(PinyinDisplay::ToDisplay(spelling), shown) << spelling;
}

// A level spelt with v (绿色, "lv|se"), tone marks off: its tile shows ü, and the key
// typed is v.
TEST(PinyinDisplay, TilesShowUAndTheKeyStaysV) {
  GameHarness game;
  ASSERT_TRUE(game.Ok());
  GMDictionaryData::Instance().SetValue(ToneDisplay::SwitchKey, 0, false);
  ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain"));
  ASSERT_TRUE(game.PassLoadingScreen());
  game.Step(10);
  GameService::Instance().SetGameLevel(GameMode::MatchMode, 45);
  auto* home = dynamic_cast<HomeForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::HomeForm));
  ASSERT_NE(home, nullptr);
  home->OnBtnStartGameClick();
  for (int i = 0; i < 600 && MapEntity::CurrentState() != GameState::Resume; ++i) game.Step();
  auto* level = LevelEntity::Instance();
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->Letters(1), (std::vector<std::string>{"l", "v", "s", "e"}));
  auto tiles = level->Tiles(1);
  ASSERT_GE(tiles.size(), 2u);
  auto upText = [](RoadABCEntity* tile) {
    auto* up = tile->Owner().FindChild("Up");
    return up ? up->GetComponent<vk::engine::Text3D>()->text : std::string("(none)");
  };
  EXPECT_EQ(upText(tiles[0]), "l");
  EXPECT_EQ(upText(tiles[1]), "ü");
  for (const char* key : {"l", "v"}) {
    GameEntry::Event()->Fire(nullptr, GameKeyboardChangeEventArgs::Create(GameKeyboardChangeType::KeyboardInput, key));
    game.Step(10);
  }
  EXPECT_EQ(level->TotalABC, 2);
  EXPECT_EQ(level->ErrorKeyCount, 0) << "v is the right key for ü";
}

}  // namespace
}  // namespace Vaskel::test
