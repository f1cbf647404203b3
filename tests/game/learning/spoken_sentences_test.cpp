#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "learning/level_tones_check.h"
#include "learning/spoken_sentences.h"
#include "learning/voice_pinyin.h"
#include "ui/back_key.h"
#include "ui/form_adverts.h"
#include "ui/gift_form.h"
#include "ui/growth/grow_form.h"
#include "ui/guide_form.h"
#include "ui/home_form.h"
#include "ui/reward_video_allowance.h"
#include "ui/shop_form.h"
#include "harness/source_files.h"

namespace Vaskel {
namespace {

namespace fs = std::filesystem;

using test::ReadFileText;

const SpokenSentences& GameSentences() { return test::AuthoredAsset<SpokenSentences>(); }

// What each shown text is handed to the voice as, numbers and colour tags included.
TEST(SpokenSentences, AShownTextIsSaidByItsPinyin) {
  struct Case {
    const char* shown;
    const char* said;  // "" for not said
  } cases[] = {
      {"退出比赛？", "tui4 chu1 bi3 sai4"},
      {"<color=#FF0000>钻石不足！</color>", "zuan4 shi2 bu4 zu2"},  // the label's tags are not read
      {"  第一名！ ", "di4 yi1 ming2"},
      {"可以兑换皮肤，一起来看看吧", "ke3 yi3 dui4 huan4 pi2 fu1 yi4 qi3 lai2 kan4 kan5 ba5"},
      {"等级10解锁该模式", "deng3 ji2 shi2 jie3 suo3 gai1 mo2 shi4"},
      {"8天后复习", "ba1 tian1 hou4 fu4 xi2"},
      {"还差2级，就能解锁", "hai2 cha4 liang3 ji2 jiu4 neng2 jie3 suo3"},  // a count of 2 is liǎng
      {"还差21级，就能解锁", "hai2 cha4 er4 shi2 yi1 ji2 jiu4 neng2 jie3 suo3"},
      {"还差123级，就能解锁", ""},  // past what the numbers say
      {"还差级，就能解锁", ""},
      {"已加入词表“一年级”，共3个词语", ""},  // no sentence of the file: not said, not guessed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    const std::string toned = GameSentences().Toned(c.shown);
    EXPECT_EQ(toned.empty() ? std::string() : SpokenLevel(c.shown, toned).whole, c.said);
  }
  EXPECT_EQ(SpokenSentences::NumberToned(0), "líng");
  EXPECT_EQ(SpokenSentences::NumberToned(10), "shí");
  EXPECT_EQ(SpokenSentences::NumberToned(15), "shí|wǔ");
  EXPECT_EQ(SpokenSentences::NumberToned(40), "sì|shí");
  EXPECT_EQ(SpokenSentences::NumberToned(2), "èr") << "not counting: 等级2";
  EXPECT_EQ(SpokenSentences::NumberToned(100), "");
}

// The texts the screens show a child are all in the file, so none goes unsaid.
TEST(SpokenSentences, EveryTipToastQuestionAndModeNameHasItsPinyin) {
  std::vector<std::string> shown = {BackKey::LeaveRaceQuestion, BackKey::QuitQuestion, ShopForm::AllOpenText,
                                    ShopForm::NoDiamondsText,   GiftForm::NoKeysText,   GiftForm::OpenedText,
                                    VideoUnavailableText,       GrowForm::MaxLevelHint, GrowForm::NotEnoughHint,
                                    "未解锁！",                 "敬请期待！",           "第一名！",
                                    "敬请期待新模式",           "还差3级，就能解锁",    "没有可以复习的字",
                                    "这个词表已经删掉了",       "明天复习",             "打错的拼音来这里复习",
                                    VideoClosedText,            RewardVideoAllowance::UsedUpText,
                                    HomeForm::LockedStartText(3)};
  for (size_t tip = 1; tip < GuideForm::StrArr.size(); ++tip) shown.emplace_back(GuideForm::StrArr[tip]);
  for (const auto& text : shown) EXPECT_NE(GameSentences().Toned(text), "") << text;
  for (int mode = 1; mode <= 6; ++mode) EXPECT_NE(GameSentences().Text("Mode", mode), "") << mode;
}

// The build's check over the game's own file, and the faults it must find.
TEST(SpokenSentences, TheCheckerFindsEveryReadingAndToneRule) {
  const auto readings =
      ParseHanReadings(ReadFileText(fs::path(PINYINRUN_PACKAGE_DIR) / "Assets/GameMain/GMResources/Pinyin/HanReadings.txt"));
  std::string all;
  for (const auto& f : CheckSpokenSentences(GameSentences().Rows(), readings)) all += f + "\n";
  EXPECT_EQ(all, "");

  const HanReadings fixture = ParseHanReadings("退\ttuì\n出\tchū\n比\tbǐ\n赛\tsài\n等\tděng\n级\tjí\n");
  struct Case {
    const char* line;   // group, id, text, toned[, reading]
    const char* fault;  // part of the fault wanted; "" for none
  } cases[] = {
      {"Q\t1\t退出比赛？\ttuì|chū|bǐ|sài？", ""},
      {"Q\t1\t退出比赛？\ttuī|chū|bǐ|sài？", "退 written tuī, but its one reading is tuì"},
      {"Q\t1\t退出比赛？\ttuì|chū|bǐ？", "3 syllables for 4 characters"},
      {"Q\t1\t退出比赛？\ttuì|chu\u0304|bǐ|sài？", "is no letter of pinyin"},
      {"Q\t1\t退出比赛？\ttùi|chū|bǐ|sài？", "not on the vowel"},
      {"Q\t1\t退出比赛吧\ttuì|chū|bǐ|sài|ba", "吧 has no reading to check it by"},
      {"Q\t1\t退出比赛吧\ttuì|chū|bǐ|sài|ba\t吧 ba", ""},  // a reading the row names
      {"Q\t1\t等级{0}\tděng|jí|{0}", ""},
      {"Q\t1\t等级{0}\tděng|jí", "the text's number has no syllable"},
      {"Q\t1\t等级3\tděng|jí|sān", "\"3\" cannot be said"},
      {"Q\t1\t等级\tděng|jí|{#}", "the spelling's {#} is not in the text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    LevelTones rows;
    std::string error;
    ASSERT_TRUE(rows.LoadFromText(std::string("\t") + c.line + "\n", error)) << error;
    const auto faults = CheckSpokenSentences(rows, fixture);
    if (std::string(c.fault).empty()) {
      EXPECT_TRUE(faults.empty()) << faults.front();
      continue;
    }
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
  }
}

}  // namespace
}  // namespace Vaskel
