#include <gtest/gtest.h>

#include <random>
#include <string>

#include "learning/pinyin_dictionary.h"
#include "learning/word_list_importer.h"
#include "learning/word_list_store.h"
#include "game/profile_env.h"

namespace Vaskel {
namespace {

const PinyinDictionary& Dictionary() {
  static const PinyinDictionary d = [] {
    PinyinDictionary dict;
    std::string error;
    EXPECT_TRUE(dict.Load(PINYINRUN_PACKAGE_DIR, error)) << error;
    return dict;
  }();
  return d;
}

TEST(WordListImport, EachFormOfALineGivesTheKeysAChildTypes) {
  struct Case {
    const char* line;
    const char* text;
    const char* spell;
  } cases[] = {
      {"苹果,ping|guo", "苹果", "ping|guo"},
      {"苹果", "苹果", "ping|guo"},             // both characters have one reading
      {"苹果，píng guǒ", "苹果", "ping|guo"},   // a full-width comma, tone marks
      {"  苹果\t ping2 guo3 ", "苹果", "ping|guo"},
      {"绿色,lü|sè", "绿色", "lv|se"},          // ü as the keyboard types it
      {"绿色;LV SE", "绿色", "lv|se"},
      {"女孩,nu\u0308 hai", "女孩", "nv|hai"},  // u with a combining diaeresis
      {"行人,xing|ren", "行人", "xing|ren"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = WordListImporter::Import(c.line, Dictionary());
    ASSERT_TRUE(r.Ok()) << r.Report();
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].text, c.text);
    EXPECT_EQ(r.entries[0].spell, c.spell);
  }
}

TEST(WordListImport, EveryBadLineIsNamedAndNothingOfTheFileIsTaken) {
  struct Case {
    const char* line;
    const char* reason;
  } cases[] = {
      {"行", "“行”有几个读音"},
      {"apple,ping", "“a”不是汉字"},
      {"苹果,ping", "2个字配了1个音节"},
      {"苹果,pong|guo", "“pong”不是拼音音节"},
      {",ping", "没有汉字"},
      {"苹\x01果", "U+0001不是汉字"},
      {"一二三四五六七八九十一二三", "超过12个字"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string file = std::string("# 一年级\r\n苹果\r\n") + c.line + "\r\n小花\r\n";
    auto r = WordListImporter::Import(file, Dictionary());
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.entries.empty()) << "a refused file is refused whole";
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].line, 3);
    EXPECT_NE(r.problems[0].reason.find(c.reason), std::string::npos) << r.problems[0].reason;
    EXPECT_NE(r.Report().find("第3行"), std::string::npos) << r.Report();
  }
}

TEST(WordListImport, FilesThatAreNoWordListAreRefusedClearly) {
  EXPECT_EQ(WordListImporter::Import("", Dictionary()).fileError, "文件里没有词语");
  EXPECT_EQ(WordListImporter::Import("\xEF\xBB\xBF# nothing\n\n", Dictionary()).fileError, "文件里没有词语");
  EXPECT_FALSE(WordListImporter::Import(std::string(WordListImporter::MaxBytes + 1, 'a'), Dictionary()).fileError.empty());

  std::string many;
  for (size_t i = 0; i <= WordListImporter::MaxEntries; ++i) many += "花\n";
  auto tooMany = WordListImporter::Import(many, Dictionary());
  EXPECT_FALSE(tooMany.Ok());
  EXPECT_NE(tooMany.fileError.find("10000"), std::string::npos);
  EXPECT_TRUE(tooMany.entries.empty());

  // Random bytes: every line is refused, the reasons kept are bounded, the count is not.
  std::mt19937 gen(7);
  std::string noise;
  for (int i = 0; i < 200'000; ++i) noise += static_cast<char>(gen() % 256);
  auto r = WordListImporter::Import(noise, Dictionary());
  EXPECT_FALSE(r.Ok());
  EXPECT_TRUE(r.entries.empty());
  EXPECT_LE(r.problems.size(), WordListImporter::MaxProblemsKept);
  EXPECT_GT(r.problemCount, static_cast<int>(WordListImporter::MaxProblemsKept));
  EXPECT_NE(r.Report().find("还有"), std::string::npos);
}

TEST(WordListImport, ToneMarksAndDigitsBecomeKeys) {
  EXPECT_EQ(PinyinDictionary::ToKeys("Lǜ"), "lv");
  EXPECT_EQ(PinyinDictionary::ToKeys("zhuāng"), "zhuang");
  EXPECT_EQ(PinyinDictionary::ToKeys("nü3"), "nv");
  EXPECT_EQ(PinyinDictionary::ToKeys("xia\u0300"), "xia");
}

TEST(WordListStore, ListsAreKeptInOrderBoundedAndSurviveARestart) {
  test::TempDir device;
  auto entries = WordListImporter::Import("苹果\n香蕉,xiang|jiao\n", Dictionary()).entries;
  ASSERT_EQ(entries.size(), 2u);
  {
    test::ProfileEnv env(device.Str());
    auto& store = WordListStore::Instance();
    std::string error;
    for (size_t i = 0; i < WordListStore::MaxLists; ++i)
      ASSERT_TRUE(store.Add("list" + std::to_string(i), entries, error)) << error;
    EXPECT_FALSE(store.Add("one too many", entries, error));
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(store.Remove(0));
    store.SetLevel(0, 9);
    EXPECT_EQ(store.Level(0), 2) << "a level never passes the list's last entry";
    env.Step();
  }
  test::ProfileEnv again(device.Str());
  auto& store = WordListStore::Instance();
  ASSERT_EQ(store.Lists().size(), WordListStore::MaxLists - 1);
  EXPECT_EQ(store.Lists()[0].name, "list1");
  EXPECT_EQ(store.Lists()[0].entries, entries);
  EXPECT_EQ(store.Level(0), 2);
}

TEST(WordListStore, NamesComeFromTheFileName) {
  EXPECT_EQ(WordListName("/home/teacher/一年级上册.csv"), "一年级上册");
  EXPECT_EQ(WordListName("words.txt"), "words");
  const std::string longName(100, 'x');
  EXPECT_EQ(WordListName(longName + ".txt").size(), WordListStore::MaxNameBytes);
}

}  // namespace
}  // namespace Vaskel
