/*
 * While active, this procedure listens for game state changes. A StartGame event has its user data
 * turned into a mode number, which is stored on the procedure owner and then passed to the
 * onStartBattle callback. The owner pointer is valid between OnEnter and OnLeave and doubles as
 * the sign that the procedure is active.
 */
#include "startup/procedure_once_again.h"

#include <charconv>
#include <string>
#include <string_view>

#include "battle/battle_events.h"
#include "framework/entity.h"
#include "profile/gm_hero_manager.h"
#include "framework/ui.h"
#include "startup/constant.h"
#include "startup/game_entry.h"
#include "util/gm_debug.h"

namespace Vaskel {

std::optional<int> ProcedureOnceAgain::ReadGameMode(const std::any& userData) {
  // any_cast matches the exact type, so a long or a string_view is not accepted.
  if (auto* mode = std::any_cast<int>(&userData)) return *mode;
  // Only a view into the text held by userData, so nothing is copied while trimming.
  std::string_view text;
  if (auto* s = std::any_cast<std::string>(&userData))
    text = *s;
  else if (auto* c = std::any_cast<const char*>(&userData); c && *c)
    text = *c;
  else
    return std::nullopt;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole trimmed text must be a number that fits an int: " 3 " gives 3 and "-1" gives -1,
  // while "3x", "+3", "99999999999" and blank text give none.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

void ProcedureOnceAgain::OnEnter(ProcedureOwner& owner) {
  ProcedureBase::OnEnter(owner);
  m_ProcedureOwner = &owner;
  if (auto* events = GameEntry::Event()) {
    subscriptions_ = {
        events->Subscribe<vk::fw::ShowEntitySuccessEventArgs>([](const void*, const auto&) {}),
        events->Subscribe<vk::fw::OpenUIFormSuccessEventArgs>([](const void*, const auto&) {}),
        events->Subscribe<GameStateChangeEventArgs>(
            [this](const void*, const GameStateChangeEventArgs& e) { OnGameStateChange(e); }),
    };
  }
  GMHeroManager::InitPlayerServiceHeroId();
}

void ProcedureOnceAgain::OnLeave(ProcedureOwner& owner, bool isShutdown) {
  ProcedureBase::OnLeave(owner, isShutdown);
  if (auto* events = GameEntry::Event())
    for (auto id : subscriptions_) events->Unsubscribe(id);
  subscriptions_.clear();
  // Makes a later direct call of OnGameStateChange do nothing.
  m_ProcedureOwner = nullptr;
}

void ProcedureOnceAgain::OnGameStateChange(const GameStateChangeEventArgs& e) {
  // Other states, an event without data and a call while inactive are dropped silently; only
  // unreadable data is logged.
  if (e.gameState != GameState::StartGame || !e.UserData.has_value() || !m_ProcedureOwner) return;
  std::optional<int> mode = ReadGameMode(e.UserData);
  if (!mode) {
    // The sender's fault; the player stays on the home screen rather than the game
    // stopping on a bad tap.
    GMDebug::LogError("OnGameStateChange StartGame: the user data is not a battle mode number");
    return;
  }
  GMDebug::Log("OnGameStateChange StartGame GameMode:" + std::to_string(*mode));
  // Stored before the callback runs, so a procedure entered from it finds the mode in place.
  m_ProcedureOwner->SetData<int>(Constant::ProcedureData::GameMode, *mode);
  // Calling an empty std::function throws, hence the check.
  if (onStartBattle) onStartBattle(*m_ProcedureOwner, *mode);
}

}  // namespace Vaskel
