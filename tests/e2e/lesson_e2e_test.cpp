#include <gtest/gtest.h>

#include <string>

#include "audio/speech_service.h"
#include "engine/input_system.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "harness/form_driver.h"
#include "harness/game_harness.h"
#include "learning/lesson_catalogue.h"
#include "learning/lesson_progress.h"
#include "learning/mistake_book.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/lesson_form.h"
#include "ui/lesson_path_form.h"
#include "ui/scroll_list.h"
#include "ui/ui_extension.h"

namespace Vaskel {
namespace {

using test::FormDriver;
using test::GameHarness;

constexpr int kLessonCard = 5;  // after the four modes and the practice card

int64_t Diamonds() {
  auto* user = PlayerService::Instance().UserData();
  return user ? user->Gold() : -1;
}

// The path's stone of that index once the list has built it.
vk::engine::SceneObject* Stone(GameHarness& game, int index) {
  for (int frame = 0; frame < 60; ++frame, game.Step()) {
    auto* form = UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::LessonPathForm);
    auto* list = form ? form->Owner().FindDescendant("mList") : nullptr;
    auto* content = list ? list->FindDescendant("Content") : nullptr;
    auto* o = content ? content->FindChild(std::to_string(index)) : nullptr;
    if (o && o->ActiveInHierarchy()) return o;
  }
  return nullptr;
}

LessonForm* Lesson() {
  return dynamic_cast<LessonForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::LessonForm));
}

bool Said(const std::string& text) {
  const auto& asked = SpeechService::Instance().Asked();
  return std::find(asked.begin(), asked.end(), text) != asked.end();
}

// Taps every tone key of the lesson's drill, the right one unless `wrongAt` names the
// question to answer wrong first.
bool ChooseTones(FormDriver& screen, GameHarness& game, int wrongAt = -1) {
  for (int q = 0; Lesson() && Lesson()->Attempt()->CurrentStep() == LessonAttempt::Step::Tone; ++q) {
    const int tone = Lesson()->Attempt()->ToneQuestion().tone;
    if (q == wrongAt && !screen.Tap(UIFormId::LessonForm, "Tone_" + std::to_string(tone == 4 ? 1 : tone + 1)))
      return false;
    if (!screen.Tap(UIFormId::LessonForm, "Tone_" + std::to_string(tone))) return false;
    game.Step(10);
  }
  return true;
}

TEST(LessonE2E, ANewPlayerOpensTheLessonCardAndPassesTheFirstLessonByTapsAndKeys) {
  GameHarness game;
  FormDriver screen(game);
  ASSERT_TRUE(game.PassToHome());
  const auto& lessons = LessonCatalogue::Instance().Lessons();
  ASSERT_GE(lessons.size(), 20u) << LessonCatalogue::Instance().Error();
  const int64_t diamondsBefore = Diamonds();

  auto* card = screen.HomeCard(kLessonCard);
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(game.Tap(card->Path()));
  ASSERT_TRUE(screen.WaitForForm(UIFormId::LessonPathForm, 120));
  EXPECT_FALSE(screen.FormOpen(UIFormId::HomeForm));

  // The second stone is locked: a tap says what opens it and opens nothing.
  auto* second = Stone(game, 1);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(game.Tap(second->Path()));
  game.Step(5);
  EXPECT_FALSE(screen.FormOpen(UIFormId::LessonForm));
  EXPECT_TRUE(screen.FormOpen(UIFormId::MsgDialog));

  auto* first = Stone(game, 0);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(game.Tap(first->Path()));
  ASSERT_TRUE(screen.WaitForForm(UIFormId::LessonForm, 120));
  ASSERT_NE(Lesson(), nullptr);
  const auto& lesson = Lesson()->Attempt()->GetLesson();
  EXPECT_EQ(lesson.id, 1);

  // Hear and see: each sound said as it shows, its tiles coloured as a final.
  EXPECT_TRUE(Said("a1"));
  EXPECT_EQ(screen.TextIn(UIFormId::LessonForm, "mCount"), "1/" + std::to_string(lesson.items.size()));
  auto* slot = game.GetEngine().GetScene().Find(screen.PathIn(UIFormId::LessonForm, "Slot0"));
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->GetComponent<vk::engine::Image>()->color, vk::engine::Color::FromHex(LessonForm::FinalColour));
  ASSERT_TRUE(screen.Tap(UIFormId::LessonForm, "BtnSpeaker"));
  for (size_t k = 0; k < lesson.items.size(); ++k) ASSERT_TRUE(screen.Tap(UIFormId::LessonForm, "BtnNext")) << k;
  EXPECT_TRUE(Said("e4")) << "the last sound was said";

  // Type it: on-screen keys for the first syllable, the real keyboard for the rest.
  ASSERT_EQ(Lesson()->Attempt()->CurrentStep(), LessonAttempt::Step::Type);
  EXPECT_TRUE(screen.Shown(UIFormId::LessonForm, "Key_a"));
  EXPECT_FALSE(screen.Shown(UIFormId::LessonForm, "Tone_1"));
  const auto& drill = lesson.drill;
  ASSERT_TRUE(screen.Tap(UIFormId::LessonForm, "Key_" + drill[0].letters));
  for (size_t k = 1; k < drill.size(); ++k) {
    game.TypeKeys(drill[k].letters);
    game.Step(40);
  }
  game.Step(2);

  // Choose the tone: the letters give way to the tone keys.
  ASSERT_EQ(Lesson()->Attempt()->CurrentStep(), LessonAttempt::Step::Tone);
  EXPECT_TRUE(screen.Shown(UIFormId::LessonForm, "Tone_1"));
  EXPECT_FALSE(screen.Shown(UIFormId::LessonForm, "Key_a"));
  EXPECT_FALSE(screen.Shown(UIFormId::LessonForm, "Tone_0")) << "no neutral tone in this lesson";
  ASSERT_TRUE(ChooseTones(screen, game));
  game.Step(5);

  ASSERT_TRUE(Lesson()->Finished());
  EXPECT_EQ(Lesson()->Stars(), 3);
  EXPECT_TRUE(screen.Shown(UIFormId::LessonForm, "BtnNextLesson"));
  EXPECT_EQ(screen.TextIn(UIFormId::LessonForm, "mScore"),
            std::to_string(drill.size() * 2) + "/" + std::to_string(drill.size() * 2));
  EXPECT_EQ(LessonProgress::Instance().Stars(1), 3);
  EXPECT_TRUE(LessonProgress::Instance().Unlocked(2, lessons));
  EXPECT_EQ(Diamonds(), diamondsBefore + Lesson()->Reward());
  EXPECT_GT(Lesson()->Reward(), 0);

  // Back on the path the first stone wears its stars and the second opens.
  ASSERT_TRUE(screen.Tap(UIFormId::LessonForm, "BtnPath"));
  ASSERT_TRUE(screen.WaitForFormGone(UIFormId::LessonForm, 60));
  first = Stone(game, 0);
  ASSERT_NE(first, nullptr);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(first->FindDescendant("Star" + std::to_string(k))->GetComponent<vk::engine::Image>()->sprite, "Common/star_on");
  second = Stone(game, 1);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(game.Tap(second->Path()));
  ASSERT_TRUE(screen.WaitForForm(UIFormId::LessonForm, 120));
  EXPECT_EQ(Lesson()->Attempt()->GetLesson().id, 2);
  ASSERT_TRUE(screen.Tap(UIFormId::LessonForm, "BtnClose"));
  ASSERT_TRUE(screen.WaitForFormGone(UIFormId::LessonForm, 60));
  ASSERT_TRUE(screen.Tap(UIFormId::LessonPathForm, "BtnClose"));
  EXPECT_TRUE(screen.WaitForForm(UIFormId::HomeForm, 120)) << "the path goes back home";
}

// Plays the open lesson through: every sound heard, the drill typed on the keyboard, the
// tones chosen.
bool PlayThrough(FormDriver& screen, GameHarness& game) {
  while (Lesson()->Attempt()->CurrentStep() == LessonAttempt::Step::Hear)
    if (!screen.Tap(UIFormId::LessonForm, "BtnNext")) return false;
  for (const auto& syllable : Lesson()->Attempt()->GetLesson().drill) {
    game.TypeKeys(syllable.letters);
    game.Step(2);
  }
  return ChooseTones(screen, game) && Lesson()->Finished();
}

TEST(LessonE2E, TheWholePathIsPassedLessonByLessonInItsOrder) {
  GameHarness game;
  FormDriver screen(game);
  ASSERT_TRUE(game.PassToHome());
  const auto& lessons = LessonCatalogue::Instance().Lessons();
  ASSERT_TRUE(game.Tap(screen.HomeCard(kLessonCard)->Path()));
  ASSERT_TRUE(screen.WaitForForm(UIFormId::LessonPathForm, 120));
  ASSERT_TRUE(game.Tap(Stone(game, 0)->Path()));
  ASSERT_TRUE(screen.WaitForForm(UIFormId::LessonForm, 120));
  bool neutral = false;
  for (size_t k = 0; k < lessons.size(); ++k) {
    SCOPED_TRACE(lessons[k].title);
    ASSERT_EQ(Lesson()->Attempt()->GetLesson().id, lessons[k].id);
    EXPECT_FALSE(LessonProgress::Instance().Unlocked(lessons[k].id + 1, lessons));
    if (Lesson()->Attempt()->HasNeutralTone()) neutral = true;
    ASSERT_TRUE(PlayThrough(screen, game));
    EXPECT_EQ(Lesson()->Stars(), 3);
    EXPECT_EQ(screen.Shown(UIFormId::LessonForm, "BtnNextLesson"), k + 1 < lessons.size()) << "none after the last";
    if (k + 1 < lessons.size()) {
      ASSERT_TRUE(screen.Tap(UIFormId::LessonForm, "BtnNextLesson"));
    }
  }
  EXPECT_TRUE(neutral) << "the neutral tone is chosen on its own key somewhere on the path";
  for (const auto& l : lessons) EXPECT_EQ(LessonProgress::Instance().Stars(l.id), 3) << l.title;
  ASSERT_TRUE(screen.Tap(UIFormId::LessonForm, "BtnPath"));
  ASSERT_TRUE(screen.Tap(UIFormId::LessonPathForm, "BtnClose"));
  auto* card = screen.HomeCard(kLessonCard);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->FindDescendant("mPoint")->GetComponent<vk::engine::Text>()->text,
            std::to_string(lessons.size()) + "/" + std::to_string(lessons.size()) + "课");
}

TEST(LessonE2E, ALessonWithSlipsIsNotPassedAndOpensNothing) {
  GameHarness game;
  FormDriver screen(game);
  ASSERT_TRUE(game.PassToHome());
  auto* card = screen.HomeCard(kLessonCard);
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(game.Tap(card->Path()));
  ASSERT_TRUE(screen.WaitForForm(UIFormId::LessonPathForm, 120));
  ASSERT_TRUE(game.Tap(Stone(game, 0)->Path()));
  ASSERT_TRUE(screen.WaitForForm(UIFormId::LessonForm, 120));
  const auto drill = Lesson()->Attempt()->GetLesson().drill;
  while (Lesson()->Attempt()->CurrentStep() == LessonAttempt::Step::Hear) ASSERT_TRUE(screen.Tap(UIFormId::LessonForm, "BtnNext"));
  // A wrong letter before each of the first two syllables, then a wrong tone twice.
  for (size_t k = 0; k < drill.size(); ++k) {
    game.TypeKeys((k < 2 ? "z" : "") + drill[k].letters);
    game.Step(40);
  }
  ASSERT_EQ(Lesson()->Attempt()->CurrentStep(), LessonAttempt::Step::Tone);
  ASSERT_TRUE(ChooseTones(screen, game, 0));
  ASSERT_TRUE(Lesson()->Finished());
  const auto score = Lesson()->Score();
  EXPECT_EQ(score.right, static_cast<int>(drill.size() * 2) - 3);
  EXPECT_FALSE(score.Passed());
  EXPECT_EQ(Lesson()->Stars(), 0);
  EXPECT_FALSE(screen.Shown(UIFormId::LessonForm, "BtnNextLesson"));
  EXPECT_FALSE(LessonProgress::Instance().Passed(1));
  EXPECT_FALSE(LessonProgress::Instance().Unlocked(2, LessonCatalogue::Instance().Lessons()));
  // Again starts the lesson afresh.
  ASSERT_TRUE(screen.Tap(UIFormId::LessonForm, "BtnAgain"));
  EXPECT_EQ(Lesson()->Attempt()->CurrentStep(), LessonAttempt::Step::Hear);
  EXPECT_FALSE(Lesson()->Finished());

  // The phone's back key leaves the lesson for the path, then the path for home.
  game.GetEngine().Service<vk::engine::InputSystem>().Back();
  ASSERT_TRUE(screen.WaitForFormGone(UIFormId::LessonForm, 60));
  EXPECT_TRUE(screen.FormOpen(UIFormId::LessonPathForm));
  game.GetEngine().Service<vk::engine::InputSystem>().Back();
  EXPECT_TRUE(screen.WaitForForm(UIFormId::HomeForm, 120));
  EXPECT_TRUE(screen.WaitForFormGone(UIFormId::LessonPathForm, 60));
}

TEST(LessonE2E, AConfusionInTheMistakeBookOpensAContrastDrillThatMovesItOn) {
  GameHarness game;
  FormDriver screen(game);
  ASSERT_TRUE(game.PassToHome());
  // A child who typed "zi" for "zhi" yesterday.
  SyllableAttempt slip{"zhi", false, {"zi"}, {}, {}};
  MistakeBook::Instance().RecordBattle({slip}, MistakeBook::Today() - 1);
  auto* card = screen.HomeCard(kLessonCard);
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(game.Tap(card->Path()));
  ASSERT_TRUE(screen.WaitForForm(UIFormId::LessonPathForm, 120));
  ASSERT_TRUE(screen.Shown(UIFormId::LessonPathForm, "mContrast"));
  EXPECT_EQ(screen.TextIn(UIFormId::LessonPathForm, "mContrastText"), "分一分 z/zh");
  ASSERT_TRUE(screen.Tap(UIFormId::LessonPathForm, "mContrast"));
  ASSERT_TRUE(screen.WaitForForm(UIFormId::LessonForm, 120));
  game.Step(3 * 70);
  EXPECT_TRUE(Said("zhi1"));
  EXPECT_TRUE(Said("zi1"));
  EXPECT_TRUE(screen.Shown(UIFormId::LessonForm, "Key_Delete"));
  // Typed as heard the first time: the book moves the syllable up a box.
  for (char c : std::string("zhi")) ASSERT_TRUE(screen.Tap(UIFormId::LessonForm, std::string("Key_") + c));
  ASSERT_TRUE(Lesson()->Finished());
  EXPECT_EQ(Lesson()->Stars(), 3);
  EXPECT_EQ(MistakeBook::Instance().Find("zhi")->mBox, 2);
  EXPECT_FALSE(screen.Shown(UIFormId::LessonForm, "BtnAgain"));
}

}  // namespace
}  // namespace Vaskel
