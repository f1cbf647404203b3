#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/speech_service.h"
#include "battle/battle_event_data.h"
#include "battle/map_entity.h"
#include "engine/input_system.h"
#include "harness/form_driver.h"
#include "harness/game_harness.h"
#include "startup/game_entry.h"
#include "ui/scroll_list.h"
#include "ui/u_gui_form.h"
#include "engine/scene_object.h"
#include "ui/ui_extension.h"

namespace Vaskel::test {
namespace {

// A child who cannot read plays with the voice on: what the screens show them to do is
// said, by its pinyin, through the same voice as the levels.
class SpokenInstructionsE2E : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game.PassToHome()); }

  int Said(const std::string& pinyin) const {
    const auto& asked = SpeechService::Instance().Asked();
    return static_cast<int>(std::count(asked.begin(), asked.end(), pinyin));
  }

  GameHarness game;
  FormDriver screen{game};
};

TEST_F(SpokenInstructionsE2E, ToastsCardNamesTipsQuestionsAndTheLevelAgainAreSaid) {
  ASSERT_TRUE(SpeechService::Enabled());
  // A locked card's toast.
  auto* pursuit = screen.HomeCard(1);
  ASSERT_NE(pursuit, nullptr);
  ASSERT_TRUE(game.Tap(pursuit->Path()));
  game.Step(5);
  EXPECT_EQ(Said("wei4 jie3 suo3"), 1);

  // The carousel scrolled along: each card that comes to the middle says its name.
  auto* home = UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::HomeForm);
  auto* listObject = home ? home->Owner().FindDescendant("mList") : nullptr;
  auto* list = listObject ? listObject->GetComponent<ScrollList>() : nullptr;
  ASSERT_NE(list, nullptr);
  for (int entry = 0; entry <= 4; ++entry) {
    list->ScrollToEntry(entry);
    game.Step(3);
  }
  list->BackTop();
  game.Step(3);
  EXPECT_GE(Said("zhui1 zhu2 da4 zhan4"), 1);
  EXPECT_GE(Said("da3 zhuan1 kuai4"), 1);
  EXPECT_GE(Said("pin1 yin1 sai4 pao3"), 1) << "back at the first card";

  // The first race: the guide's tip, the level, and the level again when its plate is tapped.
  auto* match = screen.HomeCard(0);
  ASSERT_NE(match, nullptr);
  ASSERT_TRUE(game.Tap(match->Path()));
  ASSERT_TRUE(screen.WaitFor([] { return MapEntity::CurrentState() == GameState::Resume; }, 60 * 20));
  game.Step(60);
  EXPECT_EQ(Said("shu1 ru4 sai4 dao4 shang4 de5 pin1 yin1 pao3 qi3 lai2 ba5"), 1);
  EXPECT_EQ(Said("yi1"), 1) << "the first level, 一";
  // Its first letter typed as the guide shows, the next tip; the guide lets taps through now.
  ASSERT_TRUE(screen.Tap(UIFormId::GameForm, "Key_y"));
  game.Step(30);
  EXPECT_EQ(Said("zai4 jie1 zai4 li4 pao3 dao4 zhong1 dian3 ba5"), 1);
  ASSERT_TRUE(screen.Tap(UIFormId::GameForm, "LevelPlate"));
  EXPECT_EQ(Said("yi1"), 2);

  // The back key's question.
  game.GetEngine().Service<vk::engine::InputSystem>().Back();
  game.Step(3);
  EXPECT_EQ(Said("tui4 chu1 bi3 sai4"), 1);

  // Nothing is said with the voice switched off.
  const size_t before = SpeechService::Instance().Asked().size();
  SpeechService::SetEnabled(false);
  game.GetEngine().Service<vk::engine::InputSystem>().Back();
  game.Step(3);
  game.GetEngine().Service<vk::engine::InputSystem>().Back();
  game.Step(3);
  EXPECT_EQ(SpeechService::Instance().Asked().size(), before);
  SpeechService::SetEnabled(true);
}

}  // namespace
}  // namespace Vaskel::test
