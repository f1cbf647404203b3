#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json_fields.h"

using namespace vk::engine;

namespace {

// The underlying type sets the accepted range when reading: 300 does not fit an int8 and is
// refused.
enum class Mode : std::int8_t { Block = 1, Race = 2, Match = 3, Brick = 4 };

// Fields pairs each JSON name with a member pointer, and its order is the output order. It has to
// follow the members, because a static initializer inside a class sees only what is declared above
// it.
struct Inner {
  int count = 0;
  std::string label;
  bool operator==(const Inner&) const = default;
  static constexpr auto Fields = std::tuple{Field("count", &Inner::count), Field("label", &Inner::label)};
};

// Holds one member for each kind of value the mapping handles, nested ones included. A new member
// needs an entry in Fields and a value other than its default in Sample; without the second, the
// round trip would still pass if it were never written.
struct Record {
  bool flag = false;
  std::int8_t small = 0;
  std::uint16_t port = 0;
  int id = 0;
  std::int64_t big = 0;
  std::uint64_t huge = 0;
  float volume = 0;
  double ratio = 0;
  std::string name;
  Mode mode = Mode::Block;
  std::vector<int> skins;
  // std::vector<bool> hands out proxy objects instead of bool references, so it needs a check
  // apart from other vectors.
  std::vector<bool> bits;
  std::vector<std::string> words;
  std::map<std::string, int> levels;
  std::optional<int> bonus;
  std::optional<std::string> nick;
  Inner inner;
  std::vector<Inner> inners;
  std::map<std::string, Inner> byName;
  std::vector<std::vector<int>> grid;
  bool operator==(const Record&) const = default;
  static constexpr auto Fields = std::tuple{
      Field("flag", &Record::flag),     Field("small", &Record::small),   Field("port", &Record::port),
      Field("id", &Record::id),         Field("big", &Record::big),       Field("huge", &Record::huge),
      Field("volume", &Record::volume), Field("ratio", &Record::ratio),   Field("name", &Record::name),
      Field("mode", &Record::mode),     Field("skins", &Record::skins),   Field("bits", &Record::bits),
      Field("words", &Record::words),   Field("levels", &Record::levels), Field("bonus", &Record::bonus),
      Field("nick", &Record::nick),     Field("inner", &Record::inner),   Field("inners", &Record::inners),
      Field("byName", &Record::byName), Field("grid", &Record::grid)};
};

// Values sit at the edges of their types, such as -128 for int8 and 65535 for uint16, or are easy
// to lose: quotes, a newline, non-ASCII text, an empty word and an empty row. Only nick keeps its
// default, to cover an empty optional.
Record Sample() {
  Record r;
  r.flag = true;
  r.small = -128;
  r.port = 65535;
  r.id = -7;
  r.big = std::numeric_limits<std::int64_t>::min();
  r.huge = std::numeric_limits<std::uint64_t>::max();
  r.volume = 0.7f;
  r.ratio = 1.0 / 3.0;
  r.name = "拼音 \"run\"\n";
  r.mode = Mode::Brick;
  r.skins = {3, 1, 2};
  r.bits = {true, false, true};
  r.words = {"ma", "", "lü"};
  r.levels = {{"1", 10}, {"2", 20}};
  r.bonus = 5;
  r.inner = {4, "four"};
  r.inners = {{1, "a"}, {2, "b"}};
  r.byName = {{"x", {9, "nine"}}};
  r.grid = {{1, 2}, {}, {3}};
  return r;
}

TEST(JsonFields, EveryFieldTypeRoundTrips) {
  const Record original = Sample();
  std::string text = ToJsonText(original);
  Record back;
  std::string error;
  ASSERT_TRUE(FromJsonText(text, back, error)) << error;
  EXPECT_EQ(back, original);
  EXPECT_FALSE(back.nick.has_value());
  // And through the ordered document without text in between.
  Record again;
  ASSERT_TRUE(FromJson(ToJson(original), again, error)) << error;
  EXPECT_EQ(again, original);
}

TEST(JsonFields, WritesCompactMembersInDeclarationOrder) {
  Inner inner{3, "x"};
  EXPECT_EQ(ToJsonText(inner), R"({"count":3,"label":"x"})");
  Record r = Sample();
  auto j = ToJson(r);
  std::vector<std::string> names;
  for (auto it = j.begin(); it != j.end(); ++it) names.push_back(it.key());
  std::vector<std::string> declared;
  // The fold visits the tuple from left to right, so declared holds the names in declaration
  // order; a document that sorted its keys would fail the comparison.
  std::apply([&](const auto&... f) { (declared.emplace_back(f.name), ...); }, Record::Fields);
  EXPECT_EQ(names, declared);
  // Values as stored data depends on them: enum as integer, shortest float, null optional.
  EXPECT_EQ(j["mode"], 4);
  // Widened to double, 0.7f would print as 0.699999988079071, so the text must be chosen for float
  // precision.
  EXPECT_EQ(j["volume"].dump(), "0.7");
  EXPECT_TRUE(j["nick"].is_null());
  EXPECT_EQ(j["bits"].dump(), "[true,false,true]");
  EXPECT_EQ(j["byName"].dump(), R"({"x":{"count":9,"label":"nine"}})");
}

TEST(JsonFields, ReadingFillsPresentIgnoresUnknownKeepsAbsent) {
  Record r;
  r.id = 42;
  r.name = "kept";
  r.inner = {1, "kept too"};
  std::string error;
  // Each member here shows one rule: skins is replaced, unknown is skipped, inner is merged into
  // the existing record, and 3.0 is accepted for an integer.
  ASSERT_TRUE(FromJsonText(R"({"skins":[5],"unknown":{"deep":[1,2]},"inner":{"label":"new"},"small":3.0})",
                           r, error))
      << error;
  EXPECT_EQ(r.id, 42);
  EXPECT_EQ(r.name, "kept");
  EXPECT_EQ(r.skins, std::vector<int>{5});
  EXPECT_EQ(r.inner.count, 1);  // absent inside a nested record too
  EXPECT_EQ(r.inner.label, "new");
  EXPECT_EQ(r.small, 3);  // an integral float is an integer
  // null reads as an empty string and an empty optional.
  r.bonus = 1;
  // Unlike an absent member, which keeps its old value, an explicit null clears the string and the
  // optional.
  ASSERT_TRUE(FromJsonText(R"({"name":null,"bonus":null})", r, error)) << error;
  EXPECT_EQ(r.name, "");
  EXPECT_FALSE(r.bonus.has_value());
}

TEST(JsonFields, MismatchesNameTheMemberPathAndChangeNothing) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"({"inner":{"count":"3"}})", "inner.count: expected integer, got string"},
      {R"({"skins":[1,"x"]})", "skins[1]: expected integer, got string"},
      {R"({"inners":[{"count":1},{"label":7}]})", "inners[1].label: expected string, got integer 7"},
      {R"({"byName":{"a":{"count":true}}})", "byName.a.count: expected integer, got boolean"},
      {R"({"grid":[[1],[2,2.5]]})", "grid[1][1]: expected integer, got number 2.5"},
      {R"({"small":128})", "small: expected integer in range, got integer 128"},
      {R"({"port":-1})", "port: expected integer in range, got integer -1"},
      {R"({"id":2147483648})", "id: expected integer in range"},
      {R"({"id":1e300})", "id: expected integer in range"},
      // Past the largest double the parser itself refuses the number.
      {R"({"id":27e675123147298216})", "invalid JSON"},
      {R"({"huge":-1})", "huge: expected integer in range"},
      {R"({"mode":300})", "mode: expected integer in range"},
      {R"({"flag":1})", "flag: expected boolean, got integer 1"},
      {R"({"volume":"0.5"})", "volume: expected number, got string"},
      {R"({"volume":1e39})", "volume: expected number in float range"},
      {R"({"bits":[true,0]})", "bits[1]: expected boolean"},
      {R"({"levels":[]})", "levels: expected object, got array"},
      {R"({"inner":[]})", "inner: expected object, got array"},
      {R"({"bonus":"x"})", "bonus: expected integer, got string"},
      {R"([1,2])", "expected object, got array"},
      {R"({"id":1,)", "invalid JSON at byte"},
      {"", "invalid JSON at byte"},
  };
  for (auto [text, expected] : cases) {
    SCOPED_TRACE(text);
    Record r = Sample();
    std::string error;
    // A good member before the bad one must not leak into the record either.
    std::string withGoodFirst = std::string(text);
    EXPECT_FALSE(FromJsonText(text, r, error));
    EXPECT_NE(error.find(expected), std::string::npos) << error;
    EXPECT_EQ(r, Sample());
    if (withGoodFirst.size() > 1 && withGoodFirst.front() == '{' && withGoodFirst.back() == '}') {
      withGoodFirst.insert(1, R"("name":"changed",)");
      EXPECT_FALSE(FromJsonText(withGoodFirst, r, error));
      EXPECT_EQ(r.name, Sample().name);
    }
  }
}

struct Limits {
  std::int64_t lo = 0;
  std::uint64_t hi = 0;
  int i = 0;
  static constexpr auto Fields =
      std::tuple{Field("lo", &Limits::lo), Field("hi", &Limits::hi), Field("i", &Limits::i)};
};

TEST(JsonFields, IntegerLimitsAreExact) {
  Limits l;
  std::string error;
  // A double has 53 bits of precision and cannot hold 18446744073709551615 exactly, so integers
  // must not pass through floating point on the way in.
  ASSERT_TRUE(FromJsonText(R"({"lo":-9223372036854775808,"hi":18446744073709551615,"i":-2147483648})", l,
                           error))
      << error;
  EXPECT_EQ(l.lo, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(l.hi, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(l.i, std::numeric_limits<int>::min());
  // 2^63 as a float is one past the largest int64 and must not wrap.
  EXPECT_FALSE(FromJsonText(R"({"lo":9223372036854775808.0})", l, error));
  // -2^31 is the smallest int and exact as a float, so it is accepted, while +2^31 below is one
  // past the largest and refused.
  EXPECT_TRUE(FromJsonText(R"({"i":-2147483648.0})", l, error)) << error;
  EXPECT_FALSE(FromJsonText(R"({"i":2147483648.0})", l, error));
}

}  // namespace
