#pragma once
#include "data/gm_hero_info.h"
#include "engine/component.h"
#include "engine/pointer_events.h"
#include "framework/event_pool.h"

namespace vk::engine {
class Image;
}

namespace Vaskel {

class ShopForm;

// One hero of the shop's list: "m_IconImage" (the hero's picture, dimmed with
// "mLock" shown while locked), "m_SelectButton" (the frame). A tap on an open hero
// makes it the player's hero.
class ShopItem : public vk::engine::Component, public vk::engine::PointerClickHandler {
 public:
  static constexpr const char* FrameCurrent = "ShopFrom/SC_daojukuang";
  static constexpr const char* FrameNormal = "ShopFrom/SDJM_daojukuang";
  static constexpr const char* FrameHighlight = "ShopFrom/SDJM_daojukuang_01";

  const char* TypeName() const override { return "ShopItem"; }

  void InitData(const GMHeroInfo& info, ShopForm* shopForm, int rowIndex);
  // Every part is set on every view, so a reused entry never keeps another hero's look.
  void SetView();
  void ShowAni(bool bgBool);
  void OnSelectEvent();
  void OnPointerClick(const vk::engine::PointerEventData&) override { OnSelectEvent(); }
  bool IsOpen() const;
  bool HasHero() const { return hasHero_; }
  int RowIndex() const { return rowIndex_; }
  const GMHeroInfo& HeroInfo() const { return mHeroInfo; }
  bool Highlighted() const { return highlighted_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  vk::engine::Image* Part(const char* name) const;

  GMHeroInfo mHeroInfo;
  bool hasHero_ = false;
  bool highlighted_ = false;
  int rowIndex_ = -1;
  ShopForm* mShopform = nullptr;
  vk::fw::SubscriptionId subscription_{};
  bool subscribed_ = false;
};

}  // namespace Vaskel
