#pragma once
#include <string>

#include "platform/call_back_status.h"
#include "ui/reward_video.h"
#include "ui/u_gui_form.h"
#include "ui/video_button_row.h"

namespace vk::engine {
class SceneObject;
}

namespace Vaskel {

// The daily check-in calendar (form "CheckinForm"). "content" holds the day cells in
// order, each with "GetFrame" (shown when collected), "CountText", "TitleText" and
// "effect_check" (today's highlight); "getButton", "videoButton" and the close button
// collect today's reward, the video one doubled. Today is paid at most once, whatever
// the taps, the closing or a late video answer do.
class CheckinFrom : public UGuiForm {
 public:
  static constexpr const char* VideoPlace = "3";
  static constexpr const char* BannerPlace = "15";
  // Frames the calendar waits for the reward screen before it closes all the same.
  static constexpr int GainWaitFrames = 30;

  const char* TypeName() const override { return "CheckinFrom"; }

  void OnGetButton();
  void OnVideoButton();
  void OnCloseButton();
  bool IsClick() const { return isClick; }
  RewardVideo& Video() { return video_; }

  // The amount a day pays: the row's reward when it pays diamonds (type 1), doubled
  // after a video; 0 for any other type.
  static int DayReward(int type, int reward, bool isAd);

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnOpen(const vk::engine::UserData& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

 private:
  void UpdateContentFirst();
  void UpdateContent();
  void ShowCollected(int checkedDays);
  void OnGetReward(bool isAd);
  // Closes when today is done, else collects it: closing never leaves today open.
  void CloseOrCollect();
  void CloseNow();
  void OnVideoResult(CallBackStatus status);

  vk::engine::SceneObject* content = nullptr;
  vk::engine::SceneObject* getButton = nullptr;
  vk::engine::SceneObject* videoButton = nullptr;
  VideoButtonRow buttons_;
  bool isClick = false;
  int gainWaitFrames_ = 0;
  RewardVideo video_;
};

}  // namespace Vaskel
