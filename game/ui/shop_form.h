#pragma once
#include <map>
#include <memory>
#include <vector>

#include "data/gm_hero_info.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/timer.h"
#include "platform/call_back_status.h"
#include "ui/reward_video.h"
#include "ui/u_gui_form.h"
#include "ui/video_button_row.h"

namespace vk::engine {
class Camera;
class RawImage;
class Text;
}  // namespace vk::engine

namespace Vaskel {

class ScrollList;
class ShopItem;

// The hero shop: the heroes' list ("mList" of ShopItem), a turning 3D preview of the
// player's hero (drawn by the shop's own camera into the game's hero texture and shown
// by "UI3DImage", turned by dragging over it), the random unlock for diamonds with its
// highlight run over the locked heroes, and diamonds for a rewarded video.
class ShopForm : public UGuiForm {
 public:
  static constexpr int CostPerOpenHero = 1000;
  static constexpr double HighlightSeconds = 0.15;
  static constexpr int HighlightSound = 1020;
  static constexpr const char* VideoPlace = "1";
  static constexpr const char* AllOpenText = "<color=#FBCD42>已全部解锁！</color>";
  // Warnings are a light red: the message's dark plate leaves a full red unreadable.
  static constexpr const char* NoDiamondsText = "<color=#FFB4A8>钻石不足！</color>";
  static constexpr int PreviewEntityType = 5001;

  const char* TypeName() const override { return "ShopForm"; }

  // What the random unlock costs and charges with `openHeroes` open: 1000 for each,
  // and 1000 while none is.
  static int UnlockCost(int openHeroes);
  // The winner's place among `lockedCount` locked heroes for a draw of r in [1, n):
  // the first locked hero is won only when it is the last one.
  static int WinnerPlace(int lockedCount, int r);

  void ShowView();
  void ItemClickBack(const GMHeroInfo& info);
  // A tap on a hero still locked: says how heroes are won.
  void LockedHeroClick();
  static std::string LockedHeroText(int cost);
  void OnCloseButton();
  void SkinBtnClick();
  void AttireBtnClick();
  void RandomBtnClick();
  void VideoBtnClick();
  RewardVideo& Video() { return video_; }

  bool IsClick() const { return IsClick_; }
  bool Highlighting() const { return static_cast<bool>(timer_); }
  int Cost() const { return mCost; }
  int PreviewHeroId() const { return mHeroId; }
  int PreviewEntityId() const { return mHeroEntityId; }
  vk::engine::Camera* PreviewCamera() const { return UI3DCamera; }
  vk::engine::SceneObject* ComposeNode() const { return mComposeNode.Get(); }
  const std::vector<GMHeroInfo>& ConfigData() const { return ConfigDataArr; }
  // The entry showing row `index` now, or nullptr when no entry shows it.
  ShopItem* ItemAt(int index) const;

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnOpen(const vk::engine::UserData& userData) override;
  void OnClose(bool isShutdown, const vk::engine::UserData& userData) override;

 private:
  void BuildPreviewRig();
  void ListRenderHan(int index, vk::engine::SceneObject& node);
  void RefreshItems();
  void HighlightTick();
  void StopHighlight();
  void ProduceSkin(const GMHeroInfo& info);
  void HidePreview();
  void SetTab(bool skin);
  void OnVideoResult(CallBackStatus status);

  std::vector<GMHeroInfo> ConfigDataArr;
  std::map<int, vk::engine::Ref<ShopItem>> ItemDic;
  ScrollList* mList = nullptr;
  vk::engine::SceneObject* closeBtn = nullptr;
  vk::engine::Text* mRandomCostTF = nullptr;
  vk::engine::Text* mVideoCostTF = nullptr;
  vk::engine::RawImage* UI3DImage = nullptr;
  vk::engine::ObjectRef mUI3DNode;
  vk::engine::ObjectRef mComposeNode;
  vk::engine::Camera* UI3DCamera = nullptr;
  int mHeroEntityId = 0;
  int mHeroId = 0;
  bool IsClick_ = false;
  int mCost = 0;
  vk::engine::TimerId timer_{};
  std::vector<int> arr;
  size_t mIndex = 0;
  vk::engine::Ref<ShopItem> cuttItem;
  int winnerRow_ = -1;
  RewardVideo video_;
  VideoButtonRow buttons_;
};

}  // namespace Vaskel
