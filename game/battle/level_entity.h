#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/ai_eneity.h"
#include "battle/battle_event_data.h"
#include "battle/level_road_data.h"
#include "battle/prop_entity.h"
#include "battle/road_abc_entity.h"
#include "battle/road_cube_entity.h"
#include "learning/syllable_tally.h"
#include "engine/scene.h"
#include "entity/entity.h"
#include "entity/entity_data.h"
#include "framework/event_pool.h"

namespace Vaskel {

class LevelEntityData : public EntityData {
 public:
  explicit LevelEntityData(int typeId = 1001) : EntityData(typeId) {}
  int Level = 1;
  bool IsPreload = false;  // shown only to warm the entity pool
};

// The race of the match and pursuit modes: one road per runner, the letter tiles of
// the player's road, the cubes each right letter (or robot step) raises, the
// punctuation marks that fill in by themselves, and the pursuit catch.
class LevelEntity : public Entity {
 public:
  static constexpr const char* Punctuation = "[\\，\\。\\？\\！\\,\\.\\?\\!]";
  // Robots decide on frames whose count is a multiple of this.
  static constexpr int RobotFrameInterval = 15;
  static constexpr float CatchDistance = 1.2f;
  // Where the pursuit's robot starts, behind the player at −1. It walks one unit a step
  // from there, so it comes within CatchDistance once its steps outnumber the player's
  // right letters by −2 − ChaserStartX: the slow child's head start.
  static constexpr float ChaserStartX = -4;
  // The most steps the chaser's decisions give it in a second (60 frames a second).
  static constexpr float ChaserStepsPerSecond = 60.0f / RobotFrameInterval;

  // The level now shown; none while no real level is.
  static LevelEntity* Instance() { return s_instance; }

  void AddAI(int roadType, const std::string& text, const std::string& spell, bool isAi, float offectX);
  // False when no cube rose (not in play, no runner, or the road is complete).
  bool AddRoadCube(int roadType, bool isAiRoad);
  // A cube of that road has appeared and called its runner.
  void OnCubeShown(int cubeRoad);
  void AddRoadABC(int index, int roadType, const std::string& Up, const std::string& Down, bool IsAIRoad,
                  bool IsChinese);
  void AddProp(int index, int roadType, int propType, bool isAIRoad, int count);
  void RemoveProp(int roadID, PropEntity* prop);
  // The tile at that position of the road's list; nullptr when out of range.
  RoadABCEntity* GetRoadABCEntity(int roadType, int stepIndex) const;
  // Letter `next` of the runner's road; empty when there is none.
  std::string GetAbc(const AiEneity* ai, int next) const;

  void RemoveAllAi();
  void RemoveAllRoadCube();
  void RemoveAllRoadABC();
  void RemoveAllProp();

  AiEneity* CurPlayerEntity() const { return curPlayerEntity_.Get(); }
  // The runners, player included, in the order they appeared (live ones only).
  std::vector<AiEneity*> Runners() const;
  std::vector<RoadCubeEntity*> Cubes(int roadType) const;
  std::vector<RoadABCEntity*> Tiles(int roadType) const;
  int TargetIndex(int roadType) const;
  const std::vector<std::string>& Letters(int roadType) const;
  GameMode Mode() const;
  // The first runner on the road; nullptr when none.
  AiEneity* FindRunner(int roadType) const;
  AiEneity* FindRobot() const;
  // The player's syllables as typed so far, for the mistake book.
  const SyllableTally& Tally() const { return tally_; }
  // Hands the player's syllables to the mistake book, once per level.
  void RecordMistakes();

  std::shared_ptr<LevelEntityData> levelEntityData;
  vk::engine::Ref<LevelRoadData> roads;
  std::map<int, int> TargetIndexs;
  int ErrorKeyCount = 0;
  bool isRecordError = false;
  int TotalABC = 0;
  int TotalStepCount = 0;

 protected:
  void OnShow(const vk::engine::UserData& userData) override;
  void OnHide(bool isShutdown, const vk::engine::UserData& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnDestroy() override;

 private:
  void OnKeyBoardEvent(const void* sender, const vk::fw::GameEventArgs& e);
  void OnShowEntitySuccess(const void* sender, const vk::fw::GameEventArgs& e);
  void RegisterCube(RoadCubeEntity& cube);
  bool FillPunctuation(int raiseRoad, bool isAiRoad);
  int FillRoadFor(int cubeRoad) const;
  // The index of the road's last cube shown; 0 while none is.
  int LastRaisedCube(int roadType) const;
  void RobotSteps();
  void CheckCatch();
  // The level's text, its typed spelling and its toned one (empty when unknown).
  bool ChooseLevelText(std::string& text, std::string& spell, std::string& toned) const;

  static inline LevelEntity* s_instance = nullptr;

  std::vector<vk::engine::Ref<AiEneity>> AiEntitys;
  vk::engine::Ref<AiEneity> curPlayerEntity_;
  std::map<int, std::vector<vk::engine::Ref<RoadCubeEntity>>> RoadCubes;
  std::map<int, std::vector<vk::engine::Ref<RoadABCEntity>>> RoadABCs;
  std::map<int, std::vector<std::string>> mRoadABCLetters;
  std::map<int, std::vector<vk::engine::Ref<PropEntity>>> Props;
  // Entity ids of what this level asked to be shown and still owns, so tear-down can
  // hide what has not appeared yet too.
  std::vector<int> shownIds_;
  std::map<int, int> nextIndex_;  // the last cube index asked for, per cube road
  std::map<int, int> unshown_;    // cubes asked for that have not appeared yet
  bool caught_ = false;
  SyllableTally tally_;
  std::string toned_;                    // the level's toned spelling; empty when unknown
  std::vector<std::string> spoken_;      // what is said as each syllable of the player's road is done
  bool mistakesRecorded_ = false;
  vk::fw::SubscriptionId keySubscription_ = 0;
  vk::fw::SubscriptionId showSubscription_ = 0;
  vk::fw::EventComponent* subscribedPool_ = nullptr;
};

}  // namespace Vaskel
