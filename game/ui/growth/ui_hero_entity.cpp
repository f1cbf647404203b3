#include "ui/growth/ui_hero_entity.h"

#include "battle/ai_role_controller.h"
#include "engine/layers.h"
#include "engine/scene_object.h"
#include "profile/gm_hero_manager.h"
#include "util/gm_debug.h"

namespace Vaskel {

namespace {
std::shared_ptr<UIHeroEntityData> HeroData(const vk::engine::UserData& userData) {
  const auto* data = std::any_cast<std::shared_ptr<EntityData>>(&userData);
  return data ? std::dynamic_pointer_cast<UIHeroEntityData>(*data) : nullptr;
}
}  // namespace

void UIHeroEntity::OnInit(const vk::engine::UserData& userData) {
  Entity::OnInit(userData);
  if (auto data = HeroData(userData)) {
    HeroEntityData = data;
    heroInfo_ = GMHeroManager::GetHeroInfo(data->HeroId);
  }
}

void UIHeroEntity::OnShow(const vk::engine::UserData& userData) {
  Entity::OnShow(userData);
  auto data = HeroData(userData);
  if (!data) {
    GMDebug::LogError("UIHeroEntity: shown without a UIHeroEntityData");
    return;
  }
  const int layer = vk::engine::LayerTable::NameToLayer(LayerName);
  if (layer >= 0) Owner().SetLayerRecursively(layer);
  HeroEntityData = data;
  heroInfo_ = GMHeroManager::GetHeroInfo(data->HeroId);
  if (Owner().ChildCount() > 0)
    if (auto* role = Owner().GetChild(0)->GetComponentInChildren<AiRoleController>(true)) role->SetRole(data->HeroId);
  auto& transform = Owner().GetTransform();
  if (auto* parent = data->ParentTransform()) Owner().SetParent(parent, false);
  transform.SetLocalPosition({0, 0, 0});
  transform.SetPosition(transform.Position() + data->Offset);
  transform.SetRotation(data->Quaternion);
}

}  // namespace Vaskel
