#include "balance_sim.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "battle/level_entity.h"
#include "battle/map_entity.h"
#include "data/gm_level_info1.h"
#include "data/gm_level_info2.h"
#include "entity/entity_extension.h"
#include "framework/data_table.h"
#include "framework/procedure.h"
#include "framework/setting.h"
#include "startup/game_bootstrap.h"
#include "startup/game_entry.h"
#include "startup/procedure_once_again.h"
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

  // The home screen's mode card: the mode, the map, StartGame.
  void StartFromHome(GameMode mode) {
    GameService::Instance().GameMode = mode;
    EntityExtension::ShowMapEntity<MapEntity>(*GameEntry::Entity(), std::make_shared<MapEntityData>(901));
    Step(6);
    GameEntry::Event()->Fire(nullptr,
                             GameStateChangeEventArgs(GameState::StartGame, vk::engine::UserData(static_cast<int>(mode))));
  }

  // Plays one battle from its countdown to its result with the child's keys; the
  // place, or 0 when the battle never settled.
  int PlayBattle(const Child& child, std::mt19937_64& hands) {
    const size_t before = results_.size();
    if (!StepUntil([] { return MapEntity::CurrentState() == GameState::Resume && LevelEntity::Instance(); },
                   30 * kFramesPerSecond))
      return 0;
    std::vector<std::string> letters;
    for (const auto& l : LevelEntity::Instance()->Letters(1))
      if (!l.empty() && std::isalpha(static_cast<unsigned char>(l[0]))) letters.push_back(l);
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
      GameEntry::Event()->Fire(nullptr, GameKeyboardChangeEventArgs::Create(GameKeyboardChangeType::KeyboardInput, key));
    };
    for (const auto& letter : letters) {
      if (slip(hands)) {
        typeAt(at, letter == "q" ? "z" : "q");
        at += beat;
      }
      typeAt(at, letter);
      at += beat;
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
    Step(static_cast<int>(SettlementForm::RevealSeconds * kFramesPerSecond) + 2);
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
    if (!StepUntil([&] { return homeScreen() || (MapEntity::Instance() && LevelEntity::Instance()); },
                   10 * kFramesPerSecond))
      return false;
    if (homeScreen()) StartFromHome(mode);
    return true;
  }

 private:
  fs::path dir_;
  std::unique_ptr<GameBootstrap> game_;
  std::vector<GameResult> results_;
};

int LevelCount(GameMode mode) {
  auto* tables = GameEntry::DataTable();
  if (!tables) return 0;
  if (mode == GameMode::PursuiMode) {
    auto* t = tables->GetDataTable<GMLevelInfo2>();
    return t ? t->Count() : 0;
  }
  auto* t = tables->GetDataTable<GMLevelInfo1>();
  return t ? t->Count() : 0;
}

}  // namespace

const std::vector<Child>& TunedChildren() {
  static const std::vector<Child> children{
      {"four years old", 0.4, 1.5, 0.15},
      {"six years old", 1.0, 1.0, 0.08},
      {"eight years old", 2.0, 0.5, 0.04},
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
    const int place = game.PlayBattle(child, hands);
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
    const int place = game.PlayBattle(child, hands);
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
    int losses = 0, streak = 0;
    for (int place : run.places) {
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
    levels += run.levelReached;
    s.minLevelReached = std::min(s.minLevelReached, run.levelReached);
  }
  s.meanLevelReached = runs.empty() ? 0 : levels / static_cast<double>(runs.size());
  return s;
}

}  // namespace Vaskel::balance
