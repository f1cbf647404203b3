#pragma once
#include <string>
#include <vector>

#include "data/gm_battle_pattern_info.h"
#include "framework/event_pool.h"
#include "ui/u_gui_form.h"

namespace Vaskel {

class ScrollList;
class UIChangeEventArgs;

// The home screen: the scrolling mode cards (one per battle mode and a last "coming
// soon" card), the player's head, the diamonds, and the start, shop, check-in and
// settings buttons, and the entry to the growth screen. Opened with true it only warms up and stays hidden.
class HomeForm : public UGuiForm {
 public:
  static constexpr double StartRearm = 0.6;
  const char* TypeName() const override { return "HomeForm"; }

  void ShowView();
  void ListRenderHan(int index, vk::engine::SceneObject& node);
  void OnBtnStartGameClick();
  void OnBtnShopClick();
  void OnBtnCheckinClick();
  void OnBtnGrowClick();
  void OnBtnGiftClick();
  void OnBtnSettingClick();
  bool IsClick() const { return isClick_; }
  bool OpenedForPreload() const { return mData; }
  const std::vector<GMBattlePatternInfo>& ConfigData() const { return configData_; }
  ScrollList* List() const;
  // The entry of the card most in view in the carousel; -1 when none shows.
  int CardInView() const;
  // What 开始 says when the card in view is a locked mode.
  static std::string LockedStartText(int condition);

 protected:
  void Awake() override;
  void OnInit(const vk::engine::UserData& userData) override;
  void OnOpen(const vk::engine::UserData& userData) override;
  void OnClose(bool isShutdown, const vk::engine::UserData& userData) override;

 private:
  void OnUIChange(const UIChangeEventArgs& e);
  void BindList();
  void ShowGiftButton();
  // Brings the card of the mode into view.
  void ShowModeCard(int mode);

  std::vector<GMBattlePatternInfo> configData_;
  bool configRead_ = false;
  int mHeroId = 0;
  bool isClick_ = true;
  bool mData = false;
  bool subscribed_ = false;
  vk::fw::SubscriptionId subscription_{};
};

}  // namespace Vaskel
