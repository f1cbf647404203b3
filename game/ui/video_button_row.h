#pragma once

namespace vk::engine {
class SceneObject;
}

namespace Vaskel {

// A screen's rewarded-video button and the button it stands beside. The video button
// is shown only while the parents allow videos; without it the other button moves to
// the middle of the row, so the screen does not look as if something were missing.
class VideoButtonRow {
 public:
  // `partner` may be null (a video button standing alone).
  void Bind(vk::engine::SceneObject* video, vk::engine::SceneObject* partner);
  // Shows the row when `wanted`; the video button only when videos are allowed too.
  void Show(bool wanted);
  // Whether a video may be asked for now; a tap that reaches a hidden button asks nothing.
  static bool Allowed();

 private:
  vk::engine::SceneObject* video_ = nullptr;
  vk::engine::SceneObject* partner_ = nullptr;
  float partnerX_ = 0;
};

}  // namespace Vaskel
