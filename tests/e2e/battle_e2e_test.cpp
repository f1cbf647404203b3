#include <gtest/gtest.h>

#include <malloc.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "battle/level_entity.h"
#include "battle/map_entity.h"
#include "engine/random.h"
#include "entity/entity_extension.h"
#include "framework/entity.h"
#include "engine/preference_store.h"
#include "harness/game_harness.h"
#include "harness/run_game.h"
#include "startup/game_entry.h"
#include "audio/speech_service.h"

#ifdef __SANITIZE_ADDRESS__
// The address sanitizer's runtime keeps its own heap; its header is not always installed.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace Vaskel {
namespace {

namespace fs = std::filesystem;
using test::RunResult;
using test::TempDir;

constexpr int kFramesPerSecond = 60;

// Bytes the game holds on the heap now.
size_t HeapInUse() {
#ifdef __SANITIZE_ADDRESS__
  return __sanitizer_get_current_allocated_bytes();
#else
  const auto info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}
constexpr int kFourLettersASecond = kFramesPerSecond / 4;

// The letters a child types for a level: the spelling without word bars or marks.
std::vector<std::string> LevelLetters(const std::string& table, int id) {
  std::ifstream in(std::string(PINYINRUN_SOURCE_DIR) + "/assets/package/Assets/GameMain/GMResources/DataTables/Txt/" +
                   table + ".txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cols;
    std::stringstream row(line);
    for (std::string c; std::getline(row, c, '\t');) cols.push_back(c);
    // The id is in the second column and the spelling in the fifth; shorter rows are passed over.
    if (cols.size() < 5 || cols[1] != std::to_string(id)) continue;
    std::vector<std::string> letters;
    // In the C locale isalpha accepts ASCII letters only, so separators and the bytes of multibyte
    // characters drop out. The unsigned type keeps those bytes from reaching isalpha as negative
    // values.
    for (unsigned char ch : cols[4])
      if (std::isalpha(ch)) letters.emplace_back(1, static_cast<char>(ch));
    return letters;
  }
  // A table that cannot be opened and an id that is not found both end here with an empty list.
  return {};
}

struct ResultLine {
  int mode = 0, level = 0, place = 0, exp = 0, reward = 0;
  float accuracy = 0;
};

// One run of the executable on a battle, with what it printed taken apart.
struct BattleRun {
  RunResult run;
  std::vector<std::pair<int, std::string>> states;  // script frame, state
  std::vector<ResultLine> results;
  std::vector<std::pair<int, int>> arrivals;  // script frame, runner

  std::vector<std::string> StateNames() const {
    std::vector<std::string> names;
    for (const auto& [frame, name] : states) names.push_back(name);
    return names;
  }
  int Count(const std::string& state) const {
    int n = 0;
    for (const auto& s : states) n += s.second == state;
    return n;
  }
  // Answers nullopt for a state that was never printed, which keeps it apart from one entered at
  // frame 0.
  std::optional<int> FirstFrame(const std::string& state) const {
    for (const auto& [frame, name] : states)
      if (name == state) return frame;
    return std::nullopt;
  }
  // The mode's countdown starts at the last Pause before play.
  std::optional<int> ResetFrame() const {
    // With Pause at 10 and 40 and Resume at 286 the answer is 40; pauses after play has begun are
    // not looked at. Without a Resume the last Pause of the run is returned, so ResetFrameOf
    // checks for Resume separately.
    std::optional<int> reset;
    for (const auto& [frame, name] : states) {
      if (name == "Resume") break;
      if (name == "Pause") reset = frame;
    }
    return reset;
  }
};

class BattleE2E : public ::testing::Test {
 protected:
  // A subdirectory, so that a test can wipe the game's data without touching the input scripts
  // beside it.
  fs::path DataDir() const { return scratch.Path() / "data"; }

  // Keeps the stored level of a mode, as a child who has played up to it would have it.
  void StoreLevel(int mode, int level) { StoreInt("GameModeLevel" + std::to_string(mode), level); }
  void StoreInt(const std::string& key, int value) {
    fs::create_directories(DataDir());
    vk::engine::PreferenceStore store((DataDir() / "settings.json").string());
    store.Load();
    store.SetInt(key, value);
    ASSERT_TRUE(store.Save());
  }
  // A child's later match race: the first race's guide (which holds the robots until
  // the first right letter) done, level 2 reached with a win behind, so the robots run
  // at the pace of the accuracy bands.
  void StoreLaterRace() {
    fs::create_directories(DataDir());
    vk::engine::PreferenceStore store((DataDir() / "settings.json").string());
    store.Load();
    store.SetBool("GuideKey_0", true);
    store.SetBool("GuideKey_1", true);
    store.SetInt("GameModeLevel1", 2);
    store.SetInt("GameWinTimes", 1);
    ASSERT_TRUE(store.Save());
  }
  vk::engine::PreferenceStore Stored() const {
    vk::engine::PreferenceStore store((DataDir() / "settings.json").string());
    auto report = store.Load();
    EXPECT_TRUE(report.ok && !report.damaged) << report.message;
    return store;
  }

  // Runs a seeded battle of `mode` with the letters typed at the given script frames.
  std::vector<std::string> BattleArgs(int mode, const std::vector<std::pair<int, std::string>>& keys, int quitFrame, int seed = 1) {
    fs::create_directories(DataDir());
    const fs::path script = scratch.Path() / ("input" + std::to_string(runs++) + ".txt");
    {
      std::ofstream out(script);
      for (const auto& [frame, letter] : keys) out << frame << " key " << letter << "\n";
      out << quitFrame << " quit\n";
    }
    return {"--headless", "--seed", std::to_string(seed), "--trace", "--battle", std::to_string(mode), "--data-dir",
            DataDir().string(), "--input", script.string()};
  }
  BattleRun Play(int mode, const std::vector<std::pair<int, std::string>>& keys, int quitFrame, int seed = 1) {
    BattleRun b;
    b.run = test::RunGame(BattleArgs(mode, keys, quitFrame, seed), true);
    for (const auto& line : b.run.lines) {
      int frame = 0;
      char state[64] = {};
      ResultLine r;
      int runner = 0;
      if (std::sscanf(line.c_str(), "frame %d: arrived runner %d", &frame, &runner) == 2) {
        b.arrivals.emplace_back(frame, runner);
      } else if (std::sscanf(line.c_str(), "frame %d: state %63s", &frame, state) == 2) {
        b.states.emplace_back(frame, state);
      } else if (std::sscanf(line.c_str(), "result: mode %d level %d place %d accuracy %f exp %d reward %d", &r.mode,
                             &r.level, &r.place, &r.accuracy, &r.exp, &r.reward) == 6) {
        b.results.push_back(r);
      }
    }
    return b;
  }

  // A battle in which nobody types, to learn where play begins on the script's time line;
  // the same seed replays the same start.
  int ResetFrameOf(int mode) {
    auto probe = Play(mode, {}, 30 * kFramesPerSecond);
    EXPECT_EQ(probe.run.exitCode, 0);
    auto reset = probe.ResetFrame();
    auto resume = probe.FirstFrame("Resume");
    EXPECT_TRUE(reset && resume) << ::testing::PrintToString(probe.StateNames());
    if (!reset || !resume) return -1;
    // Play begins with "GO", 3.1 seconds after the reset: three, two, one, go.
    EXPECT_GT(*resume - *reset, 29 * kFramesPerSecond / 10);
    EXPECT_LT(*resume - *reset, 33 * kFramesPerSecond / 10);
    freshPlayerLevel = PlayerLevel();
    return *reset;
  }
  int PlayerLevel() const { return Profile().value("mPlayerLevel", 0); }
  nlohmann::json Profile() const {
    auto user = nlohmann::json::parse(Stored().GetString("UsetData", "{}"), nullptr, false);
    return user.is_object() ? user : nlohmann::json::object();
  }
  // The reward a settled battle still owes; null when none is stored.
  nlohmann::json Owed() const {
    auto owed = nlohmann::json::parse(Stored().GetString("PendingPayment", ""), nullptr, false);
    return owed.is_object() ? owed : nlohmann::json();
  }
  // A plain start past the preload, which loads the profile.
  void StartAgain() {
    auto run = test::RunGame({"--headless", "--frames", "600", "--data-dir", DataDir().string()});
    ASSERT_EQ(run.exitCode, 0);
  }
  // The won level stays won; the next start pays the owed reward once, and the one
  // after pays nothing more.
  void ExpectOwedRewardPaidOnceByTheNextStarts(const ResultLine& result) {
    EXPECT_EQ(Stored().GetInt("GameModeLevel1", 0), 2);
    const nlohmann::json owed = Owed();
    ASSERT_TRUE(owed.is_object()) << "the settled battle's reward is stored with the level";
    EXPECT_EQ(owed.value("coins", -1), result.reward);
    EXPECT_EQ(owed.value("exp", -1), result.exp);
    EXPECT_EQ(owed.value("level", -1), 1);
    const nlohmann::json before = Profile();

    StartAgain();
    const nlohmann::json paid = Profile();
    EXPECT_TRUE(Owed().is_null()) << "paid and cleared";
    EXPECT_EQ(paid.value("mGold", -1), before.value("mGold", 0) + result.reward);
    EXPECT_EQ(paid.value("mDiamond", -1), before.value("mDiamond", 0) + result.reward);
    const bool levelledUp = paid.value("mPlayerLevel", 0) > before.value("mPlayerLevel", 0);
    EXPECT_TRUE(levelledUp || paid.value("mExp", -1) == before.value("mExp", 0) + result.exp) << paid.dump();
    EXPECT_EQ(Stored().GetInt("GameModeLevel1", 0), 2);

    StartAgain();
    EXPECT_EQ(Profile().value("mGold", -1), paid.value("mGold", -2)) << "never paid twice";
    EXPECT_EQ(Profile().value("mExp", -1), paid.value("mExp", -2));
  }

  // The letters typed evenly from `start`, `gap` frames apart.
  static std::vector<std::pair<int, std::string>> Typed(const std::vector<std::string>& letters, int start, int gap,
                                                        size_t count = SIZE_MAX) {
    std::vector<std::pair<int, std::string>> keys;
    // With start 300 and gap 15 the letters fall on frames 300, 315, 330. A count below the number
    // of letters leaves the road unfinished.
    for (size_t i = 0; i < letters.size() && i < count; ++i) keys.emplace_back(start + static_cast<int>(i) * gap, letters[i]);
    return keys;
  }

  static void ExpectResultOf(const ResultLine& line, float standard, int place, int playerLevel) {
    // The expectation comes from the game's own formula, so this checks what the battle feeds into
    // it and prints, not the formula itself. standard is a share from 0 to 1, whereas the printed
    // accuracy is 100 for a flawless run.
    const GameResult want = GameService::ComputeResult(standard, place, playerLevel);
    EXPECT_EQ(line.place, want.place);
    EXPECT_FLOAT_EQ(line.accuracy, want.accuracy);
    EXPECT_EQ(line.exp, want.exp);
    EXPECT_EQ(line.reward, want.reward);
  }

  // googletest builds a new fixture for each test, so every test starts with its own directory and
  // with runs at 0.
  TempDir scratch;
  int runs = 0;
  // Stays 0 until ResetFrameOf has succeeded.
  int freshPlayerLevel = 0;
};

TEST_F(BattleE2E, MatchTypedRightAtFourLettersASecondIsWonAtPlaceOneAndStored) {
  const auto letters = LevelLetters("LevelInfo1", 1);
  ASSERT_FALSE(letters.empty());
  const int reset = ResetFrameOf(1);
  ASSERT_GE(reset, 0);
  // Removes what the probe stored, so the battle starts from the same state as the probe did and
  // the measured frame still applies.
  fs::remove_all(DataDir());

  // 4.2 seconds is 252 frames after the reset, just past the 246 at which play opens.
  auto b = Play(1, Typed(letters, reset + 42 * kFramesPerSecond / 10, kFourLettersASecond), 30 * kFramesPerSecond);
  ASSERT_EQ(b.run.exitCode, 0);
  EXPECT_EQ(b.Count("CompleteSuccess"), 1) << ::testing::PrintToString(b.StateNames());
  EXPECT_EQ(b.Count("CompleteFail"), 0);
  ASSERT_EQ(b.results.size(), 1u);
  EXPECT_EQ(b.results[0].mode, 1);
  EXPECT_EQ(b.results[0].level, 1);
  ExpectResultOf(b.results[0], 1.0f, 1, freshPlayerLevel);

  auto store = Stored();
  // Winning level 1 stores level 2 as the one to play next.
  EXPECT_EQ(store.GetInt("GameModeLevel1", 0), 2);
  EXPECT_EQ(store.GetInt("GameWinTimes", 0), 1);
}

TEST_F(BattleE2E, AWinLeftOnTheSettlementOrKilledAfterItsResultKeepsLevelAndReward) {
  const auto letters = LevelLetters("LevelInfo1", 1);
  const int reset = ResetFrameOf(1);
  ASSERT_GE(reset, 0);
  const auto keys = Typed(letters, reset + 42 * kFramesPerSecond / 10, kFourLettersASecond);

  // Quit with the settlement on screen, before any of its buttons is tapped.
  fs::remove_all(DataDir());
  auto quit = Play(1, keys, 30 * kFramesPerSecond);
  ASSERT_EQ(quit.run.exitCode, 0);
  ASSERT_EQ(quit.results.size(), 1u);
  ASSERT_EQ(quit.results[0].place, 1);
  ASSERT_GT(quit.results[0].reward, 0);
  ExpectOwedRewardPaidOnceByTheNextStarts(quit.results[0]);

  // Killed the moment the result is printed: no shut-down, no last save.
  fs::remove_all(DataDir());
  auto killed = test::RunGameUntilLine(BattleArgs(1, keys, 600 * kFramesPerSecond), "result: ");
  ASSERT_TRUE(killed.killed) << ::testing::PrintToString(killed.lines);
  ExpectOwedRewardPaidOnceByTheNextStarts(quit.results[0]);
}

TEST_F(BattleE2E, AProfileOutOfRangeWithAMistypedFieldLoadsIntoRangeKeepsTheRestAndPlays) {
  const auto letters = LevelLetters("LevelInfo1", 1);
  const int reset = ResetFrameOf(1);
  ASSERT_GE(reset, 0);
  fs::remove_all(DataDir());
  StoreLevel(1, -1);  // a mode level that would make the battle endless
  {
    vk::engine::PreferenceStore store((DataDir() / "settings.json").string());
    store.Load();
    store.SetString("UsetData", R"({"mName":"小明","mDiamond":2147483647,"mGold":-5,"mKeys":-5,)"
                                R"("mPlayerLevel":-1,"mExp":-5,"mGameMusic":1,"mCurHeroId":1,"mLearningPoint":12})");
    ASSERT_TRUE(store.Save());
  }
  auto b = Play(1, Typed(letters, reset + 42 * kFramesPerSecond / 10, kFourLettersASecond), 30 * kFramesPerSecond);
  ASSERT_EQ(b.run.exitCode, 0);
  ASSERT_EQ(b.results.size(), 1u) << ::testing::PrintToString(b.StateNames());
  EXPECT_EQ(b.results[0].level, 1);
  EXPECT_EQ(b.results[0].place, 1);
  StartAgain();  // pays the reward left on the settlement

  const auto p = Profile();
  EXPECT_EQ(p.value("mName", ""), "小明") << "every field that reads is kept";
  EXPECT_EQ(p.value("mLearningPoint", -1), 12);
  EXPECT_TRUE(p.value("mGameMusic", false)) << "the mistyped field starts again";
  EXPECT_EQ(p.value("mDiamond", -1), 1'000'000'000) << "capped, and the reward saturates there";
  EXPECT_EQ(p.value("mGold", -1), b.results[0].reward);
  EXPECT_EQ(p.value("mKeys", -1), 0);
  EXPECT_GE(p.value("mPlayerLevel", -1), 0);
  EXPECT_GE(p.value("mExp", -1), 0);
  auto store = Stored();
  EXPECT_EQ(store.GetInt("GameModeLevel1", 0), 2);
  EXPECT_NE(store.GetString("UsetData.damaged", ""), "") << "the stored text is kept aside";
}

TEST_F(BattleE2E, TheSeedDecidesTheRobotsRace) {
  // Nobody types, so the robots alone make the race: their arrivals are the seed's. Two
  // minutes bring them home on a two-letter road.
  const int quit = 120 * kFramesPerSecond;
  auto arrivals = [&](int seed) {
    fs::remove_all(DataDir());
    StoreLaterRace();
    auto b = Play(1, {}, quit, seed);
    EXPECT_EQ(b.run.exitCode, 0);
    EXPECT_EQ(b.arrivals.size(), 4u) << "every robot finishes a two-letter road in two minutes";
    return b.arrivals;
  };
  const auto first = arrivals(7);
  EXPECT_EQ(arrivals(7), first) << "one seed replays one race";
  int differing = 0;
  for (int seed : {8, 9, 10}) differing += arrivals(seed) != first;
  EXPECT_EQ(differing, 3) << "other seeds give other races";
}

TEST_F(BattleE2E, ASixYearOldTypingALetterASecondWinsTheFirstLevelForMostSeeds) {
  const auto letters = LevelLetters("LevelInfo1", 1);
  ASSERT_FALSE(letters.empty());
  const int reset = ResetFrameOf(1);
  ASSERT_GE(reset, 0);
  const int resume = reset + 42 * kFramesPerSecond / 10;
  int wins = 0, played = 0;
  for (int seed = 1; seed <= 10; ++seed) {
    fs::remove_all(DataDir());
    auto b = Play(1, Typed(letters, resume + kFramesPerSecond, kFramesPerSecond), resume + 20 * kFramesPerSecond, seed);
    ASSERT_EQ(b.run.exitCode, 0);
    ASSERT_EQ(b.results.size(), 1u) << "seed " << seed << ": " << ::testing::PrintToString(b.StateNames());
    ++played;
    wins += b.results[0].place == 1;
  }
  EXPECT_GE(wins, 7) << "of " << played;
}

TEST_F(BattleE2E, MatchTypedAfterEveryRobotHasFinishedIsLostAtPlaceFive) {
  const auto letters = LevelLetters("LevelInfo1", 2);
  const int reset = ResetFrameOf(1);
  ASSERT_GE(reset, 0);
  fs::remove_all(DataDir());
  StoreLaterRace();

  // Two minutes are long past the robots' two letters; the match waits for the player.
  const int start = reset + 120 * kFramesPerSecond;
  auto b = Play(1, Typed(letters, start, kFourLettersASecond), start + 20 * kFramesPerSecond);
  ASSERT_EQ(b.run.exitCode, 0);
  EXPECT_EQ(b.Count("CompleteFail"), 1) << ::testing::PrintToString(b.StateNames());
  EXPECT_EQ(b.Count("CompleteSuccess"), 0);
  auto end = b.FirstFrame("CompleteFail");
  ASSERT_TRUE(end);
  EXPECT_GT(*end, start) << "never settled before the player finished";
  ASSERT_EQ(b.results.size(), 1u);
  EXPECT_EQ(b.results[0].level, 2);
  ExpectResultOf(b.results[0], 1.0f, 5, freshPlayerLevel);

  auto store = Stored();
  EXPECT_EQ(store.GetInt("GameModeLevel1", 1), 2) << "a lost level is played again";
  EXPECT_EQ(store.GetInt("GameWinTimes", 0), 0);
}

TEST_F(BattleE2E, AKeyBeforePlayBeginsIsIgnoredAndOneJustAfterCounts) {
  const auto letters = LevelLetters("LevelInfo1", 1);
  ASSERT_EQ(letters.size(), 2u);
  const int reset = ResetFrameOf(1);
  ASSERT_GE(reset, 0);
  fs::remove_all(DataDir());

  // Had the first key counted, the second would be a wrong letter; had the second been
  // ignored too, the road would not be finished.
  // "1" shows from 2.1 seconds after the reset, "GO" from 3.1.
  const int early = reset + 29 * kFramesPerSecond / 10, onTime = reset + 33 * kFramesPerSecond / 10;
  auto b = Play(1, {{early, letters[0]}, {onTime, letters[0]}, {onTime + kFourLettersASecond, letters[1]}},
                onTime + 20 * kFramesPerSecond);
  ASSERT_EQ(b.run.exitCode, 0);
  ASSERT_EQ(b.results.size(), 1u) << ::testing::PrintToString(b.StateNames());
  EXPECT_FLOAT_EQ(b.results[0].accuracy, 100.0f);
  EXPECT_EQ(b.results[0].place, 1);
}

TEST_F(BattleE2E, AWrongKeyThenTheRightOneMovesOnAndCountsOneError) {
  const auto letters = LevelLetters("LevelInfo1", 1);
  ASSERT_EQ(letters.size(), 2u);
  const int reset = ResetFrameOf(1);
  ASSERT_GE(reset, 0);
  fs::remove_all(DataDir());

  // The slip is put right on the next frame, so the pace stays four letters a second.
  const std::string wrong = letters[0] == "q" ? "z" : "q";
  const int start = reset + 42 * kFramesPerSecond / 10;
  std::vector<std::pair<int, std::string>> keys{{start, wrong}};
  // The wrong key falls on start, the right one on start + 1 and the second letter on start + 16.
  for (const auto& k : Typed(letters, start + 1, kFourLettersASecond)) keys.push_back(k);
  auto b = Play(1, keys, 30 * kFramesPerSecond);
  ASSERT_EQ(b.run.exitCode, 0);
  EXPECT_EQ(b.Count("CompleteSuccess"), 1) << ::testing::PrintToString(b.StateNames());
  ASSERT_EQ(b.results.size(), 1u);
  // Two letters raised, one of them after a wrong key.
  ExpectResultOf(b.results[0], 0.5f, 1, freshPlayerLevel);
}

TEST_F(BattleE2E, PursuitCatchesAPlayerWhoStopsAndNotASteadyOne) {
  constexpr int kLevel = 64;  // 我有一个气球
  const auto letters = LevelLetters("LevelInfo2", kLevel);
  ASSERT_GT(letters.size(), 6u);
  StoreLevel(2, kLevel);
  const int reset = ResetFrameOf(2);
  ASSERT_GE(reset, 0);
  const int start = reset + 42 * kFramesPerSecond / 10;

  // On a streak of five the chaser runs at its quickest.
  fs::remove_all(DataDir());
  StoreLevel(2, kLevel);
  StoreInt("GameWinTimes", 5);
  auto stopped = Play(2, Typed(letters, start, kFourLettersASecond, 3), start + 30 * kFramesPerSecond);
  ASSERT_EQ(stopped.run.exitCode, 0);
  EXPECT_EQ(stopped.Count("CompleteFail"), 1) << ::testing::PrintToString(stopped.StateNames());
  EXPECT_EQ(stopped.Count("CompleteSuccess"), 0);
  ASSERT_EQ(stopped.results.size(), 1u);
  EXPECT_EQ(stopped.results[0].mode, 2);
  EXPECT_EQ(stopped.results[0].level, kLevel);
  EXPECT_EQ(stopped.results[0].place, 2);
  EXPECT_EQ(Stored().GetInt("GameModeLevel2", 0), kLevel);

  fs::remove_all(DataDir());
  StoreLevel(2, kLevel);
  StoreInt("GameWinTimes", 5);
  auto steady = Play(2, Typed(letters, start, kFourLettersASecond), start + 40 * kFramesPerSecond);
  ASSERT_EQ(steady.run.exitCode, 0);
  EXPECT_EQ(steady.Count("CompleteSuccess"), 1) << ::testing::PrintToString(steady.StateNames());
  EXPECT_EQ(steady.Count("CompleteFail"), 0);
  ASSERT_EQ(steady.results.size(), 1u);
  EXPECT_EQ(steady.results[0].place, 1);
  EXPECT_EQ(Stored().GetInt("GameModeLevel2", 0), kLevel + 1);
}

// Inside the running game, to count what each battle leaves alive: the next level and
// a restart are fired as the settlement fires them.
class BattleReplayE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain", 1200));
    // The listener is static and captures this fixture, so TearDown must clear it before the
    // fixture is destroyed.
    GameService::ResultListener = [this](const GameResult& r) { results.push_back(r); };
  }
  void TearDown() override { GameService::ResultListener = nullptr; }

  // What the home screen's mode card, and the settlement's next level, do.
  void StartFromModeCard() {
    auto& service = GameService::Instance();
    service.GameMode = GameMode::MatchMode;
    // The map is shown and given six frames before StartGame is fired, so that it is there when
    // the event arrives.
    EntityExtension::ShowMapEntity<MapEntity>(*GameEntry::Entity(), std::make_shared<MapEntityData>(901));
    game.Step(6);
    Fire(GameState::StartGame, vk::engine::UserData(1));
  }
  void Fire(GameState s, vk::engine::UserData data = {}) {
    GameEntry::Event()->Fire(nullptr, GameStateChangeEventArgs(s, std::move(data)));
  }
  bool StepUntilPlay(int maxFrames = 900) {
    for (int i = 0; i < maxFrames; ++i) {
      game.Step();
      // Both conditions are needed because callers use LevelEntity::Instance() without a further
      // check.
      if (MapEntity::CurrentState() == GameState::Resume && LevelEntity::Instance()) return true;
    }
    return false;
  }
  // Types the player's road at four letters a second, then lets the race settle.
  void TypeRoadAndSettle() {
    const size_t before = results.size();
    for (const auto& letter : LevelEntity::Instance()->Letters(1)) {
      GameEntry::Event()->Fire(nullptr,
                               GameKeyboardChangeEventArgs::Create(GameKeyboardChangeType::KeyboardInput, letter));
      // Fifteen steps after each letter keep the pace at four a second.
      game.Step(15);
    }
    // Waits up to 900 frames for the listener to add a result. The assertion then asks for exactly
    // one more, so a battle settling twice within the loop's last step would fail as well.
    for (int i = 0; i < 60 * 15 && results.size() == before; ++i) game.Step();
    ASSERT_EQ(results.size(), before + 1);
  }
  // Live entities per group, by name.
  std::map<std::string, int> Live() const {
    std::map<std::string, int> live;
    for (auto* group : GameEntry::Entity()->GetAllEntityGroups())
      if (group->EntityCount() > 0) live[group->Name()] = group->EntityCount();
    return live;
  }

  test::GameHarness game;
  std::vector<GameResult> results;
};

TEST_F(BattleReplayE2E, NextLevelAndRestartLayAFreshRoadWithNothingLeftOver) {
  vk::engine::Random::Seed(1);
  StartFromModeCard();
  ASSERT_TRUE(StepUntilPlay());
  // The baseline is taken before any key, because typing raises further cubes in the "Wall" group.
  const auto fresh = Live();
  const auto firstLetters = LevelEntity::Instance()->Letters(1);
  ASSERT_GT(fresh.count("Wall"), 0u) << "the road's cubes";
  TypeRoadAndSettle();
  ASSERT_EQ(results.back().place, 1);
  EXPECT_GT(Live().at("Wall"), fresh.at("Wall")) << "the player raised cubes";

  // Next level: the settlement leaves for the replay procedure and starts the next level.
  Fire(GameState::BackToMain, vk::engine::UserData(false));
  ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain", 120));
  StartFromModeCard();
  ASSERT_TRUE(StepUntilPlay());
  EXPECT_EQ(GameService::Instance().GetGameLevel(GameMode::MatchMode), 2);
  EXPECT_NE(LevelEntity::Instance()->Letters(1), firstLetters) << "the next level's text";
  EXPECT_EQ(LevelEntity::Instance()->Letters(1).size(), firstLetters.size()) << "so the counts compare";
  // Compares every group at once, so an entity left over from the first battle shows up whatever
  // its kind.
  EXPECT_EQ(Live(), fresh);
  EXPECT_EQ(LevelEntity::Instance()->TotalABC, 0);
  EXPECT_EQ(LevelEntity::Instance()->ErrorKeyCount, 0);
  for (const auto& r : GameService::Instance().RankDataList) EXPECT_EQ(r.Rank, 0);

  // Restart after playing part of the road.
  GameEntry::Event()->Fire(nullptr, GameKeyboardChangeEventArgs::Create(GameKeyboardChangeType::KeyboardInput,
                                                                       LevelEntity::Instance()->Letters(1)[0]));
  game.Step(20);
  // Makes sure there is something to clear away; otherwise the comparison after the restart would
  // prove nothing.
  ASSERT_GT(Live().at("Wall"), fresh.at("Wall"));
  Fire(GameState::RestartGame);
  // Ten frames let the restart take hold; without them StepUntilPlay could return on the Resume
  // state of the battle being abandoned.
  game.Step(10);
  ASSERT_TRUE(StepUntilPlay());
  EXPECT_EQ(Live(), fresh);
  EXPECT_TRUE(LevelEntity::Instance()->Cubes(1).empty());
  // The runners must be back at the start as well, which the entity counts alone would not show.
  for (auto* runner : LevelEntity::Instance()->Runners()) EXPECT_EQ(runner->StepIndex(), 0);
  TypeRoadAndSettle();
  EXPECT_EQ(results.back().level, 2) << "a restart plays the same level";
}

TEST_F(BattleReplayE2E, BattleAfterBattleTheHeapStaysWhereItWas) {
  vk::engine::Random::Seed(1);
  auto playOne = [&] {
    StartFromModeCard();
    ASSERT_TRUE(StepUntilPlay());
    TypeRoadAndSettle();
    Fire(GameState::BackToMain, vk::engine::UserData(false));
    ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain", 120));
  };
  // The voice keeps a bounded number of texts whose sizes differ level by level; its
  // own test checks that bound, and here it would only blur the sum.
  SpeechService::SetEnabled(false);
  // The first battles fill the pools and caches that later ones reuse.
  for (int i = 0; i < 8; ++i) ASSERT_NO_FATAL_FAILURE(playOne());
  const size_t before = HeapInUse();
  // Long enough that what each battle left behind (some kilobytes before) adds up
  // well past what a container's doubling may add once.
  constexpr int kBattles = 24;
  for (int i = 0; i < kBattles; ++i) ASSERT_NO_FATAL_FAILURE(playOne());
  const long grown = static_cast<long>(HeapInUse()) - static_cast<long>(before);
  EXPECT_LT(grown / kBattles, 3 * 1024) << grown << " bytes over " << kBattles << " battles";
}

}  // namespace
}  // namespace Vaskel
