/*
 * Checks the string helpers: packing text with gzip and Base64, matching and removing punctuation,
 * splitting text into typed arrays, and searching by code point. Packing is tested as a round trip
 * and also against fixed data, because a matching mistake in both directions would cancel out in a
 * round trip. Bad input gives an empty optional or false, and the tests look for a telling
 * fragment in the error text.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "util/string_ext.h"
#include "util/string_utils.h"

using namespace Vaskel;

namespace {

TEST(StringUtils, CompressRoundTripsAndWritesTheFixedHeader) {
  const std::string texts[] = {"", "a", "春眠不觉晓，处处闻啼鸟。", std::string(5000, 'x') + "床前明月光"};
  for (const auto& text : texts) {
    SCOPED_TRACE(text.substr(0, 20));
    std::string packed = StringUtils::CompressString(text);
    // Standard alphabet with padding: the length is always a multiple of four.
    EXPECT_EQ(packed.size() % 4, 0u);
    auto bytes = StringUtils::Base64Decode(packed);
    ASSERT_TRUE(bytes.has_value());
    // Gzip needs at least a 10-byte header and an 8-byte trailer, so even the empty text must
    // reach 18.
    ASSERT_GE(bytes->size(), 18u);
    // The explicit length takes all ten header bytes, even if one of them is zero.
    EXPECT_EQ(bytes->substr(0, 10), std::string(reinterpret_cast<const char*>(StringUtils::GzipHeader), 10));
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[4]), 0x19);
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[7]), 0x20);
    auto back = StringUtils::DecompressString(packed);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, text);
  }
}

TEST(StringUtils, DecompressReadsAnyGzipAndRejectsDamage) {
  // "hi" as gzip with a zero header (written by another encoder).
  const std::string foreign = "H4sIAAAAAAAAA8vIBACsKpPYAgAAAA==";
  auto text = StringUtils::DecompressString(foreign);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, "hi");

  std::string good = StringUtils::CompressString("你好，世界");
  // Eight Base64 characters carry at most six bytes, so the cut falls within the 8-byte gzip
  // trailer. The length stays a multiple of four, so the Base64 step passes and the error must
  // come from gzip.
  std::string truncated = good.substr(0, good.size() - 8);
  struct Case {
    std::string input;
    std::string expected;
  } cases[] = {
      {"not base64!", "Base64"},
      {"abc", "Base64"},
      {StringUtils::Base64Encode("plain text, no gzip here"), "not a gzip"},
      {truncated, "gzip"},
  };
  // The inputs fail at successive stages: bad Base64 characters or length, valid Base64 without a
  // gzip header, and a gzip stream that ends too early.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::string error;
    EXPECT_FALSE(StringUtils::DecompressString(c.input, &error).has_value());
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(StringUtils, Base64MatchesTheStandardVectors) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, coded] : vectors) {
    EXPECT_EQ(StringUtils::Base64Encode(plain), coded);
    EXPECT_EQ(StringUtils::Base64Decode(coded), plain);
  }
  // Padding may not be followed by data, and a single character before the padding holds six bits,
  // too few for a byte.
  EXPECT_FALSE(StringUtils::Base64Decode("Zg=a").has_value());
  EXPECT_FALSE(StringUtils::Base64Decode("Z===").has_value());
}

TEST(StringUtils, PunctuationMatchesExactlyTheEightMarksOnCodePoints) {
  const auto p = StringUtils::PunctuationPattern;
  for (const char* mark : {"，", "。", "？", "！", ",", ".", "?", "!"}) {
    SCOPED_TRACE(mark);
    EXPECT_TRUE(StringUtils::IsPunctuation(mark, p));
  }
  // A backslash is not one of the marks; nor are other punctuation or letters. The
  // Chinese characters share lead or trail bytes with the full-width marks (，is
  // EF BC 8C), which a byte-wise class would wrongly match.
  for (const char* other : {"\\", "a", "、", ";", "：", "中", "我", "ｍ", ""}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(StringUtils::IsPunctuation(other, p));
  }
  // One mark anywhere in the text is enough; the pattern does not have to cover the whole string.
  EXPECT_TRUE(StringUtils::IsPunctuation("春眠不觉晓，处处", p));
  EXPECT_FALSE(StringUtils::IsPunctuation("春眠不觉晓处处闻啼鸟", p));
}

TEST(StringUtils, RemovePunctuationKeepsTheFirstCharacter) {
  const auto p = StringUtils::PunctuationPattern;
  // The first character stays even if it is a mark, so "，我。" loses just its last one and "!" stays
  // whole.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"，我。", "，我"},
      {"床前明月光，疑是地上霜。", "床前明月光疑是地上霜"},
      {"Hi, there!", "Hi there"},
      {"!", "!"},
      {"", ""},
      {"无标点", "无标点"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(StringUtils::RemovePunctuation(c.in, p), c.out);
  }
}

TEST(StringUtils, BadPatternIsReportedAndMatchesNothing) {
  std::string error;
  // A broken pattern gives false and does not throw, so without the error argument it looks the
  // same as text without a mark.
  EXPECT_FALSE(StringUtils::IsPunctuation("a", "[unclosed", &error));
  EXPECT_NE(error.find("[unclosed"), std::string::npos);
}

TEST(StringUtils, GetArrayConvertsEveryPartInvariantly) {
  // A machine whose locale writes "0,5" must still read "0.5".
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied because a later setlocale call may overwrite the returned string.
  std::string saved = old ? old : "C";
  // If this locale is not installed, the call changes nothing and the test runs under the old one.
  std::setlocale(LC_ALL, "de_DE.UTF-8");

  auto floats = StringUtils::GetArray<float>("0.25|1.5", '|');
  ASSERT_TRUE(floats.has_value());
  EXPECT_EQ(*floats, (std::vector<float>{0.25f, 1.5f}));
  // Signs and surrounding spaces are accepted: "+2" gives 2 and " 10 " gives 10.
  auto ints = StringUtils::GetArray<int>("3,-7,+2, 10 ", ',');
  ASSERT_TRUE(ints.has_value());
  EXPECT_EQ(*ints, (std::vector<int>{3, -7, 2, 10}));
  // For strings an empty part is a value of its own, while for int the same gap is an error, as
  // shown below.
  auto strings = StringUtils::GetArray<std::string>("a||b", '|');
  ASSERT_TRUE(strings.has_value());
  EXPECT_EQ(*strings, (std::vector<std::string>{"a", "", "b"}));
  auto bools = StringUtils::GetArray<bool>("True|false", '|');
  ASSERT_TRUE(bools.has_value());
  EXPECT_EQ(*bools, (std::vector<bool>{true, false}));

  std::string error;
  // Empty text gives no array but is not an error, so a caller can tell it from a bad part by the
  // empty message.
  EXPECT_FALSE(StringUtils::GetArray<int>("", '|', &error).has_value());
  EXPECT_TRUE(error.empty());

  // Parts are counted from 0, so the "x" in "1|x|3" is part 1. The last text has the form of an
  // integer but does not fit into an int.
  struct Bad {
    const char* text;
    const char* part;
  } bad[] = {{"1|x|3", "part 1 \"x\""}, {"1||3", "part 1 \"\""}, {"2.5", "part 0 \"2.5\""},
             {"99999999999", "part 0"}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b.text);
    std::string err;
    EXPECT_FALSE(StringUtils::GetArray<int>(b.text, '|', &err).has_value());
    EXPECT_NE(err.find(b.part), std::string::npos) << err;
  }
  // The comma of a German locale is no decimal point here.
  EXPECT_FALSE(StringUtils::GetArray<double>("0,5", '|', &error).has_value());
  EXPECT_NE(error.find("\"0,5\""), std::string::npos) << error;
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(StringExt, IndicesAndWhitespaceCountCodePoints) {
  // Positions count code points: in UTF-8 bytes the three matches would be at 0, 4 and 8.
  EXPECT_EQ(StringExt::AllIndexOf("春a春b春", U'春'), (std::vector<int>{0, 2, 4}));
  EXPECT_TRUE(StringExt::AllIndexOf("abc", U'z').empty());
  EXPECT_EQ(StringExt::RemoveWhitespace(" 床 前\t明\u3000月\n光 "), "床前明月光");
  // The cast selects the pointer overload; a bare nullptr would not say which one is meant.
  EXPECT_TRUE(StringExt::IsNullOrEmpty(static_cast<const std::string*>(nullptr)));
  EXPECT_TRUE(StringExt::IsNullOrEmpty(""));
  EXPECT_FALSE(StringExt::IsNullOrEmpty("x"));
}

}  // namespace
