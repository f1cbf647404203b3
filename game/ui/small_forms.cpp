#include "ui/small_forms.h"

#include "ui/toast_board.h"

#include "data/gm_battle_pattern_info.h"
#include "engine/log.h"
#include "engine/rich_text.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "engine/ui_selectable.h"
#include "framework/data_table.h"
#include "framework/setting.h"
#include "platform/platform_component.h"
#include "platform/statistics_service.h"
#include "profile/gm_dictionary_data.h"
#include "profile/player_service.h"
#include "startup/constant.h"
#include "startup/game_entry.h"
#include "ui/level_item.h"
#include "ui/parents/parent_gate_form.h"
#include "ui/player_head.h"
#include "audio/sound_extension.h"
#include "audio/speech_service.h"
#include "learning/tone_display.h"
#include "ui/ui_extension.h"
#include "util/gm_debug.h"
#include "util/share_wait.h"

namespace Vaskel {

namespace {
// Null both when there is no platform and when it is of another type, so Advert needs only one
// check.
PlatformComponent* Platform() { return dynamic_cast<PlatformComponent*>(GameEntry::Platform()); }
void Advert(AdsType type, const std::string& place) {
  auto* platform = Platform();
  if (!platform) return;
  platform->ShowAd(type, place, [place](const std::any&, CallBackStatus) {
    GMDebug::Log("插屏显示成功Id:" + place);
  });
}
// Read with a default of 1 wherever it is used, so vibration counts as on until the player
// switches it off.
constexpr const char* kVibrateSwitch = "VibrateSwitch";
}  // namespace

// ---- MsgDialog

void MsgDialog::OnOpen(const vk::engine::UserData& userData) {
  UGuiForm::OnOpen(userData);
  const auto* message = std::any_cast<std::string>(&userData);
  SetText("messageText", message ? *message : "");
  ToastBoard::Opened(*this);
  if (message) SpeechService::Instance().SayInstruction(vk::engine::PlainText(*message));
  vk::engine::StartRoutine(*this, CloseLater());
}

// A coroutine, so opening returns without waiting and the close follows ShowSeconds later.
vk::engine::Routine MsgDialog::CloseLater() {
  co_await ShareWait::ForSeconds(ShowSeconds);
  Close(true);
}

// ---- LevelUpForm

void LevelUpForm::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  BindButton("Content/BtnClose", [this] { OnCloseClick(); });
}

void LevelUpForm::OnOpen(const vk::engine::UserData& userData) {
  const auto* back = std::any_cast<CloseBack>(&userData);
  // Overwritten even without a payload, so an action left from an earlier opening can not run.
  mCloseBack = back ? *back : CloseBack{};
  SoundExtension::PlaySoundById(LevelUpSoundId);
  auto* head = GetObject("mHead");
  OpeniPhoneX2(head ? head->GetComponent<vk::engine::RectTransform>() : nullptr);
  UGuiForm::OnOpen(userData);
  ShowView();
  Advert(AdsType::AT_Banner_Bottom, "10");
}

void LevelUpForm::ShowView() {
  auto* profile = PlayerService::Instance().UserData();
  const int level = profile ? profile->PlayerLevel() : 0;
  SetText("mLevelTF", std::to_string(level));
  auto* tables = GameEntry::DataTable();
  auto* table = tables ? tables->GetDataTable<GMBattlePatternInfo>() : nullptr;
  const GMBattlePatternInfo* next = nullptr;
  if (table)
    for (const auto* row : table->GetAllDataRows())
      if (row->Condition > level) {
        next = row;
        break;
      }
  auto* card = GetObject("LevelItem_");
  auto* item = card ? card->GetComponent<LevelItem>() : nullptr;
  const std::string help =
      next ? "还差" + std::to_string(next->Condition - level) + "级，就能解锁" : std::string("敬请期待新模式");
  SetText("mHelpTF", help);
  SpeechService::Instance().SayInstruction(help);
  if (item) item->ShowPage(next);
  if (auto* headObject = GetObject("mHead"))
    if (auto* playerHead = headObject->GetComponent<PlayerHead>()) playerHead->ShowHead();
}

void LevelUpForm::OnCloseClick() {
  Close(true);
  // Moved out and cleared before it runs. If the action opens this form again, the new action is
  // not wiped by the reset, and a second tap finds nothing to run.
  auto back = std::move(mCloseBack.mCloseBack);
  mCloseBack = {};
  if (back) back();
}

// ---- SettingCell

void SettingCell::Awake() {
  if (auto* button = Owner().GetComponent<vk::engine::Button>()) {
    // The listener holds a reference it can test, so a tap after the cell is gone does nothing.
    vk::engine::Ref<SettingCell> self(this);
    button->onClick.AddListener([self] {
      if (auto* cell = self.Get()) cell->OnButtonEvent();
    });
  }
}

namespace {
// Switches kept in the dictionary, "1" on (and on when missing), by cell tag.
const char* DictionarySwitch(int tag) {
  switch (tag) {
    case 2: return kVibrateSwitch;
    case 3: return SpeechService::SwitchKey;
    case 4: return ToneDisplay::SwitchKey;
    default: return nullptr;
  }
}
}  // namespace

bool SettingCell::IsOn() const {
  auto* setting = GameEntry::Setting();
  switch (mCellTag) {
    case 0: return !(setting && setting->GetBool(Constant::Setting::SoundMuted, false));
    case 1: return !(setting && setting->GetBool(Constant::Setting::MusicMuted, false));
    default: {
      const char* key = DictionarySwitch(mCellTag);
      return key && GMDictionaryData::Instance().GetInt(key, 1) != 0;
    }
  }
}

void SettingCell::SetView() {
  const bool on = IsOn();
  for (const char* off : {"mImage1", "mImage3"})
    if (auto* obj = Owner().FindDescendant(off)) obj->SetActive(!on);
  for (const char* onName : {"mImage2", "mImage4"})
    if (auto* obj = Owner().FindDescendant(onName)) obj->SetActive(on);
}

void SettingCell::OnButtonEvent() {
  UGuiForm::PlayClickSound();
  auto* setting = GameEntry::Setting();
  auto& player = PlayerService::Instance();
  switch (mCellTag) {
    case 0: {
      if (!setting) break;
      const bool muted = !setting->GetBool(Constant::Setting::SoundMuted, false);
      setting->SetBool(Constant::Setting::SoundMuted, muted);
      setting->SetBool(Constant::Setting::UISoundMuted, muted);
      player.ChangeGameSound();
      SoundExtension::Mute(SoundExtension::SoundGroupName, setting->GetBool(Constant::Setting::SoundMuted, false));
      SoundExtension::Mute(SoundExtension::UISoundGroupName, setting->GetBool(Constant::Setting::UISoundMuted, false));
      break;
    }
    case 1: {
      if (!setting) break;
      const bool muted = !setting->GetBool(Constant::Setting::MusicMuted, false);
      setting->SetBool(Constant::Setting::MusicMuted, muted);
      player.ChangeGameMusic();
      SoundExtension::Mute(SoundExtension::MusicGroupName, muted);
      break;
    }
    default: {
      const char* key = DictionarySwitch(mCellTag);
      if (!key) {
        vk::engine::Log::Warning("SettingCell: unknown switch " + std::to_string(mCellTag));
        break;
      }
      const int on = GMDictionaryData::Instance().GetInt(key, 1);
      GMDictionaryData::Instance().SetValue(key, on != 0 ? 0 : 1, false);
      if (mCellTag == 2) player.ChangeGameShake();
    }
  }
  SetView();
}

// ---- SettingForm

void SettingForm::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  BindButton("Content/BtnClose", [this] { OnBtnCloseClick(); });
  BindButton("Content/Panel/BtnParents", [] { OpenParentCorner(); });
}

void SettingForm::OpenParentCorner() {
  auto* ui = GameEntry::UI();
  if (!ui) return;
  UIExtension::OpenUIForm(*ui, UIFormId::ParentGateForm, ParentGateRequest{[] {
    if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::ParentCornerForm);
  }});
}

void SettingForm::OnOpen(const vk::engine::UserData& userData) {
  StatisticsService::Event(static_cast<StatisticsConstants>(4000));
  UGuiForm::OnOpen(userData);
  std::vector<SettingCell*> cells;
  Owner().GetComponentsInChildren(cells, true);
  // The settings can change while the form is closed, so the cells are redrawn on every opening.
  for (auto* cell : cells) cell->SetView();
  Advert(AdsType::AT_Banner_Bottom, "14");
}

// Nothing is saved here, because each cell stored its change when it was tapped.
void SettingForm::OnBtnCloseClick() {
  Advert(AdsType::AT_Interstitial, "4");
  Close(true);
}

}  // namespace Vaskel
