#include <benchmark/benchmark.h>

#include <ctime>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "battle/level_entity.h"
#include "battle/map_entity.h"
#include "data/gm_level_info1.h"
#include "data/gm_level_info2.h"
#include "data/gm_level_info3.h"
#include "data/gm_level_info4.h"
#include "battle/game_base.h"
#include "engine/random.h"
#include "entity/entity_extension.h"
#include "framework/data_table.h"
#include "learning/mistake_book.h"
#include "startup/game_bootstrap.h"
#include "startup/game_entry.h"
#include "startup/procedure_once_again.h"

namespace {

namespace fs = std::filesystem;
using namespace Vaskel;

// Both the time step given to the engine and the yardstick the counters are divided by.
constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
constexpr int kLettersEvery = 15;  // four letters a second

double ClockSeconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
// The whole process: the game's frame and what its workers (file reads, the voice) do.
double CpuSeconds() { return ClockSeconds(CLOCK_PROCESS_CPUTIME_ID); }
// The thread that runs the frame: what makes a frame late is its work alone, while
// the workers run on other cores.
double FrameThreadSeconds() { return ClockSeconds(CLOCK_THREAD_CPUTIME_ID); }

// The whole game booted headless on a scratch data directory, kept for every battle
// of one benchmark so only the battles are measured.
class BattleBench {
 public:
  // The random suffix keeps benchmark processes running at the same moment out of each other's
  // directories.
  BattleBench() : dir_(fs::temp_directory_path() / ("pinyinrun_bench_" + std::to_string(std::random_device{}()))) {
    fs::create_directories(dir_);
    GameOptions options;
    options.dataDir = dir_.string();
    options.packageDir = PINYINRUN_PACKAGE_DIR;
    options.seed = 1;
    game_ = std::make_unique<GameBootstrap>(std::move(options));
  }
  // The order matters: the shut-down writes the preference store into this directory, so the game
  // must be gone before the directory is removed. The error code keeps a failed removal from
  // throwing out of the destructor.
  ~BattleBench() {
    if (game_) game_->Shutdown();
    game_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  bool Ok() const { return game_->Ok(); }
  void Step() { game_->GetEngine().Tick(kFrameBudgetSeconds); }
  // Tests before each step and once more after the last, so a condition met by the final frame
  // still counts.
  bool StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  // A level of `letters` letters ("ba" syllables) added as the mode's last row and made
  // the mode's stored level.
  bool AddLevel(GameMode mode, int letters) {
    auto* tables = GameEntry::DataTable();
    if (!tables) return false;
    vk::fw::DataTableBase* table = nullptr;
    switch (mode) {
      case GameMode::PursuiMode: table = tables->GetDataTable<GMLevelInfo2>(); break;
      case GameMode::HitBrickMode: table = tables->GetDataTable<GMLevelInfo3>(); break;
      case GameMode::StackMode: table = tables->GetDataTable<GMLevelInfo4>(); break;
      default: table = tables->GetDataTable<GMLevelInfo1>(); break;
    }
    if (!table) return false;
    std::string text, spell;
    for (int i = 0; i < letters / 2; ++i) {
      text += "八";
      spell += (i ? "|" : "") + std::string("ba");
    }
    const int id = table->Count() + 1;
    std::string error;
    if (!table->AddDataRow("\t" + std::to_string(id) + "\t\t" + text + "\t" + spell, error)) return false;
    GameService::Instance().SetGameLevel(mode, id);
    level_ = {mode, id};
    return true;
  }

  static bool RoadRace(GameMode mode) { return mode == GameMode::MatchMode || mode == GameMode::PursuiMode; }

  // The home screen's mode card: the mode, the map of the road races, StartGame.
  void StartBattle(GameMode mode) {
    GameService::Instance().GameMode = mode;
    if (RoadRace(mode))
      EntityExtension::ShowMapEntity<MapEntity>(*GameEntry::Entity(), std::make_shared<MapEntityData>(901));
    for (int i = 0; i < 6; ++i) Step();
    GameEntry::Event()->Fire(nullptr, GameStateChangeEventArgs(GameState::StartGame,
                                                               vk::engine::UserData(static_cast<int>(mode))));
  }

  struct Battle {
    double cpuSeconds = 0;
    int frames = 0;
    double worstFrame = 0;  // the frame's own thread
    double worstProcessFrame = 0;  // with the workers' time in that frame
    int worstFrameIndex = 0;
    const char* worstPhase = "";
    bool settled = false;
  };
  // Plays from the countdown to the settlement, typing right at four letters a second
  // (in the road races, with `wrongKey`, when given, pressed once before each syllable's
  // first letter); every frame from the start of the countdown is measured.
  Battle Play(const std::string& wrongKey = "") {
    Battle b;
    const size_t before = results_;
    const char* phase = "countdown";
    auto frame = [&] {
      const double t0 = CpuSeconds(), f0 = FrameThreadSeconds();
      Step();
      const double all = CpuSeconds() - t0;
      b.cpuSeconds += all;
      b.worstProcessFrame = std::max(b.worstProcessFrame, all);
      const double dt = FrameThreadSeconds() - f0;
      if (dt > b.worstFrame) {
        b.worstFrame = dt;
        b.worstFrameIndex = b.frames;
        b.worstPhase = phase;
      }
      ++b.frames;
    };
    const GameMode mode = GameService::Instance().GameMode;
    auto playing = [mode] {
      return RoadRace(mode) ? MapEntity::CurrentState() == GameState::Resume
                            : GameService::Instance().gameState == GameState::Resume;
    };
    for (int i = 0; i < 600 && !playing(); ++i) frame();
    // What the child sends, each after the time it takes to type it: letters in the
    // races and the stack, whole syllables (and the submit) in the hit-brick mode.
    std::vector<std::pair<std::string, int>> inputs;
    if (RoadRace(mode)) {
      auto* level = LevelEntity::Instance();
      if (!level) return b;
      const auto letters = level->Letters(1);
      for (size_t i = 0; i < letters.size(); ++i) {
        // The benchmark levels are "ba" syllables: every other letter starts one.
        if (!wrongKey.empty() && i % 2 == 0) inputs.emplace_back(wrongKey, kLettersEvery);
        inputs.emplace_back(letters[i], kLettersEvery);
      }
    } else if (auto* game = GameService::Instance().CurrentGame()) {
      for (const auto& word : game->wordList) {
        if (mode == GameMode::HitBrickMode)
          inputs.emplace_back(word, kLettersEvery * static_cast<int>(word.size() + 1));
        else
          for (char c : word) inputs.emplace_back(std::string(1, c), kLettersEvery);
      }
    }
    phase = "typing";
    for (size_t i = 0; i < inputs.size() && results_ == before; ++i) {
      if (RoadRace(mode))
        GameEntry::Event()->Fire(
            nullptr, GameKeyboardChangeEventArgs::Create(GameKeyboardChangeType::KeyboardInput, inputs[i].first));
      else
        GameEntry::Event()->Fire(nullptr, NewStackGameEventArgs(NewStackGameType::InputWord,
                                                                vk::engine::UserData(inputs[i].first)));
      for (int f = 0; f < inputs[i].second; ++f) frame();
    }
    // The runner walks slower than the child types, so a long road ends well after the
    // last letter, and the victory camera flies in before the settlement.
    phase = "arriving";
    for (int i = 0; i < 60 * 150 && results_ == before; ++i) frame();
    b.settled = results_ > before;
    return b;
  }
  void CountResults() {
    GameService::ResultListener = [this](const GameResult&) { ++results_; };
  }
  // "Again" on the benchmark's level: a won battle has moved the stored level on.
  void Restart() {
    GameService::Instance().SetGameLevel(level_.first, level_.second);
    GameEntry::Event()->Fire(nullptr, GameStateChangeEventArgs(GameState::RestartGame));
  }

 private:
  fs::path dir_;
  std::unique_ptr<GameBootstrap> game_;
  size_t results_ = 0;
  std::pair<GameMode, int> level_{GameMode::MatchMode, 1};
};

// One iteration is one whole battle; the reported time is its CPU time per frame, and
// "budget" is that time as a share of one frame at 60 frames a second. `prepare` runs
// on the home screen before the first battle.
void RunBattles(benchmark::State& state, GameMode mode, int letters, const std::string& wrongKey,
                const std::function<void()>& prepare) {
  BattleBench bench;
  if (!bench.Ok()) {
    state.SkipWithError("the game did not start");
    return;
  }
  auto home = [] {
    auto* procedures = GameEntry::Procedure();
    return procedures && procedures->CurrentProcedure() == procedures->GetProcedure<ProcedureOnceAgain>();
  };
  if (!bench.StepUntil(home, 1200)) {
    state.SkipWithError("the game did not reach the home screen");
    return;
  }
  if (!bench.AddLevel(mode, letters)) {
    state.SkipWithError("the benchmark level could not be added");
    return;
  }
  if (prepare) prepare();
  bench.CountResults();
  vk::engine::Random::Seed(1);
  bench.StartBattle(mode);
  double cpu = 0, worst = 0, worstProcess = 0;
  std::string worstAt;
  long long frames = 0;
  int battles = 0, unsettled = 0;
  for (auto _ : state) {
    if (battles > 0) bench.Restart();
    auto b = bench.Play(wrongKey);
    if (!b.settled) ++unsettled;
    state.SetIterationTime(b.frames ? b.cpuSeconds / b.frames : 0);
    cpu += b.cpuSeconds;
    frames += b.frames;
    worstProcess = std::max(worstProcess, b.worstProcessFrame);
    if (b.worstFrame > worst) {
      worst = b.worstFrame;
      worstAt = "worst: frame " + std::to_string(b.worstFrameIndex) + " of battle " + std::to_string(battles + 1) +
                ", " + b.worstPhase;
    }
    ++battles;
  }
  GameService::ResultListener = nullptr;
  if (unsettled) state.SkipWithError("a battle did not settle");
  const double perFrame = frames ? cpu / static_cast<double>(frames) : 0;
  state.counters["budget"] = perFrame / kFrameBudgetSeconds;
  state.counters["worst_budget"] = worst / kFrameBudgetSeconds;
  state.counters["worst_process_budget"] = worstProcess / kFrameBudgetSeconds;
  state.SetLabel(worstAt);
  state.counters["frames_per_battle"] = battles ? static_cast<double>(frames) / battles : 0;
}

void BM_BattleFrame(benchmark::State& state, GameMode mode) {
  RunBattles(state, mode, static_cast<int>(state.range(0)), "", nullptr);
}

// The mistake book on a battle's frames: a match battle with a wrong key before every
// syllable, over an empty book (range 1 = 0) and over a book at its bound with every
// syllable due (1). The book is read before the countdown and written once with the
// result, so both should cost per frame what the plain match battle costs.
void BM_BattleFrameMistakeBook(benchmark::State& state) {
  const bool full = state.range(1) != 0;
  size_t entries = 0;
  RunBattles(state, GameMode::MatchMode, static_cast<int>(state.range(0)), "x", [full, &entries] {
    auto& book = MistakeBook::Instance();
    if (full) {
      std::vector<SyllableAttempt> wrong;
      for (size_t i = 0; i < MistakeBook::MaxEntries; ++i)
        wrong.push_back({"s" + std::to_string(i), false, {"x" + std::to_string(i), "y" + std::to_string(i)}});
      book.RecordBattle(wrong, MistakeBook::Today() - 30);
    }
    entries = book.Entries().size();
  });
  state.counters["book_entries"] = static_cast<double>(entries);
}

// Each mode on a short, a long and a very long text: the growth with its length.
void TextLengths(benchmark::internal::Benchmark* b) {
  b->Arg(10)->Arg(60)->Arg(240)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_BattleFrame, match, GameMode::MatchMode)->Apply(TextLengths);
BENCHMARK_CAPTURE(BM_BattleFrame, pursuit, GameMode::PursuiMode)->Apply(TextLengths);
BENCHMARK_CAPTURE(BM_BattleFrame, hit_brick, GameMode::HitBrickMode)->Apply(TextLengths);
BENCHMARK_CAPTURE(BM_BattleFrame, stack, GameMode::StackMode)->Apply(TextLengths);
BENCHMARK(BM_BattleFrameMistakeBook)
    ->Args({60, 0})
    ->Args({60, 1})
    ->Args({240, 0})
    ->Args({240, 1})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
