#include <gtest/gtest.h>

#include <string>

#include "engine/json_fields.h"
#include "engine/json_nesting.h"

using namespace vk::engine;

namespace {

struct Shallow {
  int a = 0;
  static constexpr auto Fields = std::tuple{Field("a", &Shallow::a)};
};

std::string Arrays(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonNesting, CountsBracketsOutsideStringsOnly) {
  struct Case {
    std::string text;
    int limit;
    std::optional<std::size_t> past;
  };
  const Case cases[] = {
      {Arrays(3), 3, std::nullopt},
      {Arrays(4), 3, 3},
      {R"({"a":{"b":[1]}})", 3, std::nullopt},
      {R"({"a":{"b":[[1]]}})", 3, 11},
      {R"(["[[[[", "{{{{"])", 1, std::nullopt},                // brackets inside strings
      {R"(["\"[[[[", "\\", [[1]]])", 2, 18},                    // escaped quotes do not end a string
      {"]]]]" + Arrays(2), 2, std::nullopt},                    // stray closers buy no depth
      {std::string(10, '['), 9, 9},                             // cut text still counts
      {"", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FindJsonNestingPast(c.text, c.limit), c.past);
  }
}

// Deep nesting used to be parsed and then copied or dumped, which recurses once per
// level: a hundred thousand levels ran the stack out.
TEST(JsonNesting, ParsingRefusesDeepTextBeforeBuildingIt) {
  for (int levels : {kMaxJsonNesting + 1, 100000, 1000000}) {
    SCOPED_TRACE(levels);
    nlohmann::json j;
    std::string error;
    EXPECT_FALSE(ParseJsonText(Arrays(levels), j, error));
    EXPECT_EQ(error, "invalid JSON: JSON nested deeper than 64 levels at byte 64");
    Shallow s;
    EXPECT_FALSE(FromJsonText("{\"a\":1,\"b\":" + Arrays(levels) + "}", s, error));
    EXPECT_EQ(s.a, 0);
  }
  nlohmann::json j;
  std::string error;
  EXPECT_TRUE(ParseJsonText(Arrays(kMaxJsonNesting), j, error)) << error;
}

}  // namespace
