#include "ui/game_rank_node.h"

#include <algorithm>

#include "battle/ai_eneity.h"
#include "battle/battle_events.h"
#include "battle/game_base.h"
#include "battle/game_service.h"
#include "battle/level_entity.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "framework/entity.h"
#include "profile/gm_hero_manager.h"
#include "startup/game_entry.h"
#include "util/gm_debug.h"

namespace Vaskel {

// Step 5 of 10 gives 145 + 0.5 * 780 = 535. A step beyond the total stops at 925, the end of the
// line, and a negative one at 145.
float GameRankNode::HeadX(int stepIndex, int totalSteps) {
  float ratio = 0;
  if (totalSteps > 0) ratio = std::clamp(static_cast<float>(stepIndex) / static_cast<float>(totalSteps), 0.0f, 1.0f);
  return HeadStartX + ratio * TrackLength;
}

vk::engine::RectTransform* GameRankNode::Rect() const { return Owner().GetComponent<vk::engine::RectTransform>(); }

float GameRankNode::X() const {
  auto* rt = Rect();
  return rt ? rt->anchoredPosition.x : 0;
}

void GameRankNode::SetX(float x) {
  // A running move would overwrite the new x on its next update, so it is killed first.
  if (move_) move_.Kill();
  if (auto* rt = Rect()) rt->anchoredPosition.x = x;
}

void GameRankNode::OnEnable() {
  UIFormLogic::OnEnable();
  auto* events = GameEntry::Event();
  if (!events || subscription_) return;
  subscribedPool_ = events;
  subscription_ = events->Subscribe(GameUIChangeEventArgs::EventIdValue(),
                                    [this](const void* s, const vk::fw::GameEventArgs& e) { OnChangeScore(s, e); });
}

void GameRankNode::OnDisable() {
  // The pool may be gone first at shut-down; only the one subscribed to is asked.
  if (subscription_ && subscribedPool_ && subscribedPool_ == GameEntry::Event())
    subscribedPool_->Unsubscribe(subscription_);
  subscription_ = 0;
  subscribedPool_ = nullptr;
  // The move holds a raw pointer to this head's rectangle and must not outlive the time the head
  // is enabled.
  if (move_) move_.Kill();
  UIFormLogic::OnDisable();
}

void GameRankNode::ResetGameRankData(const GameRankData& randData) {
  RandData = randData;
  auto mode = GameService::Instance().GameMode;
  if (mode == GameMode::MatchMode || mode == GameMode::PursuiMode) {
    auto* level = LevelEntity::Instance();
    if (!level) return;
    for (auto* ai : level->Runners())
      if (ai->RoadType() == randData.PlayerId) SetHead(ai->IsAi(), ai->HeroId);
  } else if (mode == GameMode::HitBrickMode || mode == GameMode::StackMode) {
    auto* game = GameService::Instance().CurrentGame();
    auto* em = GameEntry::Entity();
    if (!game || !em) return;
    for (int id : game->PlayerEntitys) {
      auto* entity = em->GetEntity(id);
      auto* runner = entity ? dynamic_cast<ModeEntity*>(entity->Logic()) : nullptr;
      if (runner && runner->ModeRoadIndex() == randData.PlayerId) SetHead(!runner->ModeIsHero(), runner->ModeHeroId());
    }
  }
}

// HeadCode completes the sprite names of both the head and its pointer. The pointer is the owner's
// first child and may be missing.
void GameRankNode::SetHead(bool isAi, int infoId) {
  const GMHeroInfo* info = GMHeroManager::GetHeroInfo(infoId);
  if (!info) {
    GMDebug::LogWarning("GameRankNode.SetHead: no hero row " + std::to_string(infoId) + "; the head stays as it was");
    return;
  }
  if (auto* head = Owner().GetComponent<vk::engine::Image>()) head->sprite = "GameForm/UI_touxiang_0" + info->HeadCode;
  auto* pointer = Owner().GetChild(0);
  if (pointer)
    if (auto* img = pointer->GetComponent<vk::engine::Image>()) img->sprite = "GameForm/UI_sanjiaoxing_0" + info->HeadCode;
  auto* rt = Rect();
  auto* prt = pointer ? pointer->GetComponent<vk::engine::RectTransform>() : nullptr;
  // The player's head rides above the line pointing down at it; robots ride below,
  // pointing up.
  if (rt) rt->anchoredPosition.y = isAi ? -60.0f : 75.0f;
  if (pointer) {
    if (isAi) {
      pointer->GetTransform().SetEulerAngles({0, 0, 180});
      if (prt) prt->anchoredPosition = {0, 42};
    } else {
      pointer->GetTransform().SetLocalRotation(vk::engine::Quat::Identity());
      if (prt) prt->anchoredPosition = {0, -42};
    }
  }
}

void GameRankNode::OnChangeScore(const void*, const vk::fw::GameEventArgs& e) {
  auto* args = dynamic_cast<const GameUIChangeEventArgs*>(&e);
  if (!args || args->gameUIChangeType != GameUIChangeType::Rank) return;
  const GameRankData& r = args->RankData;
  // The service gets the score before the id check, so it is passed on even when it belongs to
  // another runner's head.
  GameService::Instance().GameChangeScore(r.PlayerId, r.Score, r.distance, r.StepIndex, r.TotalSteps, r.HeroId);
  if (r.PlayerId != RandData.PlayerId) return;
  auto* rt = Rect();
  auto* engine = vk::engine::Engine::Current();
  if (!rt || !engine) return;
  float target = HeadX(r.StepIndex, r.TotalSteps);
  // The new move reads its start from the current x, so replacing one halfway goes on from there
  // without a jump.
  if (move_) move_.Kill();
  move_ = engine->Service<vk::engine::TweenManager>()
              .To([rt] { return rt->anchoredPosition.x; }, [rt](float x) { rt->anchoredPosition.x = x; }, target,
                  MoveSeconds)
              .SetTarget(&Owner());
}

}  // namespace Vaskel
