#include "ui/video_button_row.h"

#include "engine/scene_object.h"
#include "engine/ui_rect_transform.h"
#include "profile/parent_service.h"

namespace Vaskel {

void VideoButtonRow::Bind(vk::engine::SceneObject* video, vk::engine::SceneObject* partner) {
  video_ = video;
  partner_ = partner;
  if (auto* rt = partner ? partner->GetComponent<vk::engine::RectTransform>() : nullptr) partnerX_ = rt->anchoredPosition.x;
}

bool VideoButtonRow::Allowed() { return ParentService::Instance().VideosAllowed(); }

void VideoButtonRow::Show(bool wanted) {
  const bool videos = Allowed();
  if (video_) video_->SetActive(wanted && videos);
  if (!partner_) return;
  partner_->SetActive(wanted);
  if (auto* rt = partner_->GetComponent<vk::engine::RectTransform>()) rt->anchoredPosition.x = videos ? partnerX_ : 0;
}

}  // namespace Vaskel
