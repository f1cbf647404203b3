#include "ui/gift_form.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "framework/data_table.h"
#include "profile/gm_hero_manager.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/currency_ui_node.h"
#include "ui/form_adverts.h"
#include "ui/gain_data.h"
#include "ui/scroll_list.h"
#include "profile/ui_change_event_args.h"
#include "ui/settlement_form.h"
#include "ui/ui_extension.h"
#include "ui/ui_manager.h"
#include "util/gm_debug.h"
#include "util/math_utils.h"

namespace Vaskel {

namespace {
void SetSprite(vk::engine::SceneObject& root, const char* child, const char* sprite) {
  if (auto* o = root.FindDescendant(child))
    if (auto* image = o->GetComponent<vk::engine::Image>()) image->sprite = sprite;
}
}  // namespace

// ---- GiftItem

void GiftItem::InitData(GiftForm* form, int index, bool opened) {
  form_ = form;
  index_ = index;
  isUp = opened;
  SetView();
}

void GiftItem::SetView() {
  SetSprite(Owner(), "mImg", isUp ? "GiftForm/bx_baoxiang_02" : "GiftForm/bx_baoxiang_01");
  SetSprite(Owner(), "mBox", isUp ? "GiftForm/BX_fangkuai_02" : "GiftForm/BX_fangkuai_01");
}

void GiftItem::OnClick() {
  if (!form_ || !form_->Available()) return;
  form_->OpenChest(*this);
  isUp = form_->IsChestOpened(index_);
  SetView();
}

// ---- GiftForm

int GiftForm::TotalWeight(const std::vector<GMGiftInfo>& rows) {
  int64_t total = 0;
  for (const auto& row : rows) total += std::max(0, row.Weight);
  return static_cast<int>(std::min<int64_t>(total, 0x7FFFFFFF));
}

int GiftForm::DrawIndex(const std::vector<GMGiftInfo>& rows, int r) {
  if (rows.empty() || TotalWeight(rows) <= 0) return -1;
  int64_t sum = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    sum += std::max(0, rows[i].Weight);
    if (sum > r) return static_cast<int>(i);
  }
  return static_cast<int>(rows.size()) - 1;
}

void GiftForm::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  if (auto* list = GetObject("mList")) mList = list->GetComponent<ScrollList>();
  if (!mList) GMDebug::LogError("GiftForm: the form has no scroll list 'mList'");
  TopBox = GetObject("TopBox");
  videoButton_.Bind(GetObject("VideoButton"), nullptr, VideoPlace);
  if (auto* keys = GetObject("mKyes")) mKyes = keys->GetComponent<vk::engine::Text>();
  if (mList) {
    vk::engine::Ref<GiftForm> self(this);
    mList->onItemRender = [self](int index, vk::engine::SceneObject& node) {
      if (auto* form = self.Get()) form->ListRenderHan(index, node);
    };
  }
  BindButton("Content/VideoButton", [this] { VideoButton(); });
  BindButton("Content/TopBox/BtnClose", [this] { OnCloseButton(); });
}

void GiftForm::OnOpen(const vk::engine::UserData& userData) {
  UGuiForm::OnOpen(userData);
  OpeniPhoneX2(TopBox ? TopBox->GetComponent<vk::engine::RectTransform>() : nullptr);
  auto& player = PlayerService::Instance();
  const auto* visit = std::any_cast<GiftVisit>(&userData);
  if (!visit || !visit->fromHome) player.AddKeys(KeysPerOpen, true);
  if (!rowsRead_) {
    auto* tables = GameEntry::DataTable();
    if (auto* table = tables ? tables->GetDataTable<GMGiftInfo>() : nullptr)
      for (const auto* row : table->GetAllDataRows()) rows_.push_back(*row);
    if (rows_.empty()) GMDebug::LogError("GiftForm: the gift table has no rows; no chest can pay");
    rowsRead_ = true;
  }
  isClick = false;
  video_.Cancel();
  // No chest of this screen is being paid yet.
  player.SetGiftClick(false);
  opened_.assign(ChestCount, false);
  if (auto* currency = GetObject("CurrencyUINode"))
    if (auto* node = currency->GetComponent<CurrencyUINode>()) node->ShowCurrencyCount();
  ShowView();
  videoButton_.Show(true);
  if (auto* events = GameEntry::Event(); events && !subscribed_) {
    subscription_ = events->Subscribe<UIChangeEventArgs>([this](const void*, const UIChangeEventArgs& e) {
      if (e.uiChangeType == UiChangeType::Keys) ShowKeys();
    });
    subscribed_ = true;
  }
}

void GiftForm::OnClose(bool isShutdown, const vk::engine::UserData& userData) {
  if (subscribed_)
    if (auto* events = GameEntry::Event()) events->Unsubscribe(subscription_);
  subscribed_ = false;
  video_.Cancel();
  UGuiForm::OnClose(isShutdown, userData);
}

void GiftForm::ShowView() {
  if (mList) mList->SetChildCount(ChestCount, true);
  ShowKeys();
}

void GiftForm::ShowKeys() {
  auto* user = PlayerService::Instance().UserData();
  if (mKyes) mKyes->text = "X" + std::to_string(user ? user->Keys() : 0);
}

void GiftForm::ListRenderHan(int index, vk::engine::SceneObject& node) {
  if (auto* item = node.GetComponent<GiftItem>()) item->InitData(this, index, IsChestOpened(index));
}

bool GiftForm::IsChestOpened(int index) const {
  return index >= 0 && index < static_cast<int>(opened_.size()) && opened_[index];
}

void GiftForm::OpenChest(GiftItem& item) {
  PlayClickSound();
  const int index = item.Index();
  if (IsChestOpened(index)) {
    ShowMessage(OpenedText);
    return;
  }
  auto& player = PlayerService::Instance();
  if (player.GiftClick()) return;
  player.SetGiftClick(true);
  auto* user = player.UserData();
  if (!user || user->Keys() <= 0) {
    player.SetGiftClick(false);
    ShowMessage(NoKeysText);
    return;
  }
  const int drawn = DrawIndex(rows_, MathUtils::GetRandNumber(0, std::max(1, TotalWeight(rows_))));
  if (drawn < 0) {
    GMDebug::LogError("GiftForm: the gift table has no rows or no weight; the key is kept");
    player.SetGiftClick(false);
    return;
  }
  const GMGiftInfo& row = rows_[drawn];
  // The key is taken only with a prize that can be paid; both in this same step.
  if (!PayGift(row)) {
    player.SetGiftClick(false);
    return;
  }
  if (index >= 0 && index < static_cast<int>(opened_.size())) opened_[index] = true;
}

bool GiftForm::PayGift(const GMGiftInfo& row) {
  auto& player = PlayerService::Instance();
  switch (row.Type) {
    case 3:
      player.AddKeys(-1, true);
      player.AddKeys(row.Reward, true);
      player.SetGiftClick(false);
      return true;
    case 2: {
      const GMHeroInfo* hero = GMHeroManager::GetHeroInfo(row.Reward);
      if (!hero) {
        GMDebug::LogError("GiftForm: gift " + std::to_string(row.Id()) + " names hero " + std::to_string(row.Reward) +
                          ", which the hero table lacks; the key is kept");
        return false;
      }
      player.AddKeys(-1, true);
      GMHeroManager::Instance().unlockHero(*hero);
      UiManager::Instance().ShowGetLayer(true, GainData::CreateByHero(*hero));
      return true;
    }
    case 1:
      player.AddKeys(-1, true);
      player.AddGold(row.Reward, true);
      UiManager::Instance().ShowGetLayer(true, GainData::CreatePaid(row.Reward, "钻石+" + std::to_string(row.Reward)));
      return true;
    default:
      GMDebug::LogError("GiftForm: gift " + std::to_string(row.Id()) + " has the unknown type " +
                        std::to_string(row.Type) + "; the key is kept");
      return false;
  }
}

void GiftForm::VideoButton() {
  if (isClick || !videoButton_.Offer()) return;
  isClick = true;
  video_.Ask(VideoPlace, [this](CallBackStatus status) { OnVideoResult(status); });
}

void GiftForm::OnVideoResult(CallBackStatus status) {
  isClick = false;
  if (status != CallBackStatus::CALL_SUCCESS) {
    ShowMessage(VideoNotPaidText(status));
    return;
  }
  videoButton_.Watched();
  PlayerService::Instance().AddKeys(KeysPerVideo, true);
}

void GiftForm::OnCloseButton() {
  Close(true);
  // Over a settlement, home is the settlement's home: its reward is paid on the way.
  auto* ui = GameEntry::UI();
  if (auto* settlement = ui ? dynamic_cast<SettlementForm*>(UIExtension::GetUIForm(*ui, UIFormId::SettlementForm)) : nullptr)
    settlement->OnBack();
}

}  // namespace Vaskel
