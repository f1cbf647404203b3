#pragma once
#include "battle/game_rank_data.h"
#include "engine/tween.h"
#include "framework/event_pool.h"
#include "framework/ui.h"

namespace vk::engine {
class RectTransform;
}

namespace Vaskel {

// One runner's head on the HUD's progress line. The line runs from HeadStartX to
// HeadStartX + TrackLength in the units of the rank bar (a 1080-wide reference screen).
class GameRankNode : public vk::fw::UIFormLogic {
 public:
  static constexpr float HeadStartX = 145;
  static constexpr float TrackLength = 780;
  static constexpr double MoveSeconds = 0.2;

  const char* TypeName() const override { return "GameRankNode"; }

  // Where a runner at `stepIndex` of `totalSteps` stands: the share of the road is a
  // floating ratio held to [0, 1], and 0 for a road without steps (a one-letter level).
  static float HeadX(int stepIndex, int totalSteps);

  void ResetGameRankData(const GameRankData& randData);
  void SetHead(bool isAi, int infoId);
  // The head's place on the line (its anchored x in the rank bar).
  float X() const;
  // Puts the head at x at once, dropping a move under way.
  void SetX(float x);

  GameRankData RandData;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChangeScore(const void* sender, const vk::fw::GameEventArgs& e);
  vk::engine::RectTransform* Rect() const;

  vk::fw::SubscriptionId subscription_ = 0;
  vk::fw::EventComponent* subscribedPool_ = nullptr;
  vk::engine::TweenHandle move_;
};

}  // namespace Vaskel
