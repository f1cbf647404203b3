#include <gtest/gtest.h>

#include <random>
#include <string>

#include "learning/pinyin_dictionary.h"
#include "learning/word_list_importer.h"
#include "learning/word_list_store.h"
#include "game/profile_env.h"
#include "harness/game_harness.h"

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

TEST(WordListImport, EachFormOfALineGivesTheKeysAChildTypesAndThePinyinShownAndSaid) {
  struct Case {
    const char* line;
    const char* text;
    const char* spell;
    const char* toned;
  } cases[] = {
      {"苹果,ping|guo", "苹果", "ping|guo", "píng|guǒ"},     // no tones given: each character's reading
      {"苹果", "苹果", "ping|guo", "píng|guǒ"},              // both characters have one reading today
      {"苹果，píng guǒ", "苹果", "ping|guo", "píng|guǒ"},    // a full-width comma, tone marks kept
      {"  苹果\t ping2 guo3 ", "苹果", "ping|guo", "píng|guǒ"},  // tone numbers kept
      {"绿色,lǜ|sè", "绿色", "lv|se", "lǜ|sè"},              // ü as the keyboard types it
      {"绿色;LV4 SE4", "绿色", "lv|se", "lǜ|sè"},
      {"绿色,lü|se", "绿色", "lv|se", "lǜ|sè"},              // ü carries no tone: the reading's
      {"女孩,nu\u0308 hai", "女孩", "nv|hai", "nǚ|hái"},     // u with a combining diaeresis
      {"妈妈,mā ma", "妈妈", "ma|ma", "mā|ma"},              // unmarked among marks: the neutral tone
      {"银行,yin|hang", "银行", "yin|hang", "yín|háng"},      // the polyphone's reading with those keys
      {"行人,xing|ren", "行人", "xing|ren", "xíng|rén"},
      {"一个,yi2 ge4", "一个", "yi|ge", "yí|gè"},            // 一 written with its changed tone
      // Bare words whose characters the old dictionary also read otherwise.
      {"小鸟", "小鸟", "xiao|niao", "xiǎo|niǎo"},
      {"红花", "红花", "hong|hua", "hóng|huā"},
      {"蓝天", "蓝天", "lan|tian", "lán|tiān"},
      {"六", "六", "liu", "liù"},
      {"香蕉", "香蕉", "xiang|jiao", "xiāng|jiāo"},
      {"烟花", "烟花", "yan|hua", "yān|huā"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = WordListImporter::Import(c.line, Dictionary());
    ASSERT_TRUE(r.Ok()) << r.Report();
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].text, c.text);
    EXPECT_EQ(r.entries[0].spell, c.spell);
    EXPECT_EQ(r.entries[0].toned, c.toned);
  }
}

TEST(WordListImport, EveryBadLineIsNamedAndNothingOfTheFileIsTaken) {
  struct Case {
    const char* line;
    const char* reason;
  } cases[] = {
      {"行", "“行”有几个读音（háng、héng、xíng）"},
      {"好", "“好”有几个读音（hǎo、hào）"},  // two tones are two readings
      {"女孩,nu|hai", "“女”的读音是nǚ、"},   // u is not ü
      {"苹果,ma|ma", "“苹”的读音是píng、pēng，不是“ma”"},
      {"苹果,píng guō", "“果”的读音是guǒ、"},  // a tone it has not
      {"apple,ping", "“a”不是汉字"},
      {"苹果,ping", "2个字配了1个音节"},
      {"苹果,pong|guo", "“pong”不是拼音音节"},
      {",ping", "没有汉字"},
      {"苹\x01果", "U+0001不是汉字"},
      {"一二三四五六七八九十一二三", "超过12个字"},
      {"词语,拼音", "“拼音”不是拼音音节"},  // a header below the first line is a bad line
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

TEST(WordListImport, ACsvHeaderOnTheFirstLineIsSkipped) {
  for (const char* header : {"词语,拼音", "\xEF\xBB\xBF汉字,拼音", "word,pinyin", "字,Pinyin", "# 一年级\n词语\t拼音"}) {
    SCOPED_TRACE(header);
    auto r = WordListImporter::Import(std::string(header) + "\n苹果,píng guǒ\n小鸟\n", Dictionary());
    ASSERT_TRUE(r.Ok()) << r.Report();
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].text, "苹果");
  }
  // A first line that is a word gone wrong is still refused, not taken for a header.
  auto r = WordListImporter::Import("苹果,pong|guo\n小鸟\n", Dictionary());
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(r.problems[0].line, 1);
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

namespace Vaskel {
namespace {

// A list kept before its entries had their toned spelling gets the readings an import
// would choose when the game reads it, so the voice says it by its pinyin.
TEST(WordListStoreTones, AListKeptWithoutTonesGetsThemWhenRead) {
  test::GameHarness game;
  ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain", 1200));
  auto& store = WordListStore::Instance();
  std::string error;
  ASSERT_TRUE(store.Add("旧词表", {{"银行", "yin|hang", ""}, {"绿色", "lv|se", ""}}, error)) << error;
  store.Reload();
  ASSERT_EQ(store.Lists().size(), 1u);
  EXPECT_EQ(store.Lists()[0].entries[0].toned, "yín|háng");
  EXPECT_EQ(store.Lists()[0].entries[1].toned, "lǜ|sè");
}

}  // namespace
}  // namespace Vaskel
