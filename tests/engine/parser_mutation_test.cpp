/*
 * Feeds thousands of randomly damaged texts to the store reader, the JSON record reader and the
 * object template reader, and expects bad input to come back as a reported problem, not a crash.
 * One helper makes the damage from a valid text and a generator with a fixed seed, so a failing
 * pass repeats in the same build. The tests don't predict which texts stay valid. They check rules
 * that hold either way, such as a filled error text after a failure and an unchanged object count
 * after a failed build.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/component_factory.h"
#include "engine/engine.h"
#include "engine/json_fields.h"
#include "engine/log.h"
#include "engine/object_template.h"
#include "engine/preference_store.h"

using namespace vk::engine;
namespace fs = std::filesystem;

namespace {

// Deterministic damage of a valid input: cut it short, flip bits, drop or repeat a
// byte, or splice in a structural character.
std::string Mutate(const std::string& valid, std::mt19937& rng) {
  std::string s = valid;
  // The distribution includes both ends, hence n - 1. n must be at least 1, because 0 would wrap
  // to the largest size and give an index far outside the string.
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  const int rounds = 1 + static_cast<int>(pick(3));
  // Cutting or erasing can empty the string, and the next pick would then be called with 0, so the
  // loop stops there.
  for (int r = 0; r < rounds && !s.empty(); ++r) {
    switch (pick(5)) {
      case 0: s.resize(pick(s.size())); break;
      // Flips one of the eight bits, which can turn a digit into another digit or break a
      // multi-byte UTF-8 character.
      case 1: s[pick(s.size())] ^= static_cast<char>(1u << pick(8)); break;
      case 2: s.erase(pick(s.size()), 1); break;
      case 3: { std::size_t at = pick(s.size()); s.insert(at, 1, s[at]); } break;
      // The literal holds eleven characters, so pick(11) gives 0 to 10 and cannot reach its
      // terminating zero.
      default: s.insert(pick(s.size()), 1, "{}[]\",:0-e."[pick(11)]); break;
    }
  }
  return s;
}

struct Nested {
  int count = 0;
  std::vector<std::string> names;
  static constexpr auto Fields = std::tuple{Field("count", &Nested::count), Field("names", &Nested::names)};
};
// Mixes plain numbers, text, a map of nested records and an optional 64-bit value, so that damage
// can land in differently shaped parts of one record.
struct Profile {
  int level = 0;
  float volume = 0;
  std::string nick;
  std::map<std::string, Nested> table;
  std::optional<std::int64_t> stamp;
  static constexpr auto Fields = std::tuple{Field("level", &Profile::level), Field("volume", &Profile::volume),
                                            Field("nick", &Profile::nick), Field("table", &Profile::table),
                                            Field("stamp", &Profile::stamp)};
};

class ParserMutationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store logs every damaged load; thousands of them would bury real output.
    Log::SetMinimumStderrLevel(LogLevel::Error);
  }
  // The level is set through a static call, so without this it would stay raised for tests that
  // run after this fixture.
  void TearDown() override { Log::SetMinimumStderrLevel(LogLevel::Info); }
};

TEST_F(ParserMutationTest, StoreFilesNeverCrashTheReader) {
  PreferenceStore source("unused");
  source.SetBool("Setting.MusicMuted", true);
  source.SetFloat("Setting.MusicVolume", 0.25f);
  source.SetInt("GameModeLevel1", 12);
  source.SetString("UsetData", R"({"mLevel":3,"mNick":"小明"})");
  const std::string valid = source.ToText();
  // The undamaged text has to parse without problems, otherwise the results for damaged copies
  // would say nothing about the damage.
  ASSERT_EQ(ParseStoreText(valid).problems, 0);

  std::mt19937 rng(20240601);
  for (int i = 0; i < 3000; ++i) {
    std::string text = Mutate(valid, rng);
    auto parsed = ParseStoreText(text);
    if (parsed.problems > 0) {
      EXPECT_FALSE(parsed.firstProblem.empty()) << text;
    }
    // The source holds four keys, and a few one-byte edits must not make the reader report a
    // fifth.
    EXPECT_LE(parsed.values.size(), 4u) << text;
  }

  // A slice of them through real files, where a damaged one must be moved aside whole.
  fs::path dir = fs::temp_directory_path() / ("pinyinrun-mutate-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "prefs.json").string();
  for (int i = 0; i < 200; ++i) {
    std::string text = Mutate(valid, rng);
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << text; }
    PreferenceStore store(path);
    auto report = store.Load();
    // Damage is not a failed load: ok stays true, and the damaged flag tells the two outcomes
    // apart.
    EXPECT_TRUE(report.ok) << report.message;
    if (report.damaged) {
      EXPECT_FALSE(report.message.empty());
      // Asserted, not just expected, because file_size throws when the path does not exist.
      ASSERT_TRUE(fs::exists(report.damagedCopyPath)) << report.message;
      EXPECT_EQ(fs::file_size(report.damagedCopyPath), text.size());
    }
    EXPECT_TRUE(store.Save());
  }
  fs::remove_all(dir);
}

TEST_F(ParserMutationTest, RecordsAndTemplatesNeverCrashTheirReaders) {
  Profile p;
  p.level = 7;
  p.volume = 0.5f;
  p.nick = "lü";
  p.table = {{"a", {2, {"x", "y"}}}};
  p.stamp = 1700000000000;
  const std::string validRecord = ToJsonText(p);

  ComponentFactory::Register("MutationProbe", [](SceneObject& o, const nlohmann::json& props,
                                                 std::string& error) -> Component* {
    struct Dummy : Component {};
    // Lets a template that still parses fail while it is being built. If a flipped bit changes the
    // key "ok", for instance, the JSON remains valid but this creator refuses the component.
    if (!props.contains("ok")) {
      error = "needs ok";
      return nullptr;
    }
    return o.AddComponent<Dummy>();
  });
  const std::string validTemplate = R"({"name":"Root","layer":"UI","position":[1,2,3],"components":[
      {"type":"MutationProbe","ok":1}],"children":[{"name":"Kid","scale":[1,1,1],"active":false,
      "children":[{"name":"Leaf","rotation":[0,45,0],"components":[{"type":"MutationProbe","ok":2}]}]}]})";

  Engine engine;
  auto& scene = engine.GetScene();
  std::mt19937 rng(77);
  int builtTemplates = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string text = Mutate(validRecord, rng);
    Profile out;
    std::string error;
    if (!FromJsonText(text, out, error)) {
      EXPECT_FALSE(error.empty()) << text;
    }

    text = Mutate(validTemplate, rng);
    // A message left by the record reader above would satisfy the check below even if the template
    // parser wrote none.
    error.clear();
    auto tpl = ParseObjectTemplate(text, "Mutated.json", error);
    if (!tpl) {
      EXPECT_FALSE(error.empty()) << text;
      continue;
    }
    const int before = scene.ObjectCount();
    SceneObject* root = InstantiateTemplate(scene, *tpl, nullptr, error);
    if (!root) {
      EXPECT_FALSE(error.empty()) << text;
      // A failed build must leave nothing of a partly built tree in the scene.
      EXPECT_EQ(scene.ObjectCount(), before) << text;
      continue;
    }
    ++builtTemplates;
    // Removed at once so that built trees don't pile up in the scene over 3000 passes.
    scene.DestroyImmediate(root);
  }
  // Some mutations (a flipped digit, say) stay valid; make sure that path ran too.
  EXPECT_GT(builtTemplates, 0);
}

}  // namespace
