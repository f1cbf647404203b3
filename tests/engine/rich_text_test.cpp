#include "engine/rich_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vk::engine {
namespace {

const Color kRed = Color::FromHex("FF0000");
const Color kGold = Color::FromHex("FBCD42");

TEST(RichText, TagsBecomeRunsAndNeverShow) {
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  const Case cases[] = {
      {"钻石不足！", {{"钻石不足！", {}, {}}}},
      {"<color=#FF0000>钻石不足！</color>", {{"钻石不足！", kRed, {}}}},
      {"还差<color=#FF0000>20</color>钻石", {{"还差", {}, {}}, {"20", kRed, {}}, {"钻石", {}, {}}}},
      // Nested: the inner size adds to the outer colour, and the colour comes back after.
      {"<color=#FBCD42>已<size=60>全部</size>解锁</color>",
       {{"已", kGold, {}}, {"全部", kGold, 60}, {"解锁", kGold, {}}}},
      {"<color=#FF000080>半</color>", {{"半", Color::FromHex("FF000080"), {}}}},
      {"<color='#FF0000'>引号</color>", {{"引号", kRed, {}}}},
      // Bold and italic only group; the text stays one plain run.
      {"<b>好</b><i>的</i>", {{"好的", {}, {}}}},
      // Left open: runs to the end.
      {"<color=#FF0000>没有关上", {{"没有关上", kRed, {}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseRichText(c.text), c.runs);
  }
}

// What is not markup is text: nothing a level or a table says is lost.
TEST(RichText, AnythingElseIsShownAsWritten) {
  for (const char* text : {"a < b", "1<2>3", "<color=red>红</color>", "<color=#GG0000>x</color>",
                           "<size=0>x</size>", "<size=abc>x</size>", "</color>多余", "<color=#FF0000>x</size>",
                           "<", "<<>>", "<unknown>"}) {
    SCOPED_TRACE(text);
    const auto runs = ParseRichText(text);
    std::string shown;
    for (const auto& r : runs) shown += r.text;
    // A tag that did not read is kept whole; only tags that did read are dropped.
    EXPECT_NE(shown.find(std::string(text).substr(0, 1)), std::string::npos);
    EXPECT_EQ(PlainText(text), shown);
  }
  EXPECT_EQ(PlainText("<color=red>红</color>"), "<color=red>红</color>");
  EXPECT_EQ(PlainText("</color>多余"), "</color>多余");
  EXPECT_EQ(PlainText("<color=#FF0000>x</size>"), "x</size>");
  EXPECT_FALSE(HasStyledRuns(ParseRichText("a < b")));
  EXPECT_TRUE(HasStyledRuns(ParseRichText("<size=40>a</size>")));
}

}  // namespace
}  // namespace vk::engine
