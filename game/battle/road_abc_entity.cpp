#include "battle/road_abc_entity.h"

#include "battle/battle_world.h"
#include "util/gm_debug.h"
#include "learning/pinyin_display.h"

namespace Vaskel {

namespace {
// UpText and DownText return references, so a missing text needs a string that outlives the call.
const std::string kEmpty;
constexpr vk::engine::Color kWhite{1, 1, 1, 1};
}  // namespace

void RoadABCEntity::OnInit(const vk::engine::UserData& userData) {
  Entity::OnInit(userData);
  auto* up = Owner().FindChild("Up");
  auto* down = Owner().FindChild("Down");
  if (up) up_.Reset(up->GetComponent<vk::engine::Text3D>());
  if (down) down_.Reset(down->GetComponent<vk::engine::Text3D>());
  ErrorObj = Owner().FindChild("Error");
  if (!up_ || !down_ || !ErrorObj.Get())
    GMDebug::Error("RoadABCEntity: the asset lacks one of the children Up, Down (with a Text3D) and Error");
}

void RoadABCEntity::OnShow(const vk::engine::UserData& userData) {
  Entity::OnShow(userData);
  roadABCEntityData = GetEntityData<RoadABCEntityData>();
  if (!roadABCEntityData) return;
  const auto& data = *roadABCEntityData;
  if (auto* up = up_.Get()) {
    up->text = data.IsAiRoadType ? std::string() : PinyinDisplay::ToDisplay(data.Up);
    up->color = kWhite;
  }
  if (auto* down = down_.Get()) {
    down->text = data.IsAiRoadType ? std::string() : data.Down;
    down->color = kWhite;
  }
  if (auto* error = ErrorObj.Get()) error->SetActive(false);
  CachedTransform().SetLocalScale(vk::engine::Vec3::One());
  CachedTransform().SetPosition(RoadCubeEntity::PositionFor(data.Index, data.RoadType));
}

void RoadABCEntity::SetColor(bool wrong) {
  if (auto* up = up_.Get()) up->color = wrong ? WrongColor : RightLetterColor;
  if (auto* down = down_.Get()) down->color = wrong ? WrongColor : RightCharacterColor;
}

void RoadABCEntity::SetError() {
  if (auto* error = ErrorObj.Get()) error->SetActive(true);
  // A second error can arrive in mid-shake. The old shake is stopped and the scale set to 1 first,
  // because a punch begun at a distorted scale would also end there.
  Tween_.Kill();
  CachedTransform().SetLocalScale(vk::engine::Vec3::One());
  // A punch ends where it started, so the tile comes back to unit scale.
  if (auto* tweens = BattleTweens()) Tween_ = tweens->PunchScale(Owner(), {0.3f, 0.3f, 0.3f}, 0.3, 10, 1);
}

void RoadABCEntity::OnHide(bool isShutdown, const vk::engine::UserData& userData) {
  if (auto* up = up_.Get()) {
    up->text.clear();
    up->color = kWhite;
  }
  if (auto* down = down_.Get()) {
    down->text.clear();
    down->color = kWhite;
  }
  // The tile's next use must not point to the cube of this one.
  roadCubeEntity_.Reset(nullptr);
  Tween_.Kill();
  CachedTransform().SetLocalScale(vk::engine::Vec3::One());
  Entity::OnHide(isShutdown, userData);
}

const std::string& RoadABCEntity::UpText() const { return up_ ? up_->text : kEmpty; }
const std::string& RoadABCEntity::DownText() const { return down_ ? down_->text : kEmpty; }
vk::engine::Color RoadABCEntity::UpColor() const { return up_ ? up_->color : kWhite; }
vk::engine::Color RoadABCEntity::DownColor() const { return down_ ? down_->color : kWhite; }
bool RoadABCEntity::ErrorShown() const {
  // An asset without the mark counts as showing no error.
  auto* error = ErrorObj.Get();
  return error && error->ActiveSelf();
}

}  // namespace Vaskel
