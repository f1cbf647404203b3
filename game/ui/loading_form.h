#pragma once
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace vk::engine {
class Slider;
}

namespace Vaskel {

class UGuiForm;

// The start-up loading screen (not a form of the form manager): its slider runs from
// 0 to 1 over the configured loading time; once the home form has opened it lifts
// (real-name registration confirmed) or offers its play button, which asks the
// platform for the registration. Children: "slider", "Text_Progress", "PlayBtn",
// "MaskContent", "AgeAppropriateStr".
class LoadingForm : public vk::engine::Component {
 public:
  // How far the bar goes before the home screen is open.
  static constexpr float WaitingShare = 0.9f;
  static constexpr const char* AssetName = "LoadingForm";
  static const char* const BuiltinAgeNotice;
  static constexpr const char* DamagedChineseText = "游戏文件已损坏，请重新安装";
  // The top of the screen's background picture, which a window shows while its first
  // frame is made.
  static constexpr vk::engine::Color SkyColor{1, 201 / 255.0f, 139 / 255.0f, 1};
  const char* TypeName() const override { return "LoadingForm"; }

  static LoadingForm* That() { return that_.Get(); }
  // Builds the screen from its template in the package under `parent`; nullptr (with
  // the reason logged) when the template is missing or broken.
  static vk::engine::SceneObject* CreateStartupScreen(vk::engine::Scene& scene, vk::engine::SceneObject* parent,
                                                      const std::string& packageDir);

  // `asking` is the home form calling from its own open, which counts as open even
  // before the form manager lists it.
  static void CloseLoading(const UGuiForm* asking = nullptr);
  // The preload cannot go on: the bar stops and the screen says why, for a parent.
  static void ShowDamaged(const std::string& text);
  bool ShowsDamage() const { return !damageText_.empty(); }
  void CloseLoading1(const UGuiForm* asking = nullptr);
  void ShowRealName();
  void ShowAgeAppropriate();
  void HideAgeAppropriate();

  float Progress() const;
  bool SliderDone() const;
  bool Lifted() const { return lifted_; }
  static std::string ProgressText(float value);

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  vk::engine::Slider* GetSlider() const;
  bool HomeOpen(const UGuiForm* asking) const;
  void Lift();
  void ApplyClose();

  inline static vk::engine::Ref<LoadingForm> that_;
  // Fills the bar by the frame's time; see the comment in the source.
  void FillBar();
  float fillSeconds_ = 4.0f;
  bool closeAsked_ = false;
  bool homeSeen_ = false;
  bool lifted_ = false;
  std::string damageText_;
};

}  // namespace Vaskel
