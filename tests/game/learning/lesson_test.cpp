#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/data_table_loader.h"
#include "learning/contrast_drill.h"
#include "learning/lesson_catalogue.h"
#include "learning/lesson_check.h"
#include "learning/lesson_progress.h"
#include "learning/lesson_race.h"
#include "learning/lesson_attempt.h"
#include "learning/pinyin_parts.h"
#include "game/profile_env.h"
#include "profile/stored_record.h"

using namespace Vaskel;
using Vaskel::test::ProfileEnv;

namespace {

GMLessonInfo Row(int id, int unit, std::string letters, std::string toned, std::string spoken, std::string drill) {
  const std::string text = "\t" + std::to_string(id) + "\t\t" + std::to_string(unit) + "\tt\t" + letters + "\t" + toned +
                           "\t" + spoken + "\t" + drill + "\t";
  std::vector<GMLessonInfo> rows;
  std::string error;
  EXPECT_TRUE(LoadTableRows("LessonInfo.txt", std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                            rows, error))
      << error;
  return rows.empty() ? GMLessonInfo{} : rows[0];
}

Lesson MakeLesson(std::vector<std::string> drill) {
  Lesson l;
  l.id = 1;
  l.items.push_back(MakeLessonItem("bā"));
  l.items.push_back(MakeLessonItem("pó"));
  for (const auto& d : drill) l.drill.push_back(MakeLessonItem(d));
  return l;
}

void TypeAll(LessonRace& race, const std::string& letters) {
  for (char c : letters) race.Type(c);
}

TEST(PinyinPartsTest, SyllablesSplitAsTheBooksSpellThemOut) {
  struct Case {
    const char* letters;
    const char* initial;
    const char* medial;
    const char* final;
  };
  const Case cases[] = {
      {"ba", "b", "", "a"},      {"gua", "g", "u", "a"},      {"zhuang", "zh", "u", "ang"}, {"xiong", "x", "i", "ong"},
      {"lie", "l", "", "ie"},    {"gui", "g", "", "ui"},      {"liu", "l", "", "iu"},       {"xue", "x", "", "ue"},
      {"juan", "j", "u", "an"},  {"ying", "y", "", "ing"},    {"er", "", "", "er"},         {"a", "", "", "a"},
      {"lv", "l", "", "v"},      {"sh", "sh", "", ""},        {"nve", "n", "", "ve"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letters);
    const auto p = SplitSyllableParts(c.letters);
    EXPECT_EQ(p.initial, c.initial);
    EXPECT_EQ(p.medial, c.medial);
    EXPECT_EQ(p.final, c.final);
  }
}

TEST(PinyinPartsTest, TheVoiceIsHandedToneNumbersAndInitialsTheirNames) {
  EXPECT_EQ(ToneNumbered("lǜ"), "lv4");
  EXPECT_EQ(ToneNumbered("ma"), "ma5");
  EXPECT_EQ(ToneNumbered("zhuāng"), "zhuang1");
  EXPECT_EQ(ToneNumbered("x2"), "") << "not pinyin";
  EXPECT_EQ(InitialName("b"), "bo1");
  EXPECT_EQ(InitialName("f"), "fo2");
  EXPECT_EQ(InitialName("zh"), "zhi1");
  EXPECT_EQ(InitialName("r"), "ri4");
  EXPECT_FALSE(InitialName("a"));
}

TEST(PinyinPartsTest, UmlautLosesItsDotsOnlyAfterJQXY) {
  EXPECT_EQ(CheckUmlautRule("ju", "jú"), "");
  EXPECT_EQ(CheckUmlautRule("lv", "lǜ"), "") << "n and l keep the dots";
  EXPECT_NE(CheckUmlautRule("jv", "jú"), "");
  EXPECT_NE(CheckUmlautRule("qu", "qǜ"), "");
  EXPECT_NE(CheckUmlautRule("yue", "yüè"), "");
}

TEST(LessonCheckTest, EachFaultNamesTheLessonAndTheItem) {
  const HanReadings readings = {{"八", {"bā"}}, {"妈", {"mā"}}, {"吗", {"ma"}}, {"去", {"qù"}}, {"好", {"hǎo"}}};
  struct Case {
    GMLessonInfo row;
    const char* fault;  // a part of the one fault expected; "" for none
  };
  const Case cases[] = {
      {Row(1, 1, "b|m", "b|m", "bo1|mo1", "bā|mā"), ""},
      {Row(1, 1, "ma|ma", "mā|ma", "ma1|ma5", "ma|mā"), ""},
      {Row(1, 1, "b", "b", "ba1", "bā"), "item 1 \"b\": said \"ba1\", but the books name it \"bo1\""},
      {Row(1, 1, "ma", "mā", "ma2", "mā"), "said \"ma2\", but it reads \"ma1\""},
      {Row(1, 1, "hao", "haǒ", "hao3", "bā"), "item 1 \"haǒ\": the tone mark is not on the vowel"},
      {Row(1, 1, "ba", "bā", "ba1", "qǜ"), "drill \"qǜ\": \"qv\" keeps the dots of ü after q"},
      {Row(1, 1, "ba", "bā", "ba1", "bá"), "drill \"bá\": no character is read so"},
      {Row(1, 1, "ba", "pā", "pa1", "bā"), "spells \"pa\", not \"ba\""},
      {Row(1, 1, "ba", "bá", "ba2", "bā"), "item 1 \"bá\": no character is read so"},
      {Row(1, 1, "iu|ve", "iū|üē", "iu1|ve1", "bā"), ""},
      {Row(2, 1, "ba", "bā", "ba1", "bā"), "numbered 1, 2, …; this one should be 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row.Letters + " " + c.row.Drill);
    const GMLessonInfo rows[] = {c.row};
    const auto faults = CheckLessons(rows, readings);
    if (std::string(c.fault).empty()) {
      EXPECT_TRUE(faults.empty()) << faults.front();
      continue;
    }
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    EXPECT_EQ(faults[0].rfind("LessonInfo ", 0), 0u) << faults[0];
  }
}

TEST(LessonCheckTest, MalformedRowsAreRefusedWithTheirColumn) {
  std::vector<Lesson> lessons;
  std::string error;
  const GMLessonInfo uneven[] = {Row(1, 1, "b|p", "b", "bo1|po1", "bā")};
  EXPECT_FALSE(BuildLessons(uneven, lessons, error));
  EXPECT_NE(error.find("columns Letters, Toned and Spoken hold 2, 1 and 2"), std::string::npos) << error;
  const GMLessonInfo noDrill[] = {Row(1, 1, "b", "b", "bo1", "")};
  EXPECT_FALSE(BuildLessons(noDrill, lessons, error));
  EXPECT_NE(error.find("column Drill"), std::string::npos) << error;
  const GMLessonInfo units[] = {Row(1, 2, "b", "b", "bo1", "bā"), Row(2, 1, "b", "b", "bo1", "bā")};
  const auto faults = CheckLessons(units, {{"八", {"bā"}}});
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("unit 1 comes after unit 2"), std::string::npos);
}

TEST(LessonScoreTest, StarsFromTheShareRightFirstTime) {
  struct Case {
    int right, total, stars;
    bool passed;
  };
  const Case cases[] = {{12, 12, 3, true}, {11, 12, 2, true}, {9, 10, 2, true}, {10, 12, 1, true},
                        {8, 10, 1, true},  {7, 10, 0, false}, {0, 0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.right) + "/" + std::to_string(c.total));
    const LessonScore s{c.right, c.total};
    EXPECT_EQ(s.Stars(), c.stars);
    EXPECT_EQ(s.Passed(), c.passed);
  }
}

TEST(LessonProgressTest, LessonsOpenInOrderAndKeepTheirBestStarsAcrossRuns) {
  std::vector<Lesson> lessons(3);
  for (int k = 0; k < 3; ++k) lessons[k].id = k + 1;
  test::TempDir dir;
  {
    ProfileEnv env(dir.Str());
    auto& p = LessonProgress::Instance();
    EXPECT_TRUE(p.Unlocked(1, lessons));
    EXPECT_FALSE(p.Unlocked(2, lessons));
    EXPECT_EQ(p.NextLessonId(lessons), 1);
    p.Record(1, 0);
    EXPECT_FALSE(p.Unlocked(2, lessons)) << "a lesson not passed opens nothing";
    p.Record(1, 2);
    p.Record(1, 1);
    EXPECT_EQ(p.Stars(1), 2) << "a worse pass keeps the better stars";
    EXPECT_TRUE(p.Unlocked(2, lessons));
    EXPECT_FALSE(p.Unlocked(3, lessons));
    EXPECT_EQ(p.NextLessonId(lessons), 2);
    env.Step(2);
  }
  {
    ProfileEnv again(dir.Str());
    EXPECT_EQ(LessonProgress::Instance().Stars(1), 2);
    EXPECT_TRUE(LessonProgress::Instance().Unlocked(2, lessons));
  }
}

TEST(LessonProgressTest, ADamagedRecordIsKeptAsideAndThePathStartsAgain) {
  std::vector<Lesson> lessons(2);
  lessons[0].id = 1;
  lessons[1].id = 2;
  ProfileEnv env;
  ASSERT_TRUE(WriteStoredText(LessonProgress::SaveDataKey, "{\"mList\": 7"));
  EXPECT_EQ(LessonProgress::Instance().Stars(1), 0);
  EXPECT_FALSE(LessonProgress::Instance().Unlocked(2, lessons));
  std::string kept;
  EXPECT_TRUE(ReadStoredText(std::string(LessonProgress::SaveDataKey) + ".damaged", kept));
  EXPECT_EQ(kept, "{\"mList\": 7");
  LessonProgress::Instance().Record(1, 3);
  EXPECT_TRUE(LessonProgress::Instance().Unlocked(2, lessons));
}

TEST(LessonRaceTest, FirstTryIsPerSyllableAndThePlaceIsFixedAtTheFinish) {
  LessonRace race({MakeLessonItem("bā"), MakeLessonItem("guā")});
  EXPECT_EQ(race.LetterCount(), 5);
  EXPECT_EQ(race.SyllableOfLetter(2), 1);
  EXPECT_TRUE(race.Type('b'));
  EXPECT_TRUE(race.Type('a'));
  EXPECT_TRUE(race.Type('g'));
  EXPECT_FALSE(race.Type('a')) << "u is due";
  EXPECT_EQ(race.Due(), 'u');
  EXPECT_EQ(race.TypedInstead()[1], std::vector<std::string>{"ga"});
  // A robot gets there first while the child thinks.
  race.Advance(LessonRace::RobotStartDelay + 5 / LessonRace::RobotLettersPerSecond[1]);
  EXPECT_EQ(race.RobotLetters(1), 5);
  EXPECT_LT(race.RobotLetters(0), 5);
  TypeAll(race, "ua");
  EXPECT_TRUE(race.Finished());
  EXPECT_EQ(race.Place(), 2);
  EXPECT_EQ(race.SyllablesRightFirstTime(), 1);
  race.Advance(100);
  EXPECT_EQ(race.Place(), 2) << "robots finishing later change nothing";
  EXPECT_FALSE(race.Type('a'));
}

TEST(LessonRaceTest, RobotsWaitForTheChildsFirstKey) {
  LessonRace race({MakeLessonItem("mā")});
  race.Advance(LessonRace::RobotStartDelay);
  EXPECT_EQ(race.RobotLetters(0), 0);
  EXPECT_EQ(race.RobotLetters(1), 0);
  TypeAll(race, "ma");
  EXPECT_EQ(race.Place(), 1);
}

TEST(LessonAttemptTest, HearThenTypeThenChooseTonesAndScoreFirstTries) {
  LessonAttempt s(MakeLesson({"mā", "ma", "mà"}));
  EXPECT_EQ(s.CurrentStep(), LessonAttempt::Step::Hear);
  EXPECT_EQ(s.HearItem().toned, "bā");
  s.NextHear();
  EXPECT_EQ(s.HearItem().toned, "pó");
  s.FinishRace();
  EXPECT_EQ(s.CurrentStep(), LessonAttempt::Step::Hear) << "no race before the sounds are heard";
  s.NextHear();
  ASSERT_EQ(s.CurrentStep(), LessonAttempt::Step::Type);
  s.FinishRace();
  EXPECT_EQ(s.CurrentStep(), LessonAttempt::Step::Type) << "the race is not over";
  TypeAll(s.Race(), "mamamxa");  // one slip in the third syllable
  s.FinishRace();
  ASSERT_EQ(s.CurrentStep(), LessonAttempt::Step::Tone);
  EXPECT_TRUE(s.HasNeutralTone());
  EXPECT_TRUE(s.ChooseTone(1));
  EXPECT_FALSE(s.ChooseTone(1)) << "the second is neutral";
  EXPECT_EQ(LessonAttempt::WithTone(s.ToneQuestion(), 1), "ma1");
  EXPECT_EQ(LessonAttempt::WithTone(s.ToneQuestion(), 0), "ma5");
  EXPECT_TRUE(s.ChooseTone(0));
  EXPECT_TRUE(s.ChooseTone(4));
  EXPECT_EQ(s.CurrentStep(), LessonAttempt::Step::Done);
  const auto score = s.Score();
  EXPECT_EQ(score.right, 4);
  EXPECT_EQ(score.total, 6);
  EXPECT_FALSE(score.Passed());
}

TEST(ContrastDrillTest, OnlyTheBooksPairsAreContrasts) {
  struct Case {
    const char* a;
    const char* b;
    const char* contrast;
  };
  const Case cases[] = {
      {"zhi", "zi", "z/zh"}, {"chuan", "cuan", "c/ch"}, {"shi", "si", "s/sh"},   {"nan", "lan", "n/l"},
      {"fang", "fan", "an/ang"}, {"liang", "lian", "an/ang"}, {"men", "meng", "en/eng"}, {"xin", "xing", "in/ing"},
      {"lv", "lu", "u/ü"},    {"nv", "nu", "u/ü"},      {"zhi", "ci", ""},     {"ba", "pa", ""},
      {"zhang", "zan", ""},   {"shi", "shi", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + "/" + c.b);
    EXPECT_EQ(FindContrast(c.a, c.b), c.contrast);
  }
}

TEST(ContrastDrillTest, PairsComeFromTheMistakeBookAndTheChildTypesTheOneAsked) {
  std::vector<GMMistakeEntry> book(3);
  book[0].mSyllable = "zhi";
  book[0].mConfusions = {{"zi", 2}, {"zh", 1}};
  book[1].mSyllable = "ba";
  book[1].mConfusions = {{"pa", 5}};
  book[2].mSyllable = "lan";
  book[2].mConfusions = {{"nan", 4}};
  const auto pairs = ContrastPairs(book);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].asked, "lan") << "the most frequent first";
  EXPECT_EQ(pairs[1].contrast, "z/zh");

  ContrastDrill drill(pairs);
  EXPECT_EQ(drill.SaidOrder(), (std::vector<std::string>{"lan", "nan"}));
  EXPECT_EQ(drill.Type('n'), ContrastDrill::KeyResult::Wrong);
  EXPECT_EQ(drill.Typed(), "");
  for (char c : std::string("la")) EXPECT_EQ(drill.Type(c), ContrastDrill::KeyResult::Typing);
  EXPECT_EQ(drill.Type('n'), ContrastDrill::KeyResult::Right);
  EXPECT_EQ(drill.SaidOrder(), (std::vector<std::string>{"zi", "zhi"})) << "the one asked for comes second now";
  for (char c : std::string("zh")) drill.Type(c);
  drill.Erase();
  EXPECT_EQ(drill.Typed(), "z");
  for (char c : std::string("hi")) drill.Type(c);
  EXPECT_TRUE(drill.Done());
  ASSERT_EQ(drill.Attempts().size(), 2u);
  EXPECT_FALSE(drill.Attempts()[0].firstTry);
  EXPECT_TRUE(drill.Attempts()[1].firstTry);
}

}  // namespace
