#include "ui/video_button_row.h"

#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "profile/parent_service.h"
#include "ui/form_adverts.h"
#include "ui/reward_video_allowance.h"

namespace Vaskel {

void VideoButtonRow::Bind(vk::engine::SceneObject* video, vk::engine::SceneObject* partner, std::string place) {
  video_ = video;
  partner_ = partner;
  place_ = std::move(place);
  labels_.clear();
  if (video_) video_->GetComponentsInChildren<vk::engine::Text>(labels_, true);
  offerText_ = labels_.empty() ? std::string() : labels_.front()->text;
  if (auto* rt = partner ? partner->GetComponent<vk::engine::RectTransform>() : nullptr) partnerX_ = rt->anchoredPosition.x;
}

bool VideoButtonRow::Allowed() { return ParentService::Instance().VideosAllowed(); }

void VideoButtonRow::Show(bool wanted) {
  const bool videos = Allowed();
  if (video_) video_->SetActive(wanted && videos);
  ShowLabels();
  if (!partner_) return;
  partner_->SetActive(wanted);
  if (auto* rt = partner_->GetComponent<vk::engine::RectTransform>()) rt->anchoredPosition.x = videos ? partnerX_ : 0;
}

void VideoButtonRow::ShowLabels() {
  const bool left = RewardVideoAllowance::AnyLeft(place_);
  // The first label carries the button's words; the rest of the button (a price, an
  // amount) only belongs to the offer.
  if (!video_ || labels_.empty()) return;
  vk::engine::Text* words = labels_.front();
  words->text = left ? offerText_ : RewardVideoAllowance::UsedUpLabel;
  for (auto* child : video_->Children()) {
    bool holdsWords = false;
    for (auto* o = &words->Owner(); o && !holdsWords; o = o->Parent()) holdsWords = o == child;
    if (!holdsWords) child->SetActive(left);
  }
}

bool VideoButtonRow::Offer() {
  if (!Allowed()) return false;
  ShowLabels();
  if (RewardVideoAllowance::AnyLeft(place_)) return true;
  ShowMessage(RewardVideoAllowance::UsedUpText);
  return false;
}

void VideoButtonRow::Watched() {
  RewardVideoAllowance::CountWatched(place_);
  ShowLabels();
}

}  // namespace Vaskel
