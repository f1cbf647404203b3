#include "ui/player_head.h"

#include <algorithm>

#include "data/gm_player_exp_info.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "framework/data_table.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "profile/ui_change_event_args.h"

namespace Vaskel {

// 30 of 120 gives 0.25; experience beyond the need is held at 1.
float PlayerHead::ExpRatio(int exp, int needed, bool hasRow) {
  if (!hasRow || needed <= 0) return 1;
  return std::clamp(static_cast<float>(exp) / static_cast<float>(needed), 0.0f, 1.0f);
}

void PlayerHead::OnEnable() {
  auto* events = GameEntry::Event();
  // The flag keeps one subscription at a time, so repeated enabling doesn't draw twice per change,
  // and OnDisable knows whether there is one to drop.
  if (!events || subscribed_) return;
  subscription_ = events->Subscribe<UIChangeEventArgs>([this](const void*, const UIChangeEventArgs& e) {
    if (e.uiChangeType == UiChangeType::ExpChange) ShowHead();
  });
  subscribed_ = true;
}

void PlayerHead::OnDisable() {
  if (!subscribed_) return;
  if (auto* events = GameEntry::Event()) events->Unsubscribe(subscription_);
  subscribed_ = false;
}

void PlayerHead::ShowHead() {
  auto* profile = PlayerService::Instance().UserData();
  const int level = profile ? profile->PlayerLevel() : 0;
  const int exp = profile ? profile->Exp() : 0;
  auto* tables = GameEntry::DataTable();
  auto* table = tables ? tables->GetDataTable<GMPlayerExpInfo>() : nullptr;
  const GMPlayerExpInfo* row = table ? table->GetDataRow(level) : nullptr;
  const int needed = row ? row->Exp : 0;
  auto& owner = Owner();
  if (auto* obj = owner.FindDescendant("mProTF"))
    if (auto* text = obj->GetComponent<vk::engine::Text>())
      text->text = std::to_string(exp) + "/" + std::to_string(needed);
  if (auto* obj = owner.FindDescendant("mLevelTF"))
    if (auto* text = obj->GetComponent<vk::engine::Text>()) text->text = "Lv:" + std::to_string(level);
  if (auto* bar = owner.FindDescendant("mProBg")) {
    // The bar slides rather than shrinks: a ratio of 0.25 gives 0.25 * 256 - 256 = -192, a quarter
    // of the way from empty to full.
    const float x = ExpRatio(exp, needed, row != nullptr) * BarWidth - BarWidth;
    if (auto* rect = bar->GetComponent<vk::engine::RectTransform>())
      rect->anchoredPosition = {x, 0.5f};
    bar->GetTransform().SetLocalPosition({x, 0.5f, 0});
  }
}

}  // namespace Vaskel
