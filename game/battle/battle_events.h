#pragma once
#include <string>
#include <utility>

#include "battle/battle_event_data.h"
#include "battle/game_rank_data.h"
#include "engine/user_data.h"
#include "framework/event_pool.h"

namespace Vaskel {

// The events a battle's parts talk through. Each is created new for every firing;
// subscribers test the concrete type of what they receive.

class GameStateChangeEventArgs : public vk::fw::GameEventArgs {
 public:
  VK_EVENT_ID()
  explicit GameStateChangeEventArgs(GameState state) : gameState(state) {}
  GameStateChangeEventArgs(GameState state, vk::engine::UserData userData)
      : gameState(state), UserData(std::move(userData)) {}
  GameState gameState = GameState::None;
  vk::engine::UserData UserData;  // empty when none was given
};

enum class GameUIChangeType {
  Rank = 0,
  StepChange = 1,
  ShowKeyBoard = 2,
  HideKeyBoard = 3,
  ShowWinRibbon = 4,
  ShowVerse = 5,
  GuideEnd = 6,
};

class GameUIChangeEventArgs : public vk::fw::GameEventArgs {
 public:
  VK_EVENT_ID()
  explicit GameUIChangeEventArgs(GameUIChangeType type) : gameUIChangeType(type) {}
  // For kinds whose payload is not a rank; RankData keeps its defaults.
  GameUIChangeEventArgs(GameUIChangeType type, vk::engine::UserData userData)
      : gameUIChangeType(type), UserData(std::move(userData)) {}
  // Fills only RankData and leaves UserData empty. The runners' progress reports are built this
  // way, with the kind Rank.
  static GameUIChangeEventArgs Create(GameUIChangeType type, GameRankData rankData) {
    GameUIChangeEventArgs e(type);
    e.RankData = std::move(rankData);
    return e;
  }
  GameUIChangeType gameUIChangeType = GameUIChangeType::Rank;
  GameRankData RankData;
  vk::engine::UserData UserData;
};

// What the battle asks of the screens. The battle opens and closes no form itself;
// the screens answer these requests, so the battle knows nothing of them. They are
// delivered at once (the pool's fire-now form), so a form opens in the frame the
// battle asks for it, as a direct call would.
enum class BattleScreenRequest {
  ShowHud = 0,         // the race's HUD
  CloseHome = 1,       // the battle's map has taken the screen
  ShowSettlement = 2,  // UserData: std::shared_ptr<SettlementData>; the HUD closes
  ShowCountDown = 3,   // UserData: the HintData of the countdown's step
  CountDownGo = 4,     // "GO" shows: a guide waiting for the race may start
};

class BattleScreenEventArgs : public vk::fw::GameEventArgs {
 public:
  VK_EVENT_ID()
  explicit BattleScreenEventArgs(BattleScreenRequest request) : Request(request) {}
  BattleScreenEventArgs(BattleScreenRequest request, vk::engine::UserData userData)
      : Request(request), UserData(std::move(userData)) {}
  BattleScreenRequest Request;
  vk::engine::UserData UserData;
};

enum class GameKeyboardChangeType { KeyboardInput = 0 };

// Has no constructor taking values, so Create builds a default object and fills both fields.
class GameKeyboardChangeEventArgs : public vk::fw::GameEventArgs {
 public:
  VK_EVENT_ID()
  static GameKeyboardChangeEventArgs Create(GameKeyboardChangeType type, std::string keyboardOutValue) {
    GameKeyboardChangeEventArgs e;
    e.gameKeyboardChangeType = type;
    e.KeyboardOutValue = std::move(keyboardOutValue);
    return e;
  }
  GameKeyboardChangeType gameKeyboardChangeType = GameKeyboardChangeType::KeyboardInput;
  std::string KeyboardOutValue;
};

enum class NewStackGameType { CreatePlayer = 0, InputWord = 1, MoveEnd = 2 };
enum class NewCubeType { InputWordResult = 0, ActiveCube = 1, TriggerCube = 2 };
enum class NewPlayerType { ChangePos = 0 };

// The three block-mode events share one shape: an event type and its user data.
template <class Type>
class TypedEventArgs : public vk::fw::GameEventArgs {
 public:
  // Leaves UserData empty, for kinds that carry nothing more than their type.
  explicit TypedEventArgs(Type type) : EventType(type) {}
  TypedEventArgs(Type type, vk::engine::UserData userData) : EventType(type), UserData(std::move(userData)) {}
  Type EventType;
  vk::engine::UserData UserData;
};

// VK_EVENT_ID stands in each concrete class rather than in the template, and the inherited
// constructors save repeating them. A new block-mode event needs both lines.
class NewStackGameEventArgs : public TypedEventArgs<NewStackGameType> {
 public:
  VK_EVENT_ID()
  using TypedEventArgs::TypedEventArgs;
};

class NewCubeEventArgs : public TypedEventArgs<NewCubeType> {
 public:
  VK_EVENT_ID()
  using TypedEventArgs::TypedEventArgs;
};

class NewPlayerEventArgs : public TypedEventArgs<NewPlayerType> {
 public:
  VK_EVENT_ID()
  using TypedEventArgs::TypedEventArgs;
};

}  // namespace Vaskel
