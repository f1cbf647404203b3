#pragma once
#include <memory>
#include <string>

#include "battle/base_entity.h"
#include "battle/battle_event_data.h"
#include "battle/game_base.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/timer.h"

namespace Vaskel {

class CubeAnimationComponent;
class WordControl;

class CubeBaseEntityData : public BaseEntityData {
 public:
  CubeBaseEntityData(int entityId, int typeId, bool isHero, int cubeIndex, int propType, int roadIndex, std::string up,
                     vk::engine::Vec3 roadPos, std::string down, int groundType)
      : BaseEntityData(entityId, typeId, isHero),
        PropType(propType),
        CubeIndex(cubeIndex),
        RoadIndex(roadIndex),
        RoadPos(roadPos),
        UpWord(std::move(up)),
        DownWord(std::move(down)),
        groundType(groundType) {}
  int PropType = 1;
  int CubeIndex = 0;  // along the road, from 0
  int RoadIndex = 1;
  vk::engine::Vec3 RoadPos{};  // where the road's bricks are laid from
  std::string UpWord;          // the letter
  std::string DownWord;        // the character, or empty
  int groundType = static_cast<int>(GroundType::Horizontal);
};

enum class CubeType { Idle = 1, Active = 2, Trigger = 3 };

// A brick of the hit-brick roads and a block of the stack towers. Bricks wait to be
// smashed by the runner passing them; blocks answer, one at a time, the letter due on
// their road and send the runner onto their top.
class CubeBaseEntity : public BaseEntity, public ModeEntity {
 public:
  static constexpr float HideAfterSmashSeconds = 2;
  static constexpr int SmashSound = 1013;

  ModeEntityKind GetModeEntityKind() const override { return ModeEntityKind::Cube; }
  int ModeRoadIndex() const override { return RoadIndex; }
  bool ModeIsHero() const override { return IsHero(); }
  int ModeCubeIndex() const override { return CubeIndex; }
  bool CheckBeAtt(float x) override;

  void OnCubeEvent(const void* sender, const vk::fw::GameEventArgs& e);
  void InputSuc(const CubeSendData& data);
  void SendPlayerPos();
  void ShowABC();

  std::shared_ptr<CubeBaseEntityData> entityData;
  CubeType cubeType = CubeType::Idle;
  int groundType = static_cast<int>(GroundType::Horizontal);
  vk::engine::Vec3 volume{1, 1, 1};
  vk::engine::Vec3 RoadPos{};
  int CubeIndex = 0;
  int RoadIndex = 0;
  WordControl* wordControl = nullptr;
  CubeAnimationComponent* cubeAnimation = nullptr;
  vk::engine::ObjectRef mEffectSmash;
  vk::engine::ObjectRef mTransformCube;
  vk::engine::ObjectRef mTransformABC;
  vk::engine::TimerId mHideTimer{};

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnShow(const vk::engine::UserData& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnHide(bool isShutdown, const vk::engine::UserData& userData) override;

 private:
  bool HitBrick() const;
  void CancelHideTimer();
  void ShowSmash(bool show);
};

}  // namespace Vaskel
