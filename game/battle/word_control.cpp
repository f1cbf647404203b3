#include "battle/word_control.h"

#include "battle/battle_event_data.h"
#include "battle/battle_world.h"
#include "battle/game_service.h"
#include "engine/scene_object.h"
#include "engine/world_shapes.h"

namespace Vaskel {

namespace {
const vk::engine::Color kBlack{0, 0, 0, 1}, kWhite{1, 1, 1, 1}, kGreen{0.1f, 0.7f, 0.2f, 1};
}

void WordControl::Find() {
  auto text = [this](const char* name) -> vk::engine::Text3D* {
    auto* o = Owner().FindChild(name);
    return o ? o->GetComponent<vk::engine::Text3D>() : nullptr;
  };
  UpText.Reset(text("Up"));
  DownText.Reset(text("Down"));
  ErrorObj.Reset(Owner().FindChild("Error"));
}

void WordControl::OnShow(const WordData& data) {
  wordData = data;
  Find();
  auto* up = UpText.Get();
  auto* down = DownText.Get();
  if (up) up->text = data.IsAiRoadType ? std::string() : data.Up;
  if (down) {
    down->text = data.IsAiRoadType ? std::string() : data.Down;
    down->Owner().SetActive(data.GroundType == static_cast<int>(GroundType::Horizontal));
  }
  if (auto* error = ErrorObj.Get()) error->SetActive(false);
  if (GameService::Instance().GameMode == GameMode::HitBrickMode) {
    if (up) up->color = kBlack;
    if (down) down->color = kBlack;
  }
}

void WordControl::OnHide() {
  for (auto* t : {UpText.Get(), DownText.Get()})
    if (t) {
      t->text.clear();
      t->color = kWhite;
    }
  Tween_.Kill();
}

void WordControl::ShowAnswer(bool right) {
  if (right) {
    for (auto* t : {UpText.Get(), DownText.Get()})
      if (t) t->color = kGreen;
    return;
  }
  auto* error = ErrorObj.Get();
  auto* timers = BattleTweens();
  if (!error || !timers) return;
  error->SetActive(true);
  Tween_.Kill();
  vk::engine::ObjectRef plate(error);
  Tween_ = timers->Sequence().AppendInterval(0.4).AppendCallback([plate] {
    if (auto* o = plate.Get()) o->SetActive(false);
  });
}

}  // namespace Vaskel
