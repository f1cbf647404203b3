#include "ui/settlement_form.h"

#include <cmath>

#include "battle/battle_events.h"
#include "battle/camera_script.h"
#include "battle/game_service.h"
#include "battle/map_entity.h"
#include "battle/pending_payment.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "engine/ui_selectable.h"
#include "entity/entity_extension.h"
#include "platform/ads_type.h"
#include "platform/platform_component.h"
#include "platform/statistics_service.h"
#include "platform/talking_data_manager.h"
#include "profile/gm_hero_manager.h"
#include "profile/parent_service.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/gain_data.h"
#include "ui/guide_eunm.h"
#include "ui/guide_service.h"
#include "ui/parents/play_time_counter.h"
#include "ui/form_adverts.h"
#include "ui/player_head.h"
#include "ui/small_forms.h"
#include "audio/sound_extension.h"
#include "ui/ui_extension.h"
#include "util/gm_debug.h"

namespace Vaskel {

namespace {
constexpr int TapSound = 1009;
constexpr int WinSound = 1015;
constexpr int LoseSound = 1016;

// Null when no engine is current, so callers check it before they add or remove timers.
vk::engine::TimerQueue* Timers() {
  auto* engine = vk::engine::Engine::Current();
  return engine ? &engine->Service<vk::engine::TimerQueue>() : nullptr;
}

void Analytics(const char* eventId) { TalkingDataManager::Instance().OnEvent(eventId); }

// The place is captured by copy because the answer can arrive after the caller's string is gone.
void ShowAdLogged(AdsType type, const std::string& place) {
  auto* platform = GameEntry::Platform();
  if (!platform) return;
  platform->ShowAd(type, place, [place](const std::any&, CallBackStatus) {
    GMDebug::Log("插屏显示成功Id:" + place);
  });
}

// The form never switches the game state itself; it announces the wanted state as an event. The
// payload depends on the state: a bool for BackToMain, the mode as an int for StartGame, nothing
// for RestartGame.
void FireState(GameState state, vk::engine::UserData data = {}) {
  if (auto* events = GameEntry::Event()) events->Fire(nullptr, GameStateChangeEventArgs(state, std::move(data)));
}

// Finds a part of the form by name at any depth. Only a missing object is logged here, so callers
// still have to check the result for null.
template <class T>
T* Part(vk::engine::SceneObject& root, std::string_view name) {
  auto* o = root.FindDescendant(name);
  if (!o) {
    GMDebug::LogError("SettlementForm: the form has no '" + std::string(name) + "'");
    return nullptr;
  }
  // Decided at compile time, so GetComponent is never instantiated with SceneObject, which is the
  // object itself and not a component on it.
  if constexpr (std::is_same_v<T, vk::engine::SceneObject>) return o;
  else return o->GetComponent<T>();
}

// Listeners add up, so this belongs in OnInit, which binds each button once. Binding on every
// opening would run a handler several times per tap.
void OnClick(vk::engine::SceneObject* o, std::function<void()> fn) {
  if (!o) return;
  if (auto* b = o->GetComponent<vk::engine::Button>()) b->onClick.AddListener(std::move(fn));
}
}  // namespace

// The battle state counts only at rank 0: rank 2 with CompleteSuccess is still a loss, and rank 1
// is a win whatever the state.
bool SettlementForm::IsWin(int rank, GameState battleState) {
  if (rank == 0) return battleState == GameState::CompleteSuccess;
  return rank == 1;
}

std::string SettlementForm::RankText(int rank) {
  const char* suffix = "st";
  switch (rank) {
    case 2: suffix = "nd"; break;
    case 3: suffix = "rd"; break;
    case 4:
    case 5: suffix = "th"; break;
    default: break;
  }
  return std::to_string(rank) + suffix;
}

// Rounding up also moves the font limit: 50.2 shows as 51 and takes BMFont1, while exactly 50
// stays 50 and takes BMFont2.
int SettlementForm::ShownAccuracy(double standard) { return static_cast<int>(std::ceil(standard)); }

void SettlementForm::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  auto& root = Owner();
  mRankText = Part<vk::engine::Text>(root, "mRankText");
  mExpText = Part<vk::engine::Text>(root, "mExpText");
  mRewText = Part<vk::engine::Text>(root, "mRewText");
  mStandard = Part<vk::engine::Text>(root, "mStandard");
  mEndTXT = Part<vk::engine::Text>(root, "mEndTXT");
  mStandardRow = Part<vk::engine::Image>(root, "StdRow");
  BtnVideo = Part<vk::engine::SceneObject>(root, "BtnVideo");
  BtnAgain = Part<vk::engine::SceneObject>(root, "BtnAgain");
  mClose = Part<vk::engine::SceneObject>(root, "mClose");
  mBackBtn = Part<vk::engine::SceneObject>(root, "mBackBtn");
  if (mClose)
    if (auto* t = mClose->FindChild("Text")) mbtnText = t->GetComponent<vk::engine::Text>();
  mEndImg = Part<vk::engine::Image>(root, "mEndImg");
  mRankBg = Part<vk::engine::Image>(root, "mRankBg");
  EffectBg = Part<vk::engine::SceneObject>(root, "EffectBg");
  effect_win = Part<vk::engine::SceneObject>(root, "effect_win");
  if (auto* node = Part<vk::engine::SceneObject>(root, "mCurrencyUINode"))
    if (auto* count = node->FindChild("Count")) mCurrencyCount = count->GetComponent<vk::engine::Text>();
  if (auto* head = Part<vk::engine::SceneObject>(root, "mHead")) mHead = head->GetComponent<PlayerHead>();
  OnClick(mClose, [this] { NextOrToMain(); });
  OnClick(mBackBtn, [this] {
    if (isClose) return;
    isClose = true;
    CloseToMain();
  });
  videoRow_.Bind(BtnVideo, nullptr, VideoPlace);
  OnClick(BtnVideo, [this] { OnVideoClick(); });
  OnClick(BtnAgain, [this] { OnBtnClick(); });
}

void SettlementForm::OnOpen(const vk::engine::UserData& userData) {
  auto& service = GameService::Instance();
  if (auto* camera = CameraScript::Main()) camera->ShowBattleBg(false, service.GameMode == GameMode::StackMode);
  UGuiForm::OnOpen(userData);
  if (GuideService::Instance().GetCurGuideKey() == GuideEunm::GuideKey_2 && service.GameMode == GameMode::MatchMode &&
      service.GetGameLevel(GameMode::MatchMode) == 1)
    Analytics("first_finish");
  service.OpenSettlementCount += 1;
  if (service.OpenSettlementCount % 3 == 0)
    if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::GiftForm);
  StatisticsService::Event(StatisticsConstants::SettlementFigures, service.GameModeType(),
                           std::to_string(service.GetGameLevel(service.GameMode)));
  if (mClose) mClose->SetActive(false);
  if (mBackBtn) mBackBtn->SetActive(false);
  CancelTimers();
  isVideo = false;
  isClose = false;
  rewardPaid_ = false;
  ++videoRequest_;
  if (const auto* shared = std::any_cast<std::shared_ptr<SettlementData>>(&userData); shared && *shared) {
    mData = **shared;
  } else if (const auto* plain = std::any_cast<SettlementData>(&userData)) {
    mData = *plain;
  } else {
    GMDebug::LogError("SettlementForm: opened without a SettlementData; nothing to pay");
    mData = SettlementData{};
  }
  win_ = IsWin(mData.Rank, service.gameState);
  // Every way on shows at once, beside the video: a child who sees only the video
  // button takes it for the one way out.
  if (mClose) mClose->SetActive(true);
  if (mBackBtn && win_) mBackBtn->SetActive(true);
  ShowView();
  RefreshCurrency();
}

// The pending timers hold a plain pointer to this form, so they are removed before the base class
// closes it.
void SettlementForm::OnClose(bool isShutdown, const vk::engine::UserData& userData) {
  CancelTimers();
  UGuiForm::OnClose(isShutdown, userData);
}

void SettlementForm::CancelTimers() {
  if (auto* timers = Timers()) {
    for (auto id : flowTimers_) timers->RemoveTimer(id);
  }
  flowTimers_.clear();
}

void SettlementForm::RefreshCurrency() {
  auto* user = PlayerService::Instance().UserData();
  if (mCurrencyCount && user) mCurrencyCount->text = std::to_string(user->Diamond());
  // The head follows every later experience change by itself.
  if (mHead) mHead->ShowHead();
}

void SettlementForm::ShowView() {
  auto& service = GameService::Instance();
  if (mExpText) mExpText->text = "+" + std::to_string(mData.Exp);
  if (mRewText) mRewText->text = "+" + std::to_string(mData.Reward);
  if (mStandard) {
    int shown = ShownAccuracy(mData.Standard);
    mStandard->text = std::to_string(shown) + "%";
    mStandard->font = AccuracyFont(shown);
  }
  if (mRankBg) mRankBg->sprite = "CountingForm/JSJM_sucai_02";
  if (service.GameMode == GameMode::PursuiMode) {
    if (mRankText) mRankText->text.clear();
    if (mEndImg) {
      mEndImg->Owner().SetActive(true);
      mEndImg->sprite = win_ ? "CountingForm/JSJM_wb_shengli" : "CountingForm/JSJM_wb_shibai";
    }
    if (win_) {
      if (service.GetGameLevel(service.GameMode) == 1) Analytics("pass_run_level01");
      Analytics("finish_settlement_show");
    } else {
      Analytics("fail_settlement_show");
      if (mRankBg) mRankBg->sprite = "CountingForm/JSJM_sucai_03";
    }
  } else {
    if (mRankText) mRankText->text = RankText(mData.Rank);
    if (mEndImg) mEndImg->Owner().SetActive(false);
  }
  if (effect_win) effect_win->SetActive(win_);
  if (EffectBg) EffectBg->SetActive(win_);
  // A parent may have turned rewarded videos off; the plain reward stays.
  videoRow_.Show(win_);
  if (BtnAgain) BtnAgain->SetActive(!win_);
  // The win's gold reads only on a dark plate and the loss's violet only on a light one,
  // so the accuracy row's plate turns with the result.
  const auto accuracyInk = vk::engine::Color::FromHex(win_ ? "#C89F3C" : "#6761b3");
  if (mEndTXT) mEndTXT->color = accuracyInk;
  if (mStandard) mStandard->color = accuracyInk;
  if (mStandardRow) mStandardRow->color = vk::engine::Color::FromHex(win_ ? StandardPlateWin : StandardPlateLoss);
  if (mbtnText) mbtnText->text = win_ ? "下一关" : "不了，谢谢";
  SoundExtension::PlayUISound(win_ ? WinSound : LoseSound);
  ShowAdLogged(AdsType::AT_Banner_Bottom, win_ ? "8" : "9");
}

void SettlementForm::PayReward(int coins, int exp) {
  // Every way out of the screen pays through here; the flag makes a second path (a
  // late video answer, a tap that slipped through) pay nothing.
  if (rewardPaid_) {
    GMDebug::LogWarning("SettlementForm: the reward of this settlement is paid already");
    return;
  }
  rewardPaid_ = true;
  // The battle's stored record is what is owed; the form's figures are the same
  // numbers and stand in only where a form was opened without a battle.
  if (auto owed = PendingPayment::Stored()) {
    coins = owed->coins;
    exp = owed->exp;
  }
  auto& player = PlayerService::Instance();
  if (coins != 0) player.AddGold(coins, true);
  player.SetExp(exp);
  PendingPayment::Clear();
}

void SettlementForm::AfterLevelCheck(std::function<void()> action) {
  if (!PlayerService::Instance().isUp) {
    action();
    return;
  }
  if (LevelUpHandler) {
    LevelUpHandler(std::move(action));
    return;
  }
  // The level-up screen runs the action when the child closes it; a screen that can
  // not open must not leave the flow stuck on this one.
  auto* ui = GameEntry::UI();
  auto shared = std::make_shared<std::function<void()>>(std::move(action));
  if (!ui || !UIExtension::OpenUIForm(*ui, UIFormId::LevelUpForm, CloseBack{[shared] { (*shared)(); }}))
    (*shared)();
}

void SettlementForm::OnBack() {
  // Back is the home button from the moment the settlement shows, before its buttons
  // have come in: a child who wants to leave is not kept waiting.
  if (isClose) return;
  if (!win_) {
    NextOrToMain();  // after a loss: "不了，谢谢", home
    return;
  }
  isClose = true;
  CloseToMain();
}

void SettlementForm::NextOrToMain() {
  if (isClose) return;
  isClose = true;
  if (!win_) {
    Analytics("fail_settlement_notanks");
    CloseToMain();
    return;
  }
  PayReward(mData.Reward, mData.Exp);
  Analytics("finish_settlement_next");
  AfterLevelCheck([this] {
    // The day's play time is used up: the child goes home to the rest screen.
    if (RestIsDue())
      BackHomeAndClose();
    else
      NextLevelSequence();
  });
}

// Starts the next level in three steps: BackToMain with false now, the map entity after 0.1, then
// StartGame and the close after 0.3. The mode is copied, so both timers use the same one even if
// the service changes meanwhile.
void SettlementForm::NextLevelSequence() {
  FireState(GameState::BackToMain, vk::engine::UserData(false));
  auto* timers = Timers();
  if (!timers) return;
  const GameMode mode = GameService::Instance().GameMode;
  flowTimers_.push_back(timers->AddTimer(0.1, [mode] {
    if (mode != GameMode::MatchMode && mode != GameMode::PursuiMode) return;
    if (auto* em = GameEntry::Entity())
      EntityExtension::ShowMapEntity<MapEntity>(*em, std::make_shared<MapEntityData>(901));
  }));
  flowTimers_.push_back(timers->AddTimer(0.3, [this, mode] {
    // Both timers have fired by now; emptying the list keeps the OnClose that follows from
    // removing stale ids.
    flowTimers_.clear();
    FireState(GameState::StartGame, vk::engine::UserData(static_cast<int>(mode)));
    // The busy flag stays set: the form is gone, and its next opening clears it.
    Close(true);
  }));
}

// The way home once payment and level-up are done, after a replay tap or a granted video. Unlike
// CloseToMain it shows no advert and pays nothing.
void SettlementForm::BackHomeAndClose() {
  FireState(GameState::BackToMain, vk::engine::UserData(true));
  Close(true);
}

// The caller must have set isClose. The advert is requested first, then the reward is paid, and
// only after the level check does the form announce BackToMain and close.
void SettlementForm::CloseToMain() {
  const bool win = win_;
  if (auto* platform = GameEntry::Platform()) {
    std::string place = win ? "1" : "2";
    platform->ShowAd(AdsType::AT_Interstitial, place,
                     [place](const std::any&, CallBackStatus) { GMDebug::Log("插屏显示成功Id:" + place); });
  }
  StatisticsService::Event(win ? StatisticsConstants::SettlementHomeFirst : StatisticsConstants::SettlementHome,
                           GameService::Instance().GameModeType());
  PayReward(mData.Reward, mData.Exp);
  AfterLevelCheck([this] {
    FireState(GameState::BackToMain, vk::engine::UserData(true));
    Analytics("finish_settlement_back");
    Close(true);
  });
}

void SettlementForm::OnBtnClick() {
  if (isClose) return;
  isClose = true;
  SoundExtension::PlayUISound(TapSound);
  PayReward(mData.Reward, mData.Exp);
  Analytics("fail_settlement_again");
  if (PlayerService::Instance().isUp) {
    AfterLevelCheck([this] { BackHomeAndClose(); });
    return;
  }
  if (RestIsDue()) {
    BackHomeAndClose();
    return;
  }
  FireState(GameState::RestartGame);
  Close(true);
}

void SettlementForm::OnVideoClick() {
  if (isClose || !videoRow_.Offer()) return;
  isClose = true;
  SoundExtension::PlayUISound(TapSound);
  StatisticsService::Event(StatisticsConstants::SettlementVideo, GameService::Instance().GameModeType());
  Analytics("finish_settlement_reward");
  auto* platform = GameEntry::Platform();
  if (!platform) {
    OnVideoResult(CallBackStatus::CALL_ERROR);
    return;
  }
  vk::engine::Ref<SettlementForm> self(this);
  const int request = ++videoRequest_;
  platform->ShowAd(AdsType::AT_RewardVideo, VideoPlace, [self, request](const std::any&, CallBackStatus status) {
    if (auto* form = self.Get(); form && form->videoRequest_ == request) form->OnVideoResult(status);
  });
}

void SettlementForm::OnVideoResult(CallBackStatus status) {
  GMDebug::Log("播放结算视频成功，返回的code为" + std::to_string(static_cast<int>(status)) + ",成功状态为1");
  if (status == CallBackStatus::CALL_AD_SHOW) {
    Analytics("finish_settlement_reward_adshow_success");
    return;
  }
  if (status != CallBackStatus::CALL_SUCCESS) {
    if (isVideo) return;  // the reward was granted; a late failure notice changes nothing
    ++videoRequest_;
    isClose = false;
    ShowMessage(VideoNotPaidText(status));
    return;
  }
  if (isVideo || rewardPaid_) {
    GMDebug::LogWarning("SettlementForm: a second video success pays nothing");
    return;
  }
  isVideo = true;
  videoRow_.Watched();
  // The button promises diamonds five-fold and nothing more: the gain form pays the
  // coins, and the experience is the battle's own, paid here once.
  rewardPaid_ = true;
  const std::optional<PendingPayment> stored = PendingPayment::Stored();
  PlayerService::Instance().SetExp(stored ? stored->exp : mData.Exp);
  const int coins = mData.Reward * VideoFactor;
  // Until the gain form pays, the five-fold coins are what the battle owes.
  PendingPayment owed = stored.value_or(PendingPayment{});
  owed.coins = coins;
  owed.exp = 0;
  owed.videoOpen = false;
  PendingPayment::Store(owed);
  vk::engine::Ref<SettlementForm> self(this);
  auto gain = GainData::CreateByType(GainType::Coin, coins, "钻石+" + std::to_string(coins), [self] {
    if (auto* form = self.Get()) form->GetRewardCallBack();
  });
  if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::GainForm, vk::engine::UserData(gain));
  Analytics("finish_settlement_reward_success");
}

void SettlementForm::GetRewardCallBack() {
  // The gain form has paid the coins in this frame.
  PendingPayment::Clear();
  // The screen is being left: the busy flag stays set so nothing can pay again.
  if (!Available()) return;
  AfterLevelCheck([this] { BackHomeAndClose(); });
}

}  // namespace Vaskel
