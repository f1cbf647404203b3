#pragma once
#include <memory>
#include <string>

#include "battle/road_cube_entity.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "engine/world_shapes.h"
#include "entity/entity.h"
#include "entity/entity_data.h"

namespace Vaskel {

class RoadABCEntityData : public EntityData {
 public:
  explicit RoadABCEntityData(int typeId = 3001) : EntityData(typeId) {}
  int RoadType = 1;
  int Index = 1;
  std::string Up;    // the letter
  std::string Down;  // the character over the first letter of its syllable, else empty
  bool IsAiRoadType = false;
  bool IsChinese = false;
};

// A letter tile of the player's road.
class RoadABCEntity : public Entity {
 public:
  static constexpr vk::engine::Color WrongColor{1, 0, 0, 1};
  static constexpr vk::engine::Color RightLetterColor{0, 1, 0, 1};
  static constexpr vk::engine::Color RightCharacterColor{0, 1, 122.0f / 255.0f, 1};

  // Red for a wrong key; green letter and character once typed right.
  void SetColor(bool wrong);
  // Shows the error mark (it stays) and shakes the tile.
  void SetError();

  RoadCubeEntity* GetRoadCubeEntity() const { return roadCubeEntity_.Get(); }
  void SetRoadCubeEntity(RoadCubeEntity* cube) { roadCubeEntity_.Reset(cube); }

  const std::string& UpText() const;
  const std::string& DownText() const;
  vk::engine::Color UpColor() const;
  vk::engine::Color DownColor() const;
  bool ErrorShown() const;

  std::shared_ptr<RoadABCEntityData> roadABCEntityData;

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnShow(const vk::engine::UserData& userData) override;
  void OnHide(bool isShutdown, const vk::engine::UserData& userData) override;

 private:
  vk::engine::Ref<vk::engine::Text3D> up_, down_;
  vk::engine::ObjectRef ErrorObj;
  vk::engine::Ref<RoadCubeEntity> roadCubeEntity_;
  vk::engine::TweenHandle Tween_;
};

}  // namespace Vaskel
