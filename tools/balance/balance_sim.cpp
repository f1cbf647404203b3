#include "balance_sim.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>

#include "battle/battle_events.h"
#include "battle/game_base.h"
#include "battle/game_service.h"
#include "battle/level_entity.h"
#include "battle/map_entity.h"
#include "data/gm_level_info1.h"
#include "data/gm_level_info2.h"
#include "data/gm_level_info3.h"
#include "data/gm_level_info4.h"
#include "entity/entity_extension.h"
#include "framework/data_table.h"
#include "framework/procedure.h"
#include "framework/setting.h"
#include "startup/game_bootstrap.h"
#include "startup/game_entry.h"
#include "startup/procedure_battle.h"
#include "startup/procedure_once_again.h"
#include "ui/game_form.h"
#include "ui/settlement_form.h"
#include "ui/small_forms.h"
#include "ui/ui_extension.h"

namespace Vaskel::balance {

namespace fs = std::filesystem;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kFramesPerSecond = 60;

// The whole game on a scratch data directory: a fresh profile.
class Game {
 public:
  Game(uint64_t seed, const std::string& packageDir)
      : dir_(fs::temp_directory_path() / ("pinyinrun_balance_" + std::to_string(std::random_device{}()))) {
    fs::create_directories(dir_);
    GameOptions options;
    options.dataDir = dir_.string();
    options.packageDir = packageDir;
    options.seed = seed;
    game_ = std::make_unique<GameBootstrap>(std::move(options));
    GameService::ResultListener = [this](const GameResult& r) { results_.push_back(r); };
  }
  ~Game() {
    GameService::ResultListener = nullptr;
    if (game_) game_->Shutdown();
    game_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) game_->GetEngine().Tick(kFrameSeconds);
  }
  bool StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  bool AtHome() {
    auto* procedures = GameEntry::Procedure();
    return procedures && procedures->CurrentProcedure() == procedures->GetProcedure<ProcedureOnceAgain>() &&
           !MapEntity::Instance();
  }
  bool Boot() { return game_->Ok() && StepUntil([this] { return AtHome(); }, 60 * kFramesPerSecond); }

  // The home screen's mode card: the mode, the map (for the road races), StartGame.
  void StartFromHome(GameMode mode) {
    GameService::Instance().GameMode = mode;
    if (RoadRace(mode)) {
      EntityExtension::ShowMapEntity<MapEntity>(*GameEntry::Entity(), std::make_shared<MapEntityData>(901));
      Step(6);
    }
    GameEntry::Event()->Fire(nullptr,
                             GameStateChangeEventArgs(GameState::StartGame, vk::engine::UserData(static_cast<int>(mode))));
  }

  // Plays one battle from its countdown to its result with the child's keys; the
  // place, or 0 when the battle never settled.
  int PlayBattle(GameMode mode, const Child& child, std::mt19937_64& hands) {
    const size_t before = results_.size();
    if (!StepUntil([&] { return PlayBegun(mode); }, 30 * kFramesPerSecond)) return 0;
    std::bernoulli_distribution slip(child.wrongShare);
    const double beat = 1.0 / child.lettersPerSecond;
    double at = child.delaySeconds;
    int frame = 0;
    auto typeAt = [&](double seconds, const std::string& key) {
      const int due = static_cast<int>(seconds * kFramesPerSecond + 0.5);
      while (frame < due && results_.size() == before) {
        Step();
        ++frame;
      }
      if (results_.size() != before) return;
      Press(mode, key);
    };
    const bool words = mode == GameMode::HitBrickMode;
    for (const auto& word : Answers(mode)) {
      for (const auto& letter : word) {
        if (slip(hands)) {
          typeAt(at, letter == "q" ? "z" : "q");
          at += beat;
          // In the word box a slip stays until it is taken back.
          if (words) {
            typeAt(at, GameForm::DeleteKey);
            at += beat;
          }
        }
        typeAt(at, letter);
        at += beat;
      }
      if (words) {
        typeAt(at, GameForm::EnterKey);
        at += beat;
      }
    }
    StepUntil([&] { return results_.size() != before; }, 120 * kFramesPerSecond);
    return results_.size() == before ? 0 : results_.back().place;
  }

  SettlementForm* Settlement() {
    auto* ui = GameEntry::UI();
    return ui ? dynamic_cast<SettlementForm*>(UIExtension::GetUIForm(*ui, UIFormId::SettlementForm)) : nullptr;
  }
  // Closes the level-up form when a level-up opened it; true when one was open.
  bool CloseLevelUp() {
    auto* ui = GameEntry::UI();
    auto* form = ui ? dynamic_cast<LevelUpForm*>(UIExtension::GetUIForm(*ui, UIFormId::LevelUpForm)) : nullptr;
    if (!form) return false;
    form->OnCloseClick();
    return true;
  }
  // Waits for the settlement and its leave buttons, then runs `choose` on it and closes
  // the level-up form should it open.
  bool Leave(const std::function<void(SettlementForm&)>& choose) {
    if (!StepUntil([this] { return Settlement() != nullptr; }, 10 * kFramesPerSecond)) return false;
    Step(2);
    auto* form = Settlement();
    if (!form) return false;
    choose(*form);
    // A level-up shows its screen first; the child closes it.
    StepUntil([this] { return CloseLevelUp() || !Settlement(); }, 60);
    StepUntil([this] { return CloseLevelUp(); }, 30);
    return true;
  }
  // After the settlement: the next battle counting down, or the home screen (where a
  // level-up after a lost battle leads), from which the child starts the mode again.
  bool NextBattle(GameMode mode) {
    auto homeScreen = [this] {
      auto* ui = GameEntry::UI();
      return AtHome() && ui && UIExtension::HasUIForm(*ui, UIFormId::HomeForm);
    };
    if (!StepUntil([&] { return homeScreen() || CountingDown(mode); }, 10 * kFramesPerSecond)) return false;
    if (homeScreen()) StartFromHome(mode);
    return true;
  }

 private:
  static bool RoadRace(GameMode mode) { return mode == GameMode::MatchMode || mode == GameMode::PursuiMode; }
  static bool InBattle() {
    auto* procedures = GameEntry::Procedure();
    return procedures && procedures->CurrentProcedure() == procedures->GetProcedure<ProcedureBattle>();
  }
  // A battle of the mode between its reset and its end.
  static bool CountingDown(GameMode mode) {
    if (RoadRace(mode)) return MapEntity::Instance() && LevelEntity::Instance();
    const GameState state = GameService::Instance().gameState;
    return InBattle() && GameService::Instance().CurrentGame() && (state == GameState::Pause || state == GameState::Resume);
  }
  static bool PlayBegun(GameMode mode) {
    if (RoadRace(mode)) return MapEntity::CurrentState() == GameState::Resume && LevelEntity::Instance();
    auto* game = GameService::Instance().CurrentGame();
    return InBattle() && game && GameService::Instance().gameState == GameState::Resume && Hud() &&
           (mode == GameMode::HitBrickMode ? game->heroEntity != 0 : !game->CubeWords.empty());
  }
  static GameForm* Hud() {
    auto* ui = GameEntry::UI();
    return ui ? dynamic_cast<GameForm*>(UIExtension::GetUIForm(*ui, UIFormId::GameForm)) : nullptr;
  }
  // What the child types, one entry per answer: the letters of the road (the road races,
  // the stack) or of each word (hit-brick, each submitted whole); marks fill in by
  // themselves.
  static std::vector<std::vector<std::string>> Answers(GameMode mode) {
    std::vector<std::vector<std::string>> answers;
    auto letter = [](const std::string& l) { return !l.empty() && std::isalpha(static_cast<unsigned char>(l[0])); };
    if (RoadRace(mode)) {
      for (const auto& l : LevelEntity::Instance()->Letters(1))
        if (letter(l)) answers.push_back({l});
      return answers;
    }
    for (const auto& word : GameService::Instance().CurrentGame()->wordList) {
      std::vector<std::string> letters;
      for (char c : word)
        if (letter(std::string(1, c))) letters.emplace_back(1, c);
      if (letters.empty()) continue;
      if (mode == GameMode::HitBrickMode)
        answers.push_back(std::move(letters));
      else
        for (auto& l : letters) answers.push_back({std::move(l)});
    }
    return answers;
  }
  // A key as the child's tap hands it on: the road races take it from the keyboard's
  // event, the block modes through the HUD, which gathers the hit-brick word.
  static void Press(GameMode mode, const std::string& key) {
    if (RoadRace(mode)) {
      GameEntry::Event()->Fire(nullptr, GameKeyboardChangeEventArgs::Create(GameKeyboardChangeType::KeyboardInput, key));
      return;
    }
    if (auto* hud = Hud()) hud->KeysClick(key);
  }

  fs::path dir_;
  std::unique_ptr<GameBootstrap> game_;
  std::vector<GameResult> results_;
};

int LevelCount(GameMode mode) {
  auto* tables = GameEntry::DataTable();
  if (!tables) return 0;
  auto count = [](const auto* table) { return table ? table->Count() : 0; };
  switch (mode) {
    case GameMode::MatchMode: return count(tables->GetDataTable<GMLevelInfo1>());
    case GameMode::PursuiMode: return count(tables->GetDataTable<GMLevelInfo2>());
    case GameMode::HitBrickMode: return count(tables->GetDataTable<GMLevelInfo3>());
    case GameMode::StackMode: return count(tables->GetDataTable<GMLevelInfo4>());
    case GameMode::Null: break;
  }
  return 0;
}

}  // namespace

const std::vector<Child>& TunedChildren() {
  static const std::vector<Child> children{
      {"four years old", 0.4, 1.5, 0.15, 0.4},
      {"six years old", 1.0, 1.0, 0.08, 0.7},
      {"eight years old", 2.0, 0.5, 0.04, 0.9},
  };
  return children;
}

const Child& HesitatingNewPlayer() {
  static const Child child{"new player", 0.4, 15, 0};
  return child;
}

RunResult PlayRun(GameMode mode, const Child& child, uint64_t seed, int battles, const std::string& packageDir) {
  RunResult run;
  Game game(seed, packageDir);
  if (!game.Boot()) return run;
  std::mt19937_64 hands(seed * 7919 + 17);
  game.StartFromHome(mode);
  for (int i = 0; i < battles; ++i) {
    const int place = game.PlayBattle(mode, child, hands);
    run.places.push_back(place);
    if (place == 0) break;
    if (i + 1 == battles) break;
    const bool ok = game.Leave([place](SettlementForm& form) {
      if (place == 1)
        form.NextOrToMain();
      else
        form.OnBtnClick();
    });
    if (!ok || !game.NextBattle(mode)) break;
  }
  run.levelReached = GameService::Instance().GetGameLevel(mode);
  return run;
}

std::vector<bool> PlayEveryLevel(GameMode mode, const Child& child, uint64_t seed, const std::string& packageDir) {
  std::vector<bool> won;
  Game game(seed, packageDir);
  if (!game.Boot()) return won;
  std::mt19937_64 hands(seed * 7919 + 29);
  const int levels = LevelCount(mode);
  for (int level = 1; level <= levels; ++level) {
    GameService::Instance().SetGameLevel(mode, level);
    GameEntry::Setting()->SetInt(GameService::WinTimesKey, 1);
    game.StartFromHome(mode);
    const int place = game.PlayBattle(mode, child, hands);
    won.push_back(place == 1);
    if (!game.Leave([](SettlementForm& form) { form.CloseToMain(); })) break;
    if (!game.StepUntil([&] { return game.AtHome(); }, 10 * kFramesPerSecond)) break;
  }
  return won;
}

Summary Summarise(const std::vector<RunResult>& runs) {
  Summary s;
  s.runs = static_cast<int>(runs.size());
  s.minLevelReached = runs.empty() ? 0 : runs.front().levelReached;
  double levels = 0;
  for (const auto& run : runs) {
    int losses = 0, streak = 0, wins = 0;
    s.firstWon += !run.places.empty() && run.places.front() == 1;
    bool lostLevelOneTwice = false;
    for (int place : run.places) {
      if (place != 1 && wins == 0 && losses >= 1) lostLevelOneTwice = true;
      wins += place == 1;
      ++s.battles;
      ++s.places[place];
      if (streak >= 5) {
        ++s.afterFiveWins;
        s.afterFiveWinsWon += place == 1;
      }
      if (place == 1) {
        ++s.wins;
        ++streak;
        losses = 0;
      } else {
        streak = 0;
        s.longestLossRun = std::max(s.longestLossRun, ++losses);
      }
    }
    s.levelOneLossRuns += lostLevelOneTwice;
    levels += run.levelReached;
    s.minLevelReached = std::min(s.minLevelReached, run.levelReached);
  }
  s.meanLevelReached = runs.empty() ? 0 : levels / static_cast<double>(runs.size());
  return s;
}

}  // namespace Vaskel::balance
