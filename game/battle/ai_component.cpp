#include "battle/ai_component.h"

#include "battle/battle_events.h"
#include "battle/game_base.h"
#include "battle/game_service.h"
#include "battle/player_base_entity.h"
#include "engine/engine.h"
#include "startup/game_entry.h"
#include "util/utf8.h"

namespace Vaskel {

void AIComponent::OnUpdate(float elapseSeconds, float) {
  TotalTime += elapseSeconds;
  auto* engine = vk::engine::Engine::Current();
  if (!engine || engine->GetClock().frameCount % DecisionFrameInterval != 0) return;
  auto& service = GameService::Instance();
  if (service.RobotsHeld()) return;
  if (!service.GetAiIsCorrect(service.GameMode)) return;
  switch (service.GameMode) {
    case GameMode::HitBrickMode: OnHitBrickModeAI(); break;
    case GameMode::StackMode: OnStackModeＭodeAI(); break;
    case GameMode::MatchMode: OnMatchModeAI(); break;
    case GameMode::PursuiMode: OnPursuiＭodeAI(); break;
    case GameMode::Null: break;
  }
}

void AIComponent::OnHitBrickModeAI() {
  auto* runner = GetEntity<PlayerBaseEntity>();
  // A runner that has an order, even one it has not started on, is not standing.
  if (!runner || !runner->entityData || runner->IsMoving() || runner->IsCanMove()) return;
  const std::string word = GameService::Instance().GetWordList(runner->wordIndex);
  if (word.empty()) return;  // every word is done: nothing past the last brick
  // A whole word per draw would run a road of syllables in seconds, far ahead of a
  // child typing one to two letters a second; letter by letter the robots keep the
  // pace the battle's accuracy sets in every mode.
  const int letters = static_cast<int>(SplitUtf8(word).size());
  if (++lettersTyped < letters) return;
  lettersTyped = 0;
  PlayerPosData order;
  order.RoadIndex = runner->entityData->RoadIndex;
  order.MoveNum = letters;
  if (auto* events = GameEntry::Event())
    events->Fire(runner, std::make_shared<NewPlayerEventArgs>(NewPlayerType::ChangePos, vk::engine::UserData(order)));
}

void AIComponent::OnStackModeＭodeAI() {
  auto* runner = GetEntity<PlayerBaseEntity>();
  if (!runner || !runner->entityData) return;
  if (auto* game = GameService::Instance().CurrentGame(); game && !game->RoadInPlay(runner->entityData->RoadIndex))
    return;
  CubeSendData answer;
  answer.RoadIndex = runner->entityData->RoadIndex;
  answer.WordResult = true;
  if (auto* events = GameEntry::Event())
    events->Fire(runner, std::make_shared<NewCubeEventArgs>(NewCubeType::InputWordResult, vk::engine::UserData(answer)));
}

}  // namespace Vaskel
