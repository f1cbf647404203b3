#include "ui/home_form.h"

#include <charconv>

#include <algorithm>

#include "audio/speech_service.h"
#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "learning/practice_race.h"
#include "learning/word_list_store.h"
#include "engine/engine.h"
#include "engine/timer.h"
#include "engine/ui_draw_list.h"
#include "engine/ui_rect_transform.h"
#include "framework/data_table.h"
#include "platform/platform_component.h"
#include "platform/talking_data_manager.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/checkin_manager.h"
#include "ui/currency_ui_node.h"
#include "ui/gift_form.h"
#include "ui/guide_service.h"
#include "ui/level_item.h"
#include "ui/loading_form.h"
#include "ui/player_head.h"
#include "ui/scroll_list.h"
#include "profile/ui_change_event_args.h"
#include "ui/ui_extension.h"

namespace Vaskel {

// Looked up afresh on each call; null when the child or its ScrollList is absent, which BindList
// and ShowView both check.
ScrollList* HomeForm::List() const {
  auto* list = Owner().FindDescendant("mList");
  return list ? list->GetComponent<ScrollList>() : nullptr;
}

void HomeForm::Awake() { UGuiForm::Awake(); }

std::string HomeForm::LockedStartText(int condition) { return LevelItem::LockedText(condition) + "，先玩上次的吧"; }

int HomeForm::CardInView() const {
  auto* list = List();
  auto* listRect = list ? list->Owner().GetComponent<vk::engine::RectTransform>() : nullptr;
  const auto view = listRect ? vk::engine::ScreenRectOf(*listRect) : std::nullopt;
  auto* content = list ? list->Owner().FindDescendant("Content") : nullptr;
  if (!view || !content) return -1;
  int best = -1;
  float bestArea = 0;
  for (auto* card : content->Children()) {
    auto* rect = card->ActiveInHierarchy() ? card->GetComponent<vk::engine::RectTransform>() : nullptr;
    const auto where = rect ? vk::engine::ScreenRectOf(*rect) : std::nullopt;
    int index = -1;
    const std::string& name = card->Name();
    if (!where || std::from_chars(name.data(), name.data() + name.size(), index).ec != std::errc()) continue;
    const vk::engine::Rect seen = vk::engine::Intersect(*view, *where);
    const float area = vk::engine::IsEmpty(seen) ? 0 : seen.width * seen.height;
    if (area > bestArea) {
      bestArea = area;
      best = index;
    }
  }
  return best;
}

void HomeForm::ShowModeCard(int mode) {
  auto* list = List();
  for (size_t i = 0; list && i < configData_.size(); ++i)
    if (configData_[i].Id() == mode) list->ScrollToEntry(static_cast<int>(i));
}

void HomeForm::BindList() {
  if (auto* list = List()) {
    vk::engine::Ref<HomeForm> self(this);
    list->onItemRender = [self](int index, vk::engine::SceneObject& node) {
      if (auto* form = self.Get()) form->ListRenderHan(index, node);
    };
    // A card's name is said as it comes to the middle, for a child who reads few characters.
    list->onCentredEntryChanged = [self](int index) {
      auto* form = self.Get();
      auto* list = form ? form->List() : nullptr;
      auto* content = list ? list->Owner().FindDescendant("Content") : nullptr;
      auto* card = content ? content->FindChild(std::to_string(index)) : nullptr;
      if (auto* item = card ? card->GetComponentInChildren<LevelItem>() : nullptr)
        SpeechService::Instance().SayInstruction(item->SpokenName());
    };
  }
}

void HomeForm::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  // Not in Awake: the form's root gets its components before its children do.
  BindList();
  BindButton("Content/BtnStart", [this] { OnBtnStartGameClick(); });
  BindButton("Content/BtnShop", [this] { OnBtnShopClick(); });
  BindButton("Content/BtnCheckin", [this] { OnBtnCheckinClick(); });
  BindButton("Content/BtnGrow", [this] { OnBtnGrowClick(); });
  BindButton("Content/BtnGift", [this] { OnBtnGiftClick(); });
  BindButton("Content/TopBar/BtnSetting", [this] { OnBtnSettingClick(); });
}

void HomeForm::OnOpen(const vk::engine::UserData& userData) {
  UGuiForm::OnOpen(userData);
  const bool* preload = std::any_cast<bool>(&userData);
  mData = preload && *preload;
  if (mData) {
    HideUntilNextOpen();
    return;
  }
  Owner().SetActive(true);
  if (auto* events = GameEntry::Event(); events && !subscribed_) {
    subscription_ = events->Subscribe<UIChangeEventArgs>(
        [this](const void*, const UIChangeEventArgs& e) { OnUIChange(e); });
    subscribed_ = true;
  }
  auto* head = Owner().FindDescendant("mHead");
  OpeniPhoneX2(head ? head->GetComponent<vk::engine::RectTransform>() : nullptr);
  if (GuideService::Instance().IsShowSkin()) {
    OpenUIForm(UIFormId::GuideForm);
    TalkingDataManager::Instance().OnEvent("skin_guide_in");
  }
  if (!configRead_) {
    auto* tables = GameEntry::DataTable();
    if (auto* table = tables ? tables->GetDataTable<GMBattlePatternInfo>() : nullptr)
      for (const auto* row : table->GetAllDataRows()) configData_.push_back(*row);
    configRead_ = true;
  }
  mHeroId = 0;
  ShowView();
  ShowGiftButton();
  // A review that is ready is brought into view: a young child does not go looking for
  // the last cards.
  // After the list's first layout, which starts at the first card.
  // Otherwise the mode last played is in view, the one 开始 plays on.
  if (auto* engine = vk::engine::Engine::Current()) {
    vk::engine::Ref<HomeForm> self(this);
    const bool review = PracticeRace::Card().open;
    engine->Service<vk::engine::TimerQueue>().AddTimer(0.05, [self, review] {
      auto* form = self.Get();
      auto* list = form ? form->List() : nullptr;
      if (!list) return;
      if (review) {
        list->ScrollToEntry(static_cast<int>(form->configData_.size()));
        return;
      }
      int mode = static_cast<int>(GameService::Instance().LastPlayedMode());
      const auto row = std::find_if(form->configData_.begin(), form->configData_.end(),
                                    [mode](const GMBattlePatternInfo& r) { return r.Id() == mode; });
      if (row == form->configData_.end() || !LevelItem::ConditionMet(row->Condition))
        mode = static_cast<int>(GameMode::MatchMode);
      form->ShowModeCard(mode);
    });
  }
  if (auto* playerHead = head ? head->GetComponent<PlayerHead>() : nullptr) playerHead->ShowHead();
  if (auto* currency = Owner().FindDescendant("Currency"))
    if (auto* node = currency->GetComponent<CurrencyUINode>()) node->ShowCurrencyCount();
  auto* platform = dynamic_cast<PlatformComponent*>(GameEntry::Platform());
  if (platform && platform->mIsRealName)
    if (auto* events = GameEntry::Event()) events->Fire(nullptr, GameStateChangeEventArgs(GameState::StartGame));
  if (CheckinManager::Instance().CouldCheckin()) OnBtnCheckinClick();
  LoadingForm::CloseLoading(this);
}

void HomeForm::OnClose(bool isShutdown, const vk::engine::UserData& userData) {
  // The day's calendar goes with the screen it lies over, uncollected: a race started
  // under it must not play beneath it, and the next home screen opens it again.
  if (auto* ui = GameEntry::UI(); ui && !isShutdown && UIExtension::HasUIForm(*ui, UIFormId::CheckinForm))
    UIExtension::CloseUIForm(*ui, UIFormId::CheckinForm);
  // A warm-up open never subscribed.
  if (!mData && subscribed_) {
    if (auto* events = GameEntry::Event()) events->Unsubscribe(subscription_);
    subscribed_ = false;
  }
  UGuiForm::OnClose(isShutdown, userData);
}

void HomeForm::ShowView() {
  // The modes, the practice card, the lesson card and a card per word list. No card
  // stands for modes still to come: a card that only says "coming soon" is a tap that
  // leads nowhere.
  const int lists = static_cast<int>(WordListStore::Instance().Lists().size());
  if (auto* list = List()) list->SetChildCount(static_cast<int>(configData_.size()) + 2 + lists, true);
}

void HomeForm::ListRenderHan(int index, vk::engine::SceneObject& node) {
  auto* item = node.GetComponent<LevelItem>();
  if (!item) return;
  const int modes = static_cast<int>(configData_.size());
  if (index == modes) {
    item->ShowPractice(PracticeRace::Card());
    return;
  }
  if (index == modes + 1) {
    item->ShowLessons();
    return;
  }
  const int list = index - modes - 2;
  if (list >= 0 && list < static_cast<int>(WordListStore::Instance().Lists().size())) {
    item->ShowWordList(static_cast<size_t>(list));
    return;
  }
  const bool inRange = index >= 0 && index < modes;
  item->Setparma(inRange ? &configData_[index] : nullptr);
}

void HomeForm::ShowGiftButton() {
  // The chests are a way in only while a key waits to open one.
  auto* user = PlayerService::Instance().UserData();
  if (auto* button = Owner().FindDescendant("BtnGift")) button->SetActive(user && user->Keys() > 0);
}

void HomeForm::OnBtnGiftClick() {
  if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::GiftForm, GiftVisit{.fromHome = true});
}

void HomeForm::OnUIChange(const UIChangeEventArgs& e) {
  if (e.uiChangeType == UiChangeType::ExpChange) ShowView();
  if (e.uiChangeType == UiChangeType::Keys) ShowGiftButton();
  if (e.uiChangeType == UiChangeType::StartGame) Close(true);
}

void HomeForm::OnBtnStartGameClick() {
  if (!isClick_) return;
  // The big button plays on where the child left off: the mode of the last battle (the
  // match on a first run) at its current level, or the match when that mode is locked.
  int mode = static_cast<int>(GameService::Instance().LastPlayedMode());
  const auto row = std::find_if(configData_.begin(), configData_.end(),
                                [mode](const GMBattlePatternInfo& r) { return r.Id() == mode; });
  if (row == configData_.end() || !LevelItem::ConditionMet(row->Condition)) mode = static_cast<int>(GameMode::MatchMode);
  // A mode card the child brought into view is the one they mean; a locked one says
  // why and brings the mode to play on into view, for the next tap.
  const int entry = CardInView();
  if (entry >= 0 && entry < static_cast<int>(configData_.size())) {
    const GMBattlePatternInfo& shown = configData_[static_cast<size_t>(entry)];
    if (!LevelItem::ConditionMet(shown.Condition)) {
      if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::MsgDialog, LockedStartText(shown.Condition));
      ShowModeCard(mode);
      return;
    }
    mode = shown.Id();
  }
  LevelItem::PlayMode(mode);
  isClick_ = false;
  if (auto* engine = vk::engine::Engine::Current()) {
    vk::engine::Ref<HomeForm> self(this);
    engine->Service<vk::engine::TimerQueue>().AddTimer(StartRearm, [self] {
      if (auto* form = self.Get()) form->isClick_ = true;
    });
  }
}

void HomeForm::OnBtnShopClick() {
  if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::ShopForm, false);
  Close(true);
}

void HomeForm::OnBtnGrowClick() {
  // The growth scene needs the whole screen behind the growth form, as the shop does.
  if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::GrowForm);
  Close(true);
}

void HomeForm::OnBtnCheckinClick() { OpenUIForm(UIFormId::CheckinForm); }

void HomeForm::OnBtnSettingClick() { OpenUIForm(UIFormId::SettingForm); }

}  // namespace Vaskel
