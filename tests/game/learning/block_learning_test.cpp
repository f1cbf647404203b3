#include <string>
#include <vector>

#include "game/block_battle_fixture.h"
#include "profile/gm_dictionary_data.h"
#include "learning/mistake_book.h"
#include "audio/speech_service.h"
#include "ui/guide_eunm.h"
#include "ui/guide_service.h"
#include "learning/tone_display.h"

namespace Vaskel::test {
namespace {

// The block modes learn like the road races: the syllables typed wrong go to the
// mistake book with what was typed instead, and the voice says the text at the start
// and each syllable as it is done: by its toned pinyin, or a text without one (the
// fixture's own) by its characters.
class BlockLearningTest : public BlockBattleTest {
 protected:
  struct Entry {
    std::string syllable;
    int box = 0;
    std::vector<std::string> typed;
    bool operator==(const Entry&) const = default;
  };
  static std::vector<Entry> Book() {
    std::vector<Entry> out;
    for (const auto& e : MistakeBook::Instance().Entries()) {
      Entry entry{e.mSyllable, e.mBox, {}};
      for (const auto& c : e.mConfusions) entry.typed.push_back(c.mTyped);
      out.push_back(entry);
    }
    return out;
  }
};

TEST_F(BlockLearningTest, AStackVerseTypedWithTwoMistakesPutsThoseSyllablesInTheBookAndIsSpoken) {
  UseLevel<GMLevelInfo4>(GameMode::StackMode, "我爱你。", "wo|ai|ni。");
  // Past the stack guide, whose tips are said too.
  for (const char* key : {GuideEunm::GuideKey_0, GuideEunm::GuideKey_1, GuideEunm::GuideKey_2, GuideEunm::GuideKey_3})
    GuideService::Instance().StorageGuide(key, true);
  ASSERT_NO_FATAL_FAILURE(Start(GameMode::StackMode));
  auto& speech = SpeechService::Instance();
  EXPECT_EQ(speech.Asked(), (std::vector<std::string>{"我爱你。"}));
  // "wu" for "wo"; a stray "x" before "ni".
  for (const char* key : {"w", "u", "o", "a", "i", "x", "n", "i"}) Submit(key);
  ASSERT_TRUE(StepUntil([&] { return !ends.empty(); }, 5 * 60));
  EXPECT_EQ(Count(GameState::CompleteSuccess), 1);
  // The winner's ribbon is said with the win.
  EXPECT_EQ(speech.Asked(), (std::vector<std::string>{"我爱你。", "我", "爱", "你", "di4 yi1 ming2"}));
  EXPECT_EQ(Book(), (std::vector<Entry>{{"wo", 1, {"wu"}}, {"ni", 1, {"x"}}}));
  EXPECT_EQ(MistakeBook::Instance().Find("wo")->mDueDay, MistakeBook::Today() + 1);
}

TEST_F(BlockLearningTest, AHitBrickWordSentWrongIsInTheBookWithTheWordSentAndOnlyRightWordsAreSpoken) {
  UseLevel<GMLevelInfo3>(GameMode::HitBrickMode, "你好", "ni|hao");
  ASSERT_NO_FATAL_FAILURE(Start(GameMode::HitBrickMode));
  auto& speech = SpeechService::Instance();
  Submit("ni");
  Step(60);
  Submit("HAU");
  Submit("hao");
  ASSERT_TRUE(StepUntil([&] { return !ends.empty(); }, 10 * 60));
  EXPECT_EQ(speech.Asked(), (std::vector<std::string>{"ni3 hao3", "ni3", "hao3"}));
  EXPECT_EQ(Book(), (std::vector<Entry>{{"hao", 1, {"hau"}}}));

  // Again, right at the first try on the same day: the book keeps its review day.
  ends.clear();
  Again<GMLevelInfo3>(GameMode::HitBrickMode, "你好", "ni|hao");
  Submit("ni");
  Step(60);
  Submit("hao");
  ASSERT_TRUE(StepUntil([&] { return !ends.empty(); }, 10 * 60));
  ASSERT_NE(MistakeBook::Instance().Find("hao"), nullptr);
  EXPECT_EQ(MistakeBook::Instance().Find("hao")->mRight, 1);
  EXPECT_EQ(MistakeBook::Instance().Find("hao")->mBox, 1);
}

TEST_F(BlockLearningTest, BricksShowTheTonedSpellingWithTheSettingOnWhileTheAnswerStaysTheLetters) {
  auto shown = [this](int road) {
    std::string up;
    for (auto* cube : Cubes(road)) up += cube->entityData->UpWord + " ";
    return up;
  };
  UseLevel<GMLevelInfo3>(GameMode::HitBrickMode, "苹果", "ping|guo");  // written píng|guǒ
  ASSERT_NO_FATAL_FAILURE(Start(GameMode::HitBrickMode));
  EXPECT_EQ(shown(1), "p í n g g u ǒ ");
  EXPECT_EQ(shown(2), shown(1)) << "the robots' bricks as the player's";
  Submit("ping");
  Step(60);
  Submit("guo");
  ASSERT_TRUE(StepUntil([&] { return !ends.empty(); }, 10 * 60));
  EXPECT_EQ(Count(GameState::CompleteSuccess), 1);
  EXPECT_FLOAT_EQ(ends[0].mAccuracy, 1.0f);

  GMDictionaryData::Instance().SetValue(ToneDisplay::SwitchKey, 0, false);
  Again<GMLevelInfo3>(GameMode::HitBrickMode, "苹果", "ping|guo");
  EXPECT_EQ(shown(1), "p i n g g u o ");
  GMDictionaryData::Instance().SetValue(ToneDisplay::SwitchKey, 1, false);

  // The stack's blocks likewise, its verse's mark kept.
  ends.clear();
  UseLevel<GMLevelInfo4>(GameMode::StackMode, "床前明月光，", "chuang|qian|ming|yue|guang，");
  GameEntry::Event()->Fire(nullptr, GameStateChangeEventArgs(GameState::BackToMain, vk::engine::UserData(true)));
  Step(30);
  ASSERT_NO_FATAL_FAILURE(Start(GameMode::StackMode));
  EXPECT_EQ(shown(1), "c h u á n g q i á n m í n g y u è g u ā n g ， ");
  for (char c : std::string("chuangqianmingyueguang")) {
    Submit(std::string(1, c));
    Step(14);  // four letters a second
  }
  ASSERT_TRUE(StepUntil([&] { return !ends.empty(); }, 10 * 60));
  EXPECT_EQ(Count(GameState::CompleteSuccess), 2);
  EXPECT_FLOAT_EQ(ends[0].mAccuracy, 1.0f);
}

}  // namespace
}  // namespace Vaskel::test
