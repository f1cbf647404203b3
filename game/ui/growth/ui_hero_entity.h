#pragma once
#include "engine/math.h"
#include "entity/entity.h"
#include "entity/entity_data.h"

namespace Vaskel {

class GMHeroInfo;

// What a hero model shown inside a screen is shown with: the hero, an offset added to
// its world position once placed under the parent, and its world rotation.
class UIHeroEntityData : public EntityData {
 public:
  UIHeroEntityData(int entityId, int typeId) : EntityData(entityId, typeId) {}
  int HeroId = 0;
  vk::engine::Vec3 Offset{};
  vk::engine::Quat Quaternion{};
};

// A hero model placed under a screen's node and drawn by that screen's own camera: the
// whole model is on the layer "3DUI", which only such cameras see.
class UIHeroEntity : public Entity {
 public:
  static constexpr const char* LayerName = "3DUI";
  const char* TypeName() const override { return "UIHeroEntity"; }
  const GMHeroInfo* HeroInfo() const { return heroInfo_; }
  int HeroId() const { return HeroEntityData ? HeroEntityData->HeroId : 0; }

  std::shared_ptr<UIHeroEntityData> HeroEntityData;
  vk::engine::Vec3 MoveDirection{};
  float Offset = 0;

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnShow(const vk::engine::UserData& userData) override;

 private:
  const GMHeroInfo* heroInfo_ = nullptr;
};

}  // namespace Vaskel
