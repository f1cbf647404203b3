#pragma once
#include <vector>

#include "data/gm_gift_info.h"
#include "engine/component.h"
#include "engine/pointer_events.h"
#include "framework/event_pool.h"
#include "platform/call_back_status.h"
#include "ui/reward_video.h"
#include "ui/u_gui_form.h"
#include "ui/video_button_row.h"

namespace vk::engine {
class SceneObject;
class Text;
}  // namespace vk::engine

namespace Vaskel {

class GiftForm;
class ScrollList;

// One chest of the gift screen: "mBox" and "mImg" show it closed or opened; a tap
// opens it for a key.
class GiftItem : public vk::engine::Component, public vk::engine::PointerClickHandler {
 public:
  const char* TypeName() const override { return "GiftItem"; }
  void InitData(GiftForm* form, int index, bool opened);
  void SetView();
  void OnClick();
  void OnPointerClick(const vk::engine::PointerEventData&) override { OnClick(); }
  bool IsUp() const { return isUp; }
  int Index() const { return index_; }

 private:
  GiftForm* form_ = nullptr;
  int index_ = -1;
  bool isUp = false;
};

// How the chest screen was reached. The settlement's visit brings three keys; a visit
// from the home screen spends keys already won and brings none, or every visit home
// would be three free keys.
struct GiftVisit {
  bool fromHome = false;
};

// The treasure-chest screen: nine chests ("mList"), the key count ("mKyes"), keys
// from a rewarded video ("VideoButton"). Three keys come with the settlement's visits.
// The house button ("BtnClose") goes home, through the settlement's own way home when
// the chests lie over it.
class GiftForm : public UGuiForm {
 public:
  static constexpr int ChestCount = 9;
  static constexpr int KeysPerOpen = 3;
  static constexpr int KeysPerVideo = 3;
  static constexpr const char* VideoPlace = "4";
  static constexpr const char* NoKeysText = "<color=#FFB4A8>钥匙不足，可观看视频获取钥匙</color>";
  static constexpr const char* OpenedText = "不可重复领取";

  const char* TypeName() const override { return "GiftForm"; }

  // The row a draw r in [0, total weight) wins: the first whose running weight sum
  // exceeds r, the last when none does; -1 when there are no rows or no weight.
  // Negative weights count as 0.
  static int DrawIndex(const std::vector<GMGiftInfo>& rows, int r);
  static int TotalWeight(const std::vector<GMGiftInfo>& rows);

  void VideoButton();
  RewardVideo& Video() { return video_; }
  void OnCloseButton();
  // Opens chest `index` for a key; the reward is paid in the same step.
  void OpenChest(GiftItem& item);
  bool IsChestOpened(int index) const;

  const std::vector<GMGiftInfo>& Rows() const { return rows_; }

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnOpen(const vk::engine::UserData& userData) override;
  void OnClose(bool isShutdown, const vk::engine::UserData& userData) override;

 private:
  void ShowView();
  void ShowKeys();
  void ListRenderHan(int index, vk::engine::SceneObject& node);
  // Pays the drawn row; false when it could not be paid (the key is then kept).
  bool PayGift(const GMGiftInfo& row);
  void OnVideoResult(CallBackStatus status);

  ScrollList* mList = nullptr;
  vk::engine::SceneObject* TopBox = nullptr;
  vk::engine::Text* mKyes = nullptr;
  std::vector<GMGiftInfo> rows_;
  bool rowsRead_ = false;
  std::vector<bool> opened_;
  bool isClick = false;
  RewardVideo video_;
  VideoButtonRow videoButton_;
  vk::fw::SubscriptionId subscription_{};
  bool subscribed_ = false;
};

}  // namespace Vaskel
