#include "run_trace.h"

#include <iostream>

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "engine/engine.h"
#include "engine/input_system.h"
#include "framework/procedure.h"
#include "startup/game_entry.h"
#include "startup/procedure_battle.h"
#include "startup/procedure_preload.h"

namespace pinyinrun {

const char* GameStateName(Vaskel::GameState s) {
  using Vaskel::GameState;
  switch (s) {
    case GameState::None: return "None";
    case GameState::StartGame: return "StartGame";
    case GameState::Pause: return "Pause";
    case GameState::Resume: return "Resume";
    case GameState::Reborn: return "Reborn";
    case GameState::CompleteSuccess: return "CompleteSuccess";
    case GameState::CompleteFail: return "CompleteFail";
    case GameState::NextLevel: return "NextLevel";
    case GameState::BackToMain: return "BackToMain";
    case GameState::RestartGame: return "RestartGame";
  }
  return "Unknown";
}

void BattleKeySink::KeyPress(char letter) {
  auto* procedures = Vaskel::GameEntry::Procedure();
  auto* events = Vaskel::GameEntry::Event();
  auto* engine = vk::engine::Engine::Current();
  bool fieldFocused = engine && engine->Service<vk::engine::InputSystem>().FocusedField() != nullptr;
  if (!fieldFocused && procedures && events &&
      procedures->CurrentProcedure() == procedures->GetProcedure<Vaskel::ProcedureBattle>()) {
    events->Fire(nullptr, Vaskel::GameKeyboardChangeEventArgs::Create(Vaskel::GameKeyboardChangeType::KeyboardInput,
                                                                      std::string(1, letter)));
    return;
  }
  inner_.KeyPress(letter);
}

void InstallTrace(Vaskel::GameOptions& options, const long long* scriptFrame) {
  {
    Vaskel::GameService::StateListener = [scriptFrame](Vaskel::GameState s) {
      std::cout << "state: " << GameStateName(s) << std::endl;
      // On the error stream, so the state trace keeps its format; scripts that type at
      // a given moment of the battle read their frames from here.
      std::cerr << "frame " << *scriptFrame << ": state " << GameStateName(s) << std::endl;
    };
    Vaskel::GameService::ArrivalListener = [scriptFrame](int runner) {
      std::cerr << "frame " << *scriptFrame << ": arrived runner " << runner << std::endl;
    };
    Vaskel::GameService::ResultListener = [](const Vaskel::GameResult& r) {
      std::cout << "result: mode " << static_cast<int>(r.mode) << " level " << r.level << " place " << r.place
                << " accuracy " << r.accuracy << " exp " << r.exp << " reward " << r.reward << std::endl;
    };
  }
  options.onProcedureChanged = [previous = std::string()](const std::string& name) mutable {
      // The preload's summary is printed once it has finished, before the home procedure.
      if (previous == "ProcedurePreload")
        if (auto* procedures = Vaskel::GameEntry::Procedure())
          if (auto* preload = procedures->GetProcedure<Vaskel::ProcedurePreload>())
            std::cout << preload->SummaryLine() << std::endl;
      std::cout << "procedure: " << name << std::endl;
      previous = name;
    };
}

}  // namespace pinyinrun
