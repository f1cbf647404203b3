#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/preference_store.h"
#include "harness/game_harness.h"
#include "harness/package_manifest_rewrite.h"

using Vaskel::test::TempDir;
namespace fs = std::filesystem;

namespace {

const std::string kGame = std::string(PINYINRUN_BINARY_DIR) + "/app/pinyinrun";
const std::string kTableCompiler = std::string(PINYINRUN_BINARY_DIR) + "/tools/table_compiler/table_compiler";
const fs::path kTables = "Assets/GameMain/GMResources/DataTables";
// Values the shipped tables do not use, so a profile showing them was made from the
// tables of this package and not from a built-in fallback.
constexpr int kStartDiamonds = 37;
constexpr int kFreeHero = 3;  // made free in the copy; hero 1 stays the default

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Rewrites the authored table `name` with `edit` and compiles it into `package`.
void RecompileTable(const fs::path& package, const std::string& name, const fs::path& scratch,
                    const std::function<std::string(std::string)>& edit) {
  const std::string source = ReadFile(fs::path(PINYINRUN_SOURCE_DIR) / "assets/package" / kTables / "Txt" / (name + ".txt"));
  ASSERT_FALSE(source.empty()) << name;
  const std::string edited = edit(source);
  // ReplaceOnce returns the text unchanged when its pattern is absent, so a table whose rows have
  // been reworded is caught here instead of leaving the copy with its shipped values.
  ASSERT_NE(edited, source) << "the edit of " << name << " changed nothing";
  const fs::path txt = scratch / (name + ".txt");
  std::ofstream(txt, std::ios::binary) << edited;
  const std::string cmd = "'" + kTableCompiler + "' '" + txt.string() + "' '" +
                          (package / kTables / "Bytes" / (name + ".bytes")).string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A copy of the package whose init table starts a player with kStartDiamonds and whose
// hero table has one more free hero than the default one.
class ProfileRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    package_ = scratch_.Path() / "package";
    data_ = scratch_.Path() / "data";
    fs::copy(PINYINRUN_PACKAGE_DIR, package_, fs::copy_options::recursive);
    RecompileTable(package_, "InitInfo", scratch_.Path(), [](std::string t) {
      return ReplaceOnce(t, "\tDiamond\t0", "\tDiamond\t" + std::to_string(kStartDiamonds));
    });
    RecompileTable(package_, "HeroInfo", scratch_.Path(), [](std::string t) {
      // Hero 3 becomes a free hero: type 1, nothing to pay.
      return ReplaceOnce(t, "Hero_03\tHero_03\t2\t小刚\t400", "Hero_03\tHero_03\t1\t小刚\t0");
    });
    ASSERT_TRUE(vk::test::RewritePackageManifest(package_));
  }

  // The program path comes first because Start passes the list on as argv; RunToEnd quotes the
  // same list for the shell.
  std::vector<std::string> Args(long long frames) const {
    return {kGame, "--headless", "--frames", std::to_string(frames), "--package", package_.string(), "--data-dir",
            data_.string()};
  }

  int RunToEnd(long long frames) const {
    std::string cmd;
    for (const auto& a : Args(frames)) cmd += "'" + a + "' ";
    int status = std::system((cmd + ">/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t Start(long long frames) const {
    // Built before the fork and alive until execv, since the argv pointers refer to these strings.
    const auto args = Args(frames);
    pid_t pid = fork();
    if (pid == 0) {
      int devNull = open("/dev/null", O_WRONLY);
      dup2(devNull, 1);
      dup2(devNull, 2);
      std::vector<char*> argv;
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      // execv finds the end of the list by this null pointer.
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only if execv fails. _exit ends the child at once, without running the exit
      // handlers or flushing the stdio buffers it inherited from the test process.
      _exit(127);
    }
    return pid;
  }

  // Every entry of the store, read as the next run would.
  struct Stored {
    nlohmann::json profile, heroes, dictionary;
  };
  Stored ReadStore() const {
    vk::engine::PreferenceStore store((data_ / "settings.json").string());
    auto report = store.Load();
    EXPECT_TRUE(report.ok && !report.damaged) << report.message;
    auto parse = [&](const char* key) {
      // A missing key yields an empty string, which does not parse, so absent and damaged entries
      // both come back discarded and fail the check below.
      auto j = nlohmann::json::parse(store.GetString(key, ""), nullptr, false);
      EXPECT_FALSE(j.is_discarded()) << key << " is missing or unreadable";
      return j;
    };
    return {parse("UsetData"), parse("HeroAndTrackData"), parse("GMDictionaryData")};
  }

  static std::map<int, int> Owned(const nlohmann::json& heroes) {
    std::map<int, int> open;
    // A hero lacking mOpen maps to -1, which matches neither owned (1) nor closed (0).
    for (const auto& h : heroes.value("mList", nlohmann::json::array())) open[h.value("mId", -1)] = h.value("mOpen", -1);
    return open;
  }

  static std::string TdUserId(const nlohmann::json& dictionary) {
    for (const auto& e : dictionary.value("mList", nlohmann::json::array()))
      if (e.value("mKey", "") == "TD_UserID") return e.value("mValue", "");
    return "";
  }

  static void ExpectNewProfile(const nlohmann::json& p) {
    // The fallbacks here and below differ from the expected values, so a field missing from the
    // profile fails its check.
    EXPECT_EQ(p.value("mName", ""), "Player");
    EXPECT_EQ(p.value("mPlayerLevel", -1), 0);
    EXPECT_EQ(p.value("mExp", -1), 0);
    EXPECT_EQ(p.value("currentLevel", -1), 1);
    EXPECT_EQ(p.value("mGrowStage", -1), 1);
    for (const char* growth : {"mNurseLevel", "mFeedingLevel", "mIntelligenceLevel", "mEnergyLevel", "mMoralityLevel"})
      EXPECT_EQ(p.value(growth, -1), 1) << growth;
    EXPECT_EQ(p.value("mDiamond", -1), kStartDiamonds);
    EXPECT_EQ(p.value("mGold", -1), 0);
    EXPECT_TRUE(p.value("mGameMusic", false) && p.value("mGameSoundEffect", false) &&
                p.value("mGameShakeEffect", false) && p.value("mGameShake", false));
  }

  // The profile fields no start-up step may touch once the profile exists.
  static nlohmann::json Lasting(const nlohmann::json& p) {
    nlohmann::json kept = p;
    // The home procedure puts a hero in use when the stored one is none.
    kept.erase("mCurHeroId");
    kept.erase("mOriginHeroId");
    return kept;
  }

  TempDir scratch_;
  fs::path package_, data_;
};

TEST_F(ProfileRuns, AProfileMadeDurableSurvivesAKillAndTheNextRunKeepsIt) {
  // So many frames that the game should still be running when the kill arrives.
  const pid_t pid = Start(100000000);
  ASSERT_GT(pid, 0);
  // The frame that creates the profile ends with the store on the disk; wait for that
  // file (bounded: a game that never gets there fails instead of hanging).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool durable = false;
  while (!durable && std::chrono::steady_clock::now() < deadline) {
    // ReadFile gives an empty string while the file does not exist, so polling may start before
    // the game has created it.
    durable = ReadFile(data_ / "settings.json").find("\"UsetData\"") != std::string::npos;
    if (!durable) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The kill comes before durable is asserted, so that a timeout does not leave the game running.
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // A process that had already ended stays unreaped until waitpid, so kill would succeed on it
  // too; the wait status is what tells the two cases apart.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended on its own first";
  ASSERT_TRUE(durable) << "no profile reached the store within the time allowed";

  const Stored killed = ReadStore();
  ExpectNewProfile(killed.profile);
  const auto firstHeroes = Owned(killed.heroes);
  EXPECT_EQ(firstHeroes.at(1), 1) << "the default hero is owned";
  EXPECT_EQ(firstHeroes.at(kFreeHero), 0) << "free heroes open at the next start, not at the first";
  for (auto [id, open] : firstHeroes) {
    if (id != 1) {
      EXPECT_EQ(open, 0) << "hero " << id;
    }
  }
  const std::string userId = TdUserId(killed.dictionary);
  // rfind with position 0 matches only at the start, which makes this a prefix test.
  EXPECT_EQ(userId.rfind("User_", 0), 0u) << killed.dictionary.dump();

  ASSERT_EQ(RunToEnd(300), 0);
  const Stored after = ReadStore();
  EXPECT_EQ(Lasting(after.profile), Lasting(killed.profile));
  EXPECT_EQ(after.profile.value("mCurHeroId", -1), 1);
  auto secondHeroes = Owned(after.heroes);
  EXPECT_EQ(secondHeroes.at(kFreeHero), 1) << "the second start owns the free heroes";
  // Setting the one expected change back lets the whole maps be compared, which also catches
  // heroes added or lost.
  secondHeroes[kFreeHero] = 0;
  EXPECT_EQ(secondHeroes, firstHeroes) << "nothing else changed owner";
  EXPECT_EQ(TdUserId(after.dictionary), userId);
}

TEST_F(ProfileRuns, ASecondFinishedRunLoadsTheFirstRunsProfileUnchanged) {
  ASSERT_EQ(RunToEnd(300), 0);
  const Stored first = ReadStore();
  ExpectNewProfile(first.profile);
  EXPECT_EQ(first.profile.value("mCurHeroId", -1), 1) << "the home procedure gave the new player the default hero";
  EXPECT_EQ(Owned(first.heroes).at(kFreeHero), 0);

  ASSERT_EQ(RunToEnd(300), 0);
  const Stored second = ReadStore();
  // The whole profile is compared here, hero in use included, because the first run already got
  // past the home procedure that sets it; the killed run may not have.
  EXPECT_EQ(second.profile, first.profile);
  auto heroes = Owned(second.heroes);
  EXPECT_EQ(heroes.at(1), 1);
  EXPECT_EQ(heroes.at(kFreeHero), 1);
  EXPECT_EQ(TdUserId(second.dictionary), TdUserId(first.dictionary));
}

}  // namespace
