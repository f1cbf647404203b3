#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene_object.h"
#include "engine/ui_canvas.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "framework/ui.h"
#include "harness/game_harness.h"
#include "startup/game_entry.h"
#include "battle/hint_data.h"
#include "ui/hint_form.h"
#include "ui/ui_extension.h"

namespace Vaskel::test {
namespace {

using vk::engine::SceneObject;

// The game at rest after its start-up, with a hint opened on demand. Times are in
// frames of 1/60 s counted from the frame in which the form opened.
struct HintGame : ::testing::Test {
  // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can use GameEntry
  // without checking the start-up again.
  void SetUp() override {
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain"));
    game.Step(5);
  }

  // Opens a hint and steps until the form manager has shown it.
  HintForm* Open(const HintData& data) {
    // The form may need some frames to appear, so the serial comes first and the form is fetched
    // after waiting up to 30 frames. Null comes back when no serial was given, the form is not
    // there by then or its logic is no HintForm, so callers assert the result before using it.
    auto serial = UIExtension::OpenUIForm(*GameEntry::UI(), UIFormId::HintForm, data);
    EXPECT_TRUE(serial.has_value());
    if (!serial) return nullptr;
    // Set before the loop, since IsOpen asks by this id and would otherwise answer for the
    // previous hint.
    serialId = *serial;
    for (int i = 0; i < 30 && !IsOpen(); ++i) game.Step();
    auto* form = GameEntry::UI()->GetUIForm(serialId);
    return form ? dynamic_cast<HintForm*>(form->Logic()) : nullptr;
  }
  bool IsOpen() const { return GameEntry::UI()->HasUIForm(serialId); }
  // Steps until the hint closed; the frames that took, or -1.
  int FramesUntilClosed(int limit) {
    // Looks before stepping, so a hint already closed gives 0 and, with a limit of 30, one that
    // closes on the 30th step still gives 30.
    for (int frames = 0; frames <= limit; ++frames) {
      if (!IsOpen()) return frames;
      game.Step();
    }
    return -1;
  }

  // The helpers below use the result without a null check, so the name must exist under the form
  // and carry the component they ask for.
  static SceneObject* Child(HintForm* form, const char* name) { return form->Owner().FindDescendant(name); }
  static float TextAlpha(HintForm* form, const char* name) {
    return Child(form, name)->GetComponent<vk::engine::Text>()->color.a;
  }
  // The combo fades through its text's colour, the information line through the alpha of its
  // group, hence two readers.
  static float GroupAlpha(HintForm* form, const char* name) {
    return Child(form, name)->GetComponent<vk::engine::CanvasGroup>()->alpha;
  }
  static vk::engine::Vec2 Place(HintForm* form, const char* name) {
    return Child(form, name)->GetComponent<vk::engine::RectTransform>()->anchoredPosition;
  }

  GameHarness game;
  int serialId = 0;
};

TEST_F(HintGame, ComboGrowsFadesFromHalfTimeAndClosesAfterPointNineSeconds) {
  auto* form = Open(HintData(HintType::Combo, "x5", {}, false));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->Owner().ActiveSelf());
  EXPECT_EQ(Child(form, "Text_Hint")->GetComponent<vk::engine::Text>()->text, "x5");
  EXPECT_TRUE(Child(form, "Text_Hint_box")->ActiveSelf());
  // ActiveInHierarchy also takes the parents into account, so this holds when the group around the
  // text is what was switched off.
  EXPECT_FALSE(Child(form, "Text_Info")->ActiveInHierarchy());
  EXPECT_FALSE(Child(form, "Text_AddGold")->ActiveInHierarchy());

  game.Step(27);  // 0.45 s: half grown, not faded yet
  EXPECT_NEAR(Child(form, "Text_Hint_box")->GetTransform().LocalScale().x, 1.0f, 0.1f);
  EXPECT_FLOAT_EQ(TextAlpha(form, "Text_Hint"), 1.0f);
  game.Step(18);  // 0.75 s: half faded
  EXPECT_NEAR(TextAlpha(form, "Text_Hint"), 0.5f, 0.1f);
  EXPECT_TRUE(IsOpen());
  // 45 frames are behind by now, so a close at frame 54 gives a rest of 9.
  const int rest = FramesUntilClosed(30);
  ASSERT_GE(rest, 0) << "the combo never closed";
  EXPECT_NEAR(45 + rest, 54, 2);  // 0.9 s
}

TEST_F(HintGame, InfoRisesSixtyOverTwoSecondsFadesFromOnePointFourAndReturns) {
  auto* form = Open(HintData(HintType::Info, "体力不足", {300, 200, 0}, false));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Child(form, "Text_Info")->GetComponent<vk::engine::Text>()->text, "体力不足");
  EXPECT_FALSE(Child(form, "Text_Hint_box")->ActiveSelf());
  EXPECT_FALSE(Child(form, "GoldGroup")->ActiveSelf());
  // The information line ignores the position.
  EXPECT_FLOAT_EQ(Place(form, "InfoGroup").x, 0);
  // Measured rather than assumed to be 0, because the rise may have begun by the time Open
  // returns.
  const float startY = Place(form, "InfoGroup").y;

  game.Step(60);  // 1 s: half way up, fully shown
  // 60 units in 120 frames are half a unit a frame, so 60 frames give 30; the slack of 2 is worth
  // four frames.
  EXPECT_NEAR(Place(form, "InfoGroup").y - startY, 30, 2);
  EXPECT_FLOAT_EQ(GroupAlpha(form, "InfoGroup"), 1.0f);
  game.Step(39);  // 1.65 s: half faded
  // 99 frames are 1.65 s. The fade is half done 0.25 s after its start at 1.4 s, so at an even
  // pace it ends at 1.9 s, ahead of the rise.
  EXPECT_NEAR(GroupAlpha(form, "InfoGroup"), 0.5f, 0.1f);
  game.Step(18);  // 1.95 s: gone from sight, still rising
  EXPECT_NEAR(GroupAlpha(form, "InfoGroup"), 0.0f, 1e-4);
  EXPECT_TRUE(IsOpen());
  const int rest = FramesUntilClosed(30);
  ASSERT_GE(rest, 0);
  EXPECT_NEAR(117 + rest, 120, 2);  // 2 s
  // Read after the close: the instance is kept for reuse and must be back at its resting height
  // for the next hint.
  EXPECT_FLOAT_EQ(Place(form, "InfoGroup").y, 0);
}

TEST_F(HintGame, GoldGainStartsAtItsPositionAndRisesFromThere) {
  auto* form = Open(HintData(HintType::AddGold, "+20", {-120, 340, 0}, false));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Child(form, "Text_AddGold")->GetComponent<vk::engine::Text>()->text, "+20");
  EXPECT_FALSE(Child(form, "InfoGroup")->ActiveSelf());
  EXPECT_FALSE(Child(form, "Text_Hint_box")->ActiveSelf());
  EXPECT_NEAR(Place(form, "GoldGroup").x, -120, 1e-3);
  // Looser in y than in x, since the rise may already have run for a few frames.
  EXPECT_NEAR(Place(form, "GoldGroup").y, 340, 1.5);
  game.Step(60);
  EXPECT_NEAR(Place(form, "GoldGroup").x, -120, 1e-3);
  EXPECT_NEAR(Place(form, "GoldGroup").y, 370, 2);
  const int rest = FramesUntilClosed(90);
  ASSERT_GE(rest, 0);
  EXPECT_NEAR(60 + rest, 120, 2);
}

TEST_F(HintGame, PreloadOpenStaysHiddenAndAnimatesNothing) {
  auto* form = Open(HintData(HintType::Info, "warm-up", {}, true));
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->Owner().ActiveSelf());
  const float y = Place(form, "InfoGroup").y;
  // Longer than the 120 frames an information line lasts, so a running timer would have closed the
  // form by the end.
  game.Step(180);
  EXPECT_TRUE(IsOpen());
  EXPECT_FLOAT_EQ(Place(form, "InfoGroup").y, y);
}

TEST_F(HintGame, CountdownStepsEachShowTheirOwnTextForTheirFullTime) {
  // The battle's countdown opens one combo per second: "3", "2", "1", "GO".
  for (const char* step : {"3", "2", "1", "GO"}) {
    SCOPED_TRACE(step);
    auto* form = Open(HintData(HintType::Combo, step, {}, false));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Child(form, "Text_Hint")->GetComponent<vk::engine::Text>()->text, step);
    // A reused instance has to begin small and opaque again, or it would show the end state of the
    // step before.
    EXPECT_LT(Child(form, "Text_Hint_box")->GetTransform().LocalScale().x, 0.1f);
    EXPECT_FLOAT_EQ(TextAlpha(form, "Text_Hint"), 1.0f);
    const int frames = FramesUntilClosed(60);
    EXPECT_NEAR(frames, 54, 2);
    game.Step(60 - frames);
  }
}

TEST_F(HintGame, AHintClosedEarlyDoesNotCutShortTheNextOneInItsPlace) {
  auto* first = Open(HintData(HintType::Combo, "3", {}, false));
  ASSERT_NE(first, nullptr);
  // If the first hint's timer lived on, it would close the second one after about 33 frames, far
  // from the expected 54.
  game.Step(20);
  UIExtension::CloseUIForm(*GameEntry::UI(), first);
  game.Step();
  ASSERT_FALSE(IsOpen());
  // The closed instance is reused for the next hint; the first one's timing must not
  // reach it.
  auto* second = Open(HintData(HintType::Combo, "2", {}, false));
  ASSERT_NE(second, nullptr);
  const int frames = FramesUntilClosed(60);
  EXPECT_NEAR(frames, 54, 2);
}

}  // namespace
}  // namespace Vaskel::test
