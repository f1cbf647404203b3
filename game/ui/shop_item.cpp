#include "ui/shop_item.h"

#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "profile/gm_hero_manager.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/shop_form.h"
#include "ui/u_gui_form.h"
#include "profile/ui_change_event_args.h"

namespace Vaskel {

namespace {
constexpr vk::engine::Color kOpenTint{1, 1, 1, 1};
// A locked hero shows as a dark shape: the child sees who is still to win.
constexpr vk::engine::Color kLockedTint{0.29f, 0.31f, 0.45f, 1};
}  // namespace

vk::engine::Image* ShopItem::Part(const char* name) const {
  auto* o = Owner().FindDescendant(name);
  return o ? o->GetComponent<vk::engine::Image>() : nullptr;
}

void ShopItem::OnEnable() {
  auto* events = GameEntry::Event();
  if (!events || subscribed_) return;
  subscription_ = events->Subscribe<UIChangeEventArgs>([this](const void*, const UIChangeEventArgs& e) {
    if (e.uiChangeType == UiChangeType::UnlockingSkin && hasHero_) SetView();
  });
  subscribed_ = true;
}

void ShopItem::OnDisable() {
  if (!subscribed_) return;
  if (auto* events = GameEntry::Event()) events->Unsubscribe(subscription_);
  subscribed_ = false;
}

void ShopItem::InitData(const GMHeroInfo& info, ShopForm* shopForm, int rowIndex) {
  mHeroInfo = info;
  hasHero_ = true;
  mShopform = shopForm;
  rowIndex_ = rowIndex;
  highlighted_ = false;
  SetView();
}

bool ShopItem::IsOpen() const { return hasHero_ && GMHeroManager::Instance().FindOpenStatus(mHeroInfo.Id(), 0); }

void ShopItem::SetView() {
  const bool open = IsOpen();
  if (auto* icon = Part("m_IconImage")) {
    icon->sprite = hasHero_ ? "Hero/" + mHeroInfo.Icon : std::string();
    icon->color = open ? kOpenTint : kLockedTint;
  }
  if (auto* lock = Owner().FindDescendant("mLock")) lock->SetActive(hasHero_ && !open);
  if (auto* frame = Part("m_SelectButton")) {
    auto* user = PlayerService::Instance().UserData();
    const bool current = hasHero_ && user && user->CurHeroId() == mHeroInfo.Id();
    frame->sprite = highlighted_ ? FrameHighlight : current ? FrameCurrent : FrameNormal;
  }
}

void ShopItem::ShowAni(bool bgBool) {
  highlighted_ = bgBool;
  if (auto* frame = Part("m_SelectButton")) frame->sprite = bgBool ? FrameHighlight : FrameNormal;
}

void ShopItem::OnSelectEvent() {
  if (!mShopform || !mShopform->Available() || mShopform->IsClick()) return;
  // A locked hero answers too: it says how it is won.
  if (hasHero_ && !IsOpen()) {
    UGuiForm::PlayClickSound();
    mShopform->LockedHeroClick();
    return;
  }
  if (!IsOpen()) return;
  UGuiForm::PlayClickSound();
  PlayerService::Instance().SetCurHeroId(mHeroInfo.Id(), false);
  mShopform->ItemClickBack(mHeroInfo);
}

}  // namespace Vaskel
