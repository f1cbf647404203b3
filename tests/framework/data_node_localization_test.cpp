/*
 * Covers the framework parts that turn text into values or lookups: dotted data paths, language
 * names and locales, dictionary files and placeholders, together with the base component's control
 * of the clock. Tests that need a component create it on an object in an engine of their own, so
 * nothing carries over from one test to the next. A common theme is that bad input is refused as a
 * whole and leaves the stored data as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "framework/base.h"
#include "framework/data_node.h"
#include "framework/localization.h"

using namespace vk;
using namespace vk::fw;

namespace {

TEST(DataNode, DottedPathsCreateReadAndRemove) {
  engine::Engine engine;
  auto* nodes = engine.GetScene().CreateObject("Entry")->AddComponent<DataNodeComponent>();
  EXPECT_TRUE(nodes->SetData("play.needOffLine", true));
  EXPECT_TRUE(nodes->SetData("IsAppLaunch", true));
  EXPECT_TRUE(nodes->SetData("play.name", "Vaskel"));
  EXPECT_EQ(nodes->GetData<bool>("play.needOffLine", false), true);
  EXPECT_EQ(nodes->GetData<std::string>("play/name", ""), "Vaskel");  // '/' separates too
  // The full name is built with dots, the separator SetData was given here.
  EXPECT_EQ(nodes->GetNode("play.needOffLine")->FullName(), "play.needOffLine");
  // The inner node exists without a value of its own.
  EXPECT_NE(nodes->GetNode("play"), nullptr);
  EXPECT_FALSE(nodes->HasData("play"));
  // Missing paths and other types answer the default.
  EXPECT_EQ(nodes->GetData<int>("play.needOffLine", 7), 7);
  EXPECT_EQ(nodes->GetData<bool>("CanMove", false), false);
  // Without a default the answer is an empty optional, which tells a missing value apart from a
  // stored false.
  EXPECT_EQ(nodes->GetData<bool>("CanMove"), std::nullopt);

  // Removing an inner node takes its children with it, and a second removal reports that nothing
  // was there.
  EXPECT_TRUE(nodes->RemoveNode("play"));
  EXPECT_FALSE(nodes->HasData("play.needOffLine"));
  EXPECT_FALSE(nodes->RemoveNode("play"));
  EXPECT_TRUE(nodes->HasData("IsAppLaunch"));

  // Each path has an empty segment; in "a./b" it lies between the two different separators.
  for (const char* bad : {"a..b", ".a", "a.", "a./b"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(nodes->SetData(bad, 1));
    EXPECT_FALSE(nodes->HasData(bad));
  }
  // Only IsAppLaunch is left: "play" was removed, the refused paths left no "a" behind, and
  // reading CanMove created no node.
  EXPECT_EQ(nodes->Root().ChildCount(), 1u);
}

TEST(Language, NamesRoundTripAndOnlyNamesParse) {
  for (Language l : {Language::Unspecified, Language::ChineseSimplified, Language::ChineseTraditional,
                     Language::English, Language::Korean, Language::Vietnamese, Language::PortugueseBrazil}) {
    SCOPED_TRACE(LanguageName(l));
    EXPECT_EQ(ParseLanguage(LanguageName(l)), l);
  }
  EXPECT_STREQ(LanguageName(Language::French), "French");
  // Parsing is exact: case counts, surrounding spaces are not trimmed, and a number is not
  // accepted in place of a name.
  for (const char* bad : {"", "english", "Klingon", "14", " English", "English "}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseLanguage(bad), std::nullopt);
  }
}

TEST(Language, FromLocale) {
  struct Case {
    const char* locale;
    Language language;
  };
  // The encoding suffix has no influence. The region picks the script for zh and the variant for
  // pt, while "@latin" turns sr from its Cyrillic default to Latin. "C" and the empty string name
  // no language.
  const Case cases[] = {
      {"zh_CN.UTF-8", Language::ChineseSimplified}, {"zh_TW", Language::ChineseTraditional},
      {"zh_HK.UTF-8", Language::ChineseTraditional}, {"en_US.UTF-8", Language::English},
      {"ko_KR", Language::Korean},                   {"pt_BR", Language::PortugueseBrazil},
      {"pt_PT", Language::PortuguesePortugal},       {"sr_RS@latin", Language::SerbianLatin},
      {"sr_RS", Language::SerbianCyrillic},          {"nb_NO.UTF-8", Language::Norwegian},
      {"C", Language::Unspecified},                  {"", Language::Unspecified},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(LanguageFromLocale(c.locale), c.language);
  }
}

struct LocalizationTest : ::testing::Test {
  engine::Engine engine;
  // This initializer uses the engine, so the engine must stay declared above it.
  LocalizationComponent* loc =
      engine.GetScene().CreateObject("Entry")->AddComponent<LocalizationComponent>();
};

TEST_F(LocalizationTest, ParsesDictionaryAndFormats) {
  // Mixes what a real file may hold: a byte order mark before the first comment, both line
  // endings, a blank line, an indented comment and a last line without a newline.
  const char* text =
      "\xEF\xBB\xBF# default dictionary\r\n"
      "Game.Name\tPinyin Run\r\n"
      "\n"
      "   # indented comment\n"
      "Level.Title\t第{0}关 {1}/{2}\n"
      "Hint.Lines\tone\\ntwo\\ttab\\\\\n"
      "Braces\t{{{0}}}\n"
      "Empty\t";
  ASSERT_TRUE(loc->ParseDictionary(text)) << loc->LastError();
  // The five entries are Game.Name, Level.Title, Hint.Lines, Braces and Empty; comments and blank
  // lines do not count.
  EXPECT_EQ(loc->DictionaryCount(), 5u);
  EXPECT_EQ(loc->GetString("Game.Name"), "Pinyin Run");
  // The float is printed in its short form, 0.5, with no padding zeros.
  EXPECT_EQ(loc->GetString("Level.Title", 3, 0.5f, std::string("x")), "第3关 0.5/x");
  // The doubled backslashes reach the parser as two-character escapes, and it turns them into a
  // newline, a tab and a single backslash.
  EXPECT_EQ(loc->GetString("Hint.Lines"), "one\ntwo\ttab\\");
  // Doubled braces stand for literal ones, so "{{", "{0}" and "}}" become "{", "True" and "}".
  EXPECT_EQ(loc->GetString("Braces", true), "{True}");
  // A key with an empty value exists and gives "", unlike an unknown key, which gives the <NoKey>
  // marker.
  EXPECT_TRUE(loc->HasRawString("Empty"));
  EXPECT_EQ(loc->GetString("Empty"), "");
  EXPECT_EQ(loc->GetString("Missing.Key"), "<NoKey>Missing.Key");
  // Too few arguments for the placeholders.
  EXPECT_EQ(loc->GetString("Level.Title", 3), "<Error>Level.Title,第{0}关 {1}/{2}");
}

TEST_F(LocalizationTest, MalformedLineFailsTheWholeTextAndNamesTheLine) {
  ASSERT_TRUE(loc->ParseDictionary("Keep\tkept\n"));
  struct Case {
    const char* text;
    const char* where;
  };
  // Line numbers start at 1 and include comments, as the third case shows. The fourth collides
  // with a key from the text loaded before the loop.
  const Case cases[] = {
      {"A\ta\nno tab here\nB\tb\n", "line 2"},
      {"A\ta\n\tvalue without key\n", "line 2"},
      {"# c\nA\ta\nA\tagain\n", "line 3"},
      {"Keep\tduplicate of an earlier text\n", "line 1"},
      {"A\tbad \\q escape\n", "line 1"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(loc->ParseDictionary(c.text));
    EXPECT_NE(loc->LastError().find(c.where), std::string::npos) << loc->LastError();
    EXPECT_FALSE(loc->HasRawString("A"));  // nothing of a failed text is added
    EXPECT_EQ(loc->GetRawString("Keep"), "kept");
  }
}

TEST(FormatPlaceholders, RejectsMalformedPlaceholders) {
  for (const char* bad : {"{", "{}", "{a}", "}", "{0", "x}y"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(FormatPlaceholders(bad, {"v"}), std::nullopt);
  }
  // The index may have several digits: {10} picks the eleventh argument, "k", and a placeholder
  // may be repeated.
  EXPECT_EQ(FormatPlaceholders("{0}{0}{10}", {"a", "", "", "", "", "", "", "", "", "", "k"}), "aak");
}

TEST(BaseComponent, FrameRateAndGameSpeedDriveTheClock) {
  engine::Engine engine;
  auto* base = engine.GetScene().CreateObject("Entry")->AddComponent<BaseComponent>();
  auto& clock = engine.GetClock();
  EXPECT_EQ(clock.targetFrameRate, 60);
  EXPECT_FALSE(base->EditorResourceMode());
  EXPECT_EQ(base->EditorLanguage(), Language::Unspecified);
  base->SetFrameRate(30);
  EXPECT_EQ(clock.targetFrameRate, 30);

  // The speed set before the pause has to come back on resume, so a value other than 1 is used.
  base->SetGameSpeed(2);
  base->PauseGame();
  EXPECT_TRUE(base->IsGamePaused());
  engine.Tick(1.0 / 60);
  EXPECT_DOUBLE_EQ(clock.time, 0);  // no game time passes while paused
  base->ResumeGame();
  EXPECT_FLOAT_EQ(base->GameSpeed(), 2);
  engine.Tick(0.1);
  // Only the 0.1 second tick counts, at double speed: 0.1 * 2 = 0.2.
  EXPECT_NEAR(clock.time, 0.2, 1e-9);
  base->ResetNormalGameSpeed();
  EXPECT_TRUE(base->IsNormalGameSpeed());
  EXPECT_DOUBLE_EQ(clock.timeScale, 1);
  base->SetGameSpeed(-1);
  // A negative speed is held at zero, so game time cannot run backwards.
  EXPECT_DOUBLE_EQ(clock.timeScale, 0);
}

}  // namespace
