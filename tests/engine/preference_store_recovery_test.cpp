// One bad byte in the store file costs the entry it falls in, never the entries after.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/preference_store.h"

using namespace vk::engine;
namespace fs = std::filesystem;

namespace {

// A store as a player of some weeks has it: levels, coins, the profile as JSON text,
// settings, flags of the guide.
PreferenceStore PlayedStore() {
  PreferenceStore store("unused");
  for (int mode = 1; mode <= 4; ++mode) store.SetInt("GameModeLevel" + std::to_string(mode), mode + 4);
  store.SetString("UsetData", R"({"mDiamond":470,"mPlayerLevel":5,"mGameMusic":false,"mNick":"小明 \"跑\""})");
  store.SetString("WordLists", R"({"mLists":[{"mName":"一年级","mWords":["苹果,ping|guo","大"]}]})");
  store.SetInt("GameWinTimes", 31);
  store.SetInt("GameFailTimes", 12);
  store.SetFloat("Setting.MusicVolume", 0.25f);
  store.SetFloat("Setting.SoundVolume", 1.0f);
  store.SetBool("Setting.MusicMuted", false);
  store.SetBool("Setting.VoiceMuted", true);
  for (const char* guide : {"Guide.Race", "Guide.Pursuit", "Guide.HitBrick", "Guide.Stack", "Guide.Shop"})
    store.SetBool(guide, true);
  store.SetString("LastCheckIn", "2026-12-30");
  store.SetInt("PlayedSeconds", 86400);
  return store;
}

struct EntrySpan {
  std::string key;
  std::size_t begin;  // the key's opening quote
  std::size_t end;    // one past the value's closing brace
};

// Where each entry lies in the text the store writes (one entry per "\n\t\"" line).
std::vector<EntrySpan> Spans(const std::string& text, const std::vector<std::string>& keys) {
  std::vector<EntrySpan> spans;
  for (const auto& key : keys) {
    const std::size_t begin = text.find("\n\t\"" + key + "\"") + 2;
    spans.push_back({key, begin, text.find("\n\t}", begin) + 3});
  }
  return spans;
}

TEST(PreferenceStoreRecovery, EveryChangedByteCostsAtMostTheEntryItTouches) {
  const PreferenceStore source = PlayedStore();
  const std::string text = source.ToText();
  const auto keys = source.Keys();
  const auto spans = Spans(text, keys);
  ASSERT_EQ(ParseStoreText(text).problems, 0);
  int damagedCases = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Entries the byte may cost: the one it is in, or, between two, either neighbour.
    std::set<std::string> mayLose;
    bool inKey = false;
    for (std::size_t k = 0; k < spans.size(); ++k) {
      const bool inside = i >= spans[k].begin && i < spans[k].end;
      const bool before = i < spans[k].begin && (k == 0 || i >= spans[k - 1].end);
      const bool after = i >= spans[k].end && (k + 1 == spans.size() || i < spans[k + 1].begin);
      if (inside || before || after) mayLose.insert(spans[k].key);
      inKey = inKey || (i >= spans[k].begin && i < spans[k].begin + spans[k].key.size() + 2);
    }
    for (char replacement : {'>', '"', '{', '}', '[', ',', ':', '\\', 'x'}) {
      if (text[i] == replacement) continue;
      std::string changed = text;
      changed[i] = replacement;
      auto parsed = ParseStoreText(changed);
      SCOPED_TRACE("byte " + std::to_string(i) + " made '" + std::string(1, replacement) + "'");
      if (parsed.problems > 0) {
        ++damagedCases;
        EXPECT_FALSE(parsed.firstProblem.empty());
      }
      for (const auto& key : keys) {
        if (mayLose.count(key)) continue;
        SCOPED_TRACE(key);
        auto it = parsed.values.find(key);
        ASSERT_NE(it, parsed.values.end());
        // The value as stored, of the type stored (a default of another value shows a miss).
        std::visit([&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, bool>) EXPECT_EQ(v, source.GetBool(key, !v));
          else if constexpr (std::is_same_v<V, int>) EXPECT_EQ(v, source.GetInt(key, v + 1));
          else if constexpr (std::is_same_v<V, float>) EXPECT_EQ(v, source.GetFloat(key, v + 1));
          else EXPECT_EQ(v, source.GetString(key, v + "?"));
        }, it->second);
      }
      // A changed key is a new key; any other change invents none.
      if (!inKey) {
        for (const auto& [key, value] : parsed.values) EXPECT_TRUE(source.HasKey(key)) << "invented entry " << key;
      }
    }
  }
  EXPECT_GT(damagedCases, 1000) << "the changes must reach the reader's damage paths";
}

TEST(PreferenceStoreRecovery, ADamagedFileKeepsTheRestAndNamesWhatWasLost) {
  Log::SetMinimumStderrLevel(LogLevel::Error);
  const fs::path dir = fs::temp_directory_path() / ("pinyinrun-recovery-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "settings.json").string();
  const PreferenceStore source = PlayedStore();
  std::string text = source.ToText();
  // The flip that used to cost everything after it: the ':' after a level's key.
  const std::size_t colon = text.find("\"GameModeLevel1\":") + 16;
  text[colon] = '>';
  { std::ofstream(path, std::ios::binary) << text; }
  std::vector<std::string> warnings;
  int sink = Log::AddSink([&](LogLevel level, std::string_view m) {
    if (level >= LogLevel::Warning) warnings.emplace_back(m);
  });
  PreferenceStore store(path);
  auto report = store.Load();
  Log::RemoveSink(sink);
  EXPECT_TRUE(report.damaged);
  auto expected = source.Keys();
  std::erase(expected, "GameModeLevel1");
  EXPECT_EQ(store.Keys(), expected);
  EXPECT_EQ(store.GetInt("GameModeLevel4", 0), 8);
  EXPECT_EQ(store.GetString("UsetData", ""), source.GetString("UsetData", ""));
  ASSERT_EQ(warnings.size(), 1u) << "said once";
  EXPECT_NE(warnings[0].find("entry \"GameModeLevel1\""), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find(report.damagedCopyPath), std::string::npos);
  std::ifstream kept(report.damagedCopyPath, std::ios::binary);
  std::ostringstream keptText;
  keptText << kept.rdbuf();
  EXPECT_EQ(keptText.str(), text) << "the damaged file is kept as it was";
  Log::SetMinimumStderrLevel(LogLevel::Info);
  fs::remove_all(dir);
}

}  // namespace
