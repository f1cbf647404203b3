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
  static constexpr const char* AssetName = "LoadingForm";
  static const char* const BuiltinAgeNotice;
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
  bool closeAsked_ = false;
  bool homeSeen_ = false;
  bool lifted_ = false;
};

}  // namespace Vaskel
