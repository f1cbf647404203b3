#pragma once
#include "engine/timer.h"
#include "startup/game_entry_base.h"

namespace vk::engine {
class Canvas;
}

namespace Vaskel {

class GMConfigComponent;
class PlatformComponent;
class HPBarComponent;

// The behaviour of the entry object: fills the registry when it starts, fixes the frame
// rate and touch mode, and keeps the background time and the profile across pauses
// and quits.
class GameEntry : public GameEntryBase {
  VASKEL_REGISTRY_PROPERTY(HPBarComponent, HPBar)
  VASKEL_REGISTRY_PROPERTY(GMConfigComponent, GmConfig)
  VASKEL_REGISTRY_PROPERTY(PlatformComponent, Platform)

 public:
  inline static vk::engine::Canvas* UICanvas = nullptr;
  inline static float OriginalMatchWidthOrHeight = 0;

  // Read by nothing yet; kept for the handling of time spent in the background.
  bool firstLogin = true;
  float currentOLTime = 0;
  float maxOLTime = 60;

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  static constexpr const char* kFormsPath = "Builtin/UI/UI Form Instances";
  static constexpr const char* kUICameraPath = "Builtin/UI/UICamera";

  static void InitBuiltinComponents();
  void InitCustomComponents();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void TimeRepeat() {}
  vk::engine::TimerId repeatTimer_;
  bool profileWritten_ = false;
};

}  // namespace Vaskel
