#include "ui/checkin_from.h"

#include "data/gm_checkin_info.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/timer.h"
#include "engine/ui_graphic.h"
#include "framework/data_table.h"
#include "platform/statistics_service.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/checkin_manager.h"
#include "ui/form_adverts.h"
#include "ui/gain_data.h"
#include "ui/ui_extension.h"
#include "ui/ui_manager.h"
#include "util/gm_debug.h"

namespace Vaskel {

namespace {
const GMCheckinInfo* DayRow(int day) {
  auto* tables = GameEntry::DataTable();
  auto* table = tables ? tables->GetDataTable<GMCheckinInfo>() : nullptr;
  return table ? table->GetDataRow(day) : nullptr;
}

void LogCheckedDays(int days) { GMDebug::Log("已签到天数 " + std::to_string(days)); }
}  // namespace

int CheckinFrom::DayReward(int type, int reward, bool isAd) {
  if (type != 1) return 0;
  return isAd ? reward * 2 : reward;
}

void CheckinFrom::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  content = GetObject("content");
  getButton = GetObject("getButton");
  videoButton = GetObject("videoButton");
  buttons_.Bind(videoButton, getButton, VideoPlace);
  if (!content) GMDebug::LogError("CheckinFrom: the form has no 'content' of day cells");
  BindButton("Content/Panel/getButton", [this] { OnGetButton(); });
  BindButton("Content/Panel/videoButton", [this] { OnVideoButton(); });
  BindButton("Content/BtnClose", [this] { OnCloseButton(); });
}

void CheckinFrom::OnOpen(const vk::engine::UserData& userData) {
  UGuiForm::OnOpen(userData);
  isClick = false;
  gainWaitFrames_ = 0;
  video_.Cancel();
  // The calendar lies over the home screen. One that finishes loading after a race
  // has taken the screen goes again untouched; the next home screen brings it back.
  if (auto* ui = GameEntry::UI(); ui && !UIExtension::HasUIForm(*ui, UIFormId::HomeForm)) {
    if (auto* engine = vk::engine::Engine::Current()) {
      vk::engine::Ref<CheckinFrom> self(this);
      engine->Service<vk::engine::TimerQueue>().AddTimer(0, [self] {
        if (auto* form = self.Get(); form && form->Visible()) form->Close(true);
      });
      return;
    }
  }
  StatisticsService::Event(StatisticsConstants::CheckinOpen);
  UpdateContentFirst();
  ShowLoggedAd(AdsType::AT_Banner_Bottom, BannerPlace);
}

void CheckinFrom::ShowCollected(int checkedDays) {
  // Today's cell is picked out while it can be collected; once it is, the next day
  // says when it opens rather than looking like something to tap now.
  const bool collected = CheckinManager::AlreadCheckedToday();
  if (content) {
    for (int i = 0; i < content->ChildCount(); ++i) {
      auto* cell = content->GetChild(i);
      if (auto* frame = cell->FindChild("GetFrame")) frame->SetActive(i < checkedDays);
      if (auto* effect = cell->FindChild("effect_check")) effect->SetActive(i == checkedDays && !collected);
      if (auto* tomorrow = cell->FindChild("mTomorrow")) tomorrow->SetActive(i == checkedDays && collected);
    }
  }
  buttons_.Show(!CheckinManager::AlreadCheckedToday());
}

void CheckinFrom::UpdateContentFirst() {
  CheckinManager::Update();
  const int days = CheckinManager::CheckedDays();
  LogCheckedDays(days);
  if (content) {
    for (int i = 0; i < content->ChildCount(); ++i) {
      auto* cell = content->GetChild(i);
      const auto* row = DayRow(i + 1);
      if (!row) GMDebug::LogError("CheckinFrom: the check-in table has no day " + std::to_string(i + 1));
      if (auto* count = cell->FindChild("CountText"))
        if (auto* t = count->GetComponent<vk::engine::Text>()) t->text = "+" + std::to_string(row ? row->Reward : 0);
      if (auto* title = cell->FindChild("TitleText"))
        if (auto* t = title->GetComponent<vk::engine::Text>()) t->text = "第" + std::to_string(i + 1) + "天";
    }
  }
  ShowCollected(days);
}

void CheckinFrom::UpdateContent() {
  CheckinManager::Update();
  const int days = CheckinManager::CheckedDays();
  LogCheckedDays(days);
  ShowCollected(days);
}

void CheckinFrom::OnGetButton() {
  if (isClick) return;
  isClick = true;
  if (CheckinManager::AlreadCheckedToday()) {
    CloseOrCollect();
    return;
  }
  OnGetReward(false);
}

void CheckinFrom::OnVideoButton() {
  if (isClick || !VideoButtonRow::Allowed()) return;
  if (CheckinManager::AlreadCheckedToday()) {
    isClick = true;
    CloseOrCollect();
    return;
  }
  if (!buttons_.Offer()) return;
  isClick = true;
  video_.Ask(VideoPlace, [this](CallBackStatus status) { OnVideoResult(status); });
}

void CheckinFrom::OnVideoResult(CallBackStatus status) {
  if (status != CallBackStatus::CALL_SUCCESS) {
    isClick = false;
    ShowMessage(VideoNotPaidText(status));
    return;
  }
  buttons_.Watched();
  OnGetReward(true);
}

void CheckinFrom::OnCloseButton() {
  // While a collection or a video is under way the close waits for it: closing now
  // would collect the day a second time, or undoubled.
  if (isClick) return;
  CloseOrCollect();
}

void CheckinFrom::CloseOrCollect() {
  isClick = false;
  StatisticsService::Event(StatisticsConstants::CheckinClose);
  if (CheckinManager::AlreadCheckedToday()) {
    CloseNow();
    return;
  }
  isClick = true;
  OnGetReward(false);
}

void CheckinFrom::OnGetReward(bool isAd) {
  CheckinManager::Update();
  const int day = CheckinManager::CheckedDays() + 1;
  const GMCheckinInfo* row = DayRow(day);
  // Today is tested again here: whatever path led here, a day is paid once.
  if (!CheckinManager::CheckIn()) {
    GMDebug::LogWarning("CheckinFrom: today is collected already; nothing is paid");
    CloseNow();
    return;
  }
  UpdateContent();
  if (!row) {
    GMDebug::LogError("CheckinFrom: the check-in table has no day " + std::to_string(day) + "; it pays nothing");
  } else if (const int amount = DayReward(row->Type, row->Reward, isAd); amount > 0) {
    // Paid with the day it uses up; the gain form only shows it.
    PlayerService::Instance().AddGold(amount, true);
    UiManager::Instance().ShowGetLayer(true, GainData::CreatePaid(amount, "钻石+" + std::to_string(amount)));
    StatisticsService::Event(StatisticsConstants::CheckinReward);
    // The calendar stays, busy, until the reward screen covers the home screen: the
    // second tap of a double tap must not land on the home screen's cards between them.
    gainWaitFrames_ = GainWaitFrames;
    return;
  }
  CloseNow();
}

void CheckinFrom::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  UGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
  if (gainWaitFrames_ <= 0) return;
  auto* ui = GameEntry::UI();
  auto* gain = ui ? UIExtension::GetUIForm(*ui, UIFormId::GainForm) : nullptr;
  if ((gain && gain->Visible()) || --gainWaitFrames_ <= 0) CloseNow();
}

void CheckinFrom::CloseNow() {
  isClick = false;
  gainWaitFrames_ = 0;
  video_.Cancel();
  Close(true);
}

}  // namespace Vaskel
