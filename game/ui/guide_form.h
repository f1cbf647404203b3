#pragma once
#include <array>
#include <initializer_list>
#include <string>

#include "engine/scene.h"
#include "engine/timer.h"
#include "engine/tween.h"
#include "framework/event_pool.h"
#include "ui/u_gui_form.h"

namespace vk::engine {
class Text;
}

namespace Vaskel {

// The guide's overlay: darkens the screen ("MaskImg"), shows a copy of the one control
// to tap under "AddNode" with a tip ("mPanelTips"/"TextGuideTips") and the pointing
// hand ("finger"), and does that control's action when the tap target over it
// ("mClickBtn") is tapped. Steps without a control show the tip alone and let every
// tap through.
class GuideForm : public UGuiForm {
 public:
  static constexpr std::array<const char*, 8> StrArr = {
      "",
      "输入赛道上的拼音，跑起来吧！",
      "再接再厉，跑到终点吧",
      "请输入正确的文字拼音",
      "拼音正确，请点击确定",
      "拼错也没事，点击删除重新拼！",
      "可以兑换皮肤，一起来看看吧",
      "点击按钮解锁皮肤"};
  static constexpr double ShopWaitInterval = 0.1;
  // Past this the shop is taken as never opening and the step is dropped.
  static constexpr int ShopWaitTicks = 50;
  static constexpr float MoveSeconds = 0.3f;

  const char* TypeName() const override { return "GuideForm"; }

  void OnClick();
  void OnCloseButton();
  const std::string& Keys() const { return Keys_; }
  // The control the step points at now, or nullptr.
  vk::engine::SceneObject* Highlighted() const { return highlighted_.Get(); }
  std::string Tip() const;
  bool MaskShown() const;

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnOpen(const vk::engine::UserData& userData) override;
  void OnClose(bool isShutdown, const vk::engine::UserData& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

 private:
  static std::string Upper(std::string s);
  void GuideHan();
  void GameStep();
  // Types on the race's screen as a tap on its key does; false when it is not open.
  bool Type(const std::string& typed);
  // Stores the steps done and closes: the redraws the stores ask for are not shown.
  void Finish(std::initializer_list<const char*> done);
  void ShowStep(int tip, vk::engine::SceneObject* control);
  // The word steps of a hit-brick race point at what the box needs next, however the
  // box was typed (the guide's copy, the screen's keys, the computer's keyboard): the
  // next letter, submit once the word is whole, delete after a wrong letter. A right
  // word sent by any of them completes the steps.
  void FollowWord();
  // Keeps the pointing hand wholly on screen beside the tap target placed at `target`.
  void PlaceFinger(const vk::engine::Vec2& targetPosition, const vk::engine::Vec2& targetSize);
  void AddAbcNode(vk::engine::SceneObject* control);
  void ClearCopy();
  void WaitForShop();
  void CancelTimer();
  void Subscribe();
  void Unsubscribe();

  vk::engine::Text* TextGuideTips = nullptr;
  vk::engine::SceneObject* mClickBtn = nullptr;
  vk::engine::SceneObject* AddNode = nullptr;
  vk::engine::SceneObject* finger = nullptr;
  vk::engine::SceneObject* MaskImg = nullptr;
  vk::engine::SceneObject* mPanelTips = nullptr;
  std::string Keys_;
  std::string Abc;
  int index = 0;
  vk::engine::TimerId timer_{};
  int shopWaits_ = 0;
  vk::engine::ObjectRef highlighted_;
  vk::engine::TweenHandle move_;
  // What a tap on the tap target types in the word steps.
  std::string pointedTyped_;
  // The box's text and the word due when the guide last looked, to redraw on change.
  std::string seenTyped_;
  int seenDueIndex_ = -1;
  int firstDueIndex_ = -1;
  vk::engine::Vec2 fingerOffset_{};
  bool fingerOffsetRead_ = false;
  bool holding_ = false;  // this guide holds the race's robots
  vk::fw::SubscriptionId uiSubscription_{}, stateSubscription_{};
  bool subscribed_ = false;
};

}  // namespace Vaskel
