#pragma once
#include <string>
#include <vector>

namespace vk::engine {
class SceneObject;
class Text;
}  // namespace vk::engine

namespace Vaskel {

// A screen's rewarded-video button and the button it stands beside. The video button
// is shown only while the parents allow videos; without it the other button moves to
// the middle of the row, so the screen does not look as if something were missing.
// Once the place has no video left today the button says so instead of its offer, and
// a tap on it says when videos come back.
class VideoButtonRow {
 public:
  // `partner` may be null (a video button standing alone). `place` is the advert
  // placement the button asks for, counted against the day's cap.
  void Bind(vk::engine::SceneObject* video, vk::engine::SceneObject* partner, std::string place);
  // Shows the row when `wanted`; the video button only when videos are allowed too.
  void Show(bool wanted);
  // Whether a video may be asked for now; a tap that reaches a hidden button asks nothing.
  static bool Allowed();
  // Whether a tap on the video button may ask for a video: false, with the reason
  // shown, once the place's videos for today are used up.
  bool Offer();
  // Counts a video watched to the end and refreshes the button.
  void Watched();

 private:
  void ShowLabels();

  vk::engine::SceneObject* video_ = nullptr;
  vk::engine::SceneObject* partner_ = nullptr;
  float partnerX_ = 0;
  std::string place_;
  std::vector<vk::engine::Text*> labels_;
  // The button's words as authored, so the next day brings the offer back.
  std::string offerText_;
};

}  // namespace Vaskel
