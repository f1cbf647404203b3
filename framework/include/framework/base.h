#pragma once
// Frame rate, game speed and the development flags. What the game relies on: the
// editor resource mode and editor language flags read at launch (both off in a built
// game), pausing and resuming game time, and resetting it to normal speed.
#include "framework/framework_component.h"
#include "framework/localization.h"

namespace vk::fw {

class BaseComponent : public FrameworkComponent {
 public:
  int FrameRate() const { return frameRate_; }
  // Applied to the clock's target frame rate at once (and on Awake).
  void SetFrameRate(int framesPerSecond);

  float GameSpeed() const { return gameSpeed_; }
  // Applied to the clock's time scale; a negative speed is taken as 0.
  void SetGameSpeed(float speed);
  bool IsGamePaused() const { return gameSpeed_ <= 0; }
  bool IsNormalGameSpeed() const { return gameSpeed_ == 1; }
  // Stops game time, remembering the speed so ResumeGame brings it back.
  void PauseGame();
  void ResumeGame();
  void ResetNormalGameSpeed() { SetGameSpeed(1); }

  bool EditorResourceMode() const { return editorResourceMode_; }
  void SetEditorResourceMode(bool on) { editorResourceMode_ = on; }
  Language EditorLanguage() const { return editorLanguage_; }
  void SetEditorLanguage(Language language) { editorLanguage_ = language; }
  bool IsDevelopment() const { return isDevelopment_; }
  void SetIsDevelopment(bool on) { isDevelopment_ = on; }

 protected:
  void Awake() override;

 private:
  void Apply();
  int frameRate_ = 60;
  float gameSpeed_ = 1;
  float speedBeforePause_ = 1;
  bool editorResourceMode_ = false;
  Language editorLanguage_ = Language::Unspecified;
  bool isDevelopment_ = false;
};

}  // namespace vk::fw
