#include "platform/platform_component.h"

#include <charconv>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/setting.h"
#include "platform/desktop_sdk.h"
#include "platform/jni_component.h"
#include "platform/native_message.h"
#include "platform/statistics_service.h"
#include "platform/talking_data_manager.h"
#include "startup/game_entry.h"
#include "startup/gm_config_component.h"
#include "util/gm_debug.h"
#include "util/gm_time_utils.h"

namespace Vaskel {

namespace {

// The prefix keeps placements apart from the other keys of mCallBacks: a placement called "Login"
// is stored as "AD_Login".
std::string AdKey(const std::string& placeId) { return "AD_" + placeId; }

bool FullScreen(int type) { return type != 1 && type != 2 && type != 5; }

// The whole text must be a number: "12x", an empty text or an overflow gives 0, which the pacing
// check reads as a very old time.
int64_t ParseMillis(const std::string& text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

PlatformComponentBase::PlatformComponentBase() = default;

PlatformComponentBase::~PlatformComponentBase() = default;

// Creation waits for the first use instead of running in the constructor, where the overrides of a
// derived class would not be reached by the two virtual calls.
PlatformInterface& PlatformComponentBase::Platform() {
  if (!mPlatform) {
    ChangingClassName();
    mPlatform = CreatePlatform();
  }
  return *mPlatform;
}

std::unique_ptr<PlatformInterface> PlatformComponentBase::CreatePlatform() {
  auto* config = vk::fw::FrameworkRegistry::Get<GMConfigComponentBase>();
  std::string channel = config ? config->ChannelName : std::string("default");
  // The sink holds a weak reference to alive_ beside the raw this pointer. Once the token is gone
  // a late message is dropped before this is touched. The SDK and the bridge get the same sink.
  PlatformInterface::MessageSink sink = [this, alive = std::weak_ptr<char>(alive_)](const std::string& op,
                                                                                   const std::string& text) {
    if (!alive.expired()) OnNativeMessage(op, text);
  };
  auto* engine = vk::engine::Engine::Current();
  // With no current engine sdk_ stays null, and the JniComponent then answers its calls with empty
  // values.
  if (engine) sdk_ = std::make_shared<DesktopSdk>(*engine, sink, channel, analytics_);
  return std::make_unique<JniComponent>(mClassName, sdk_, channel, sink);
}

void PlatformComponentBase::OnDestroy() {
  // The SDK's frame hook must not outlive the component it delivers to.
  mPlatform.reset();
  // The bridge shares ownership of the SDK, so both pointers have to be released before the SDK
  // can go away.
  sdk_.reset();
  // From here on sinks and timer callbacks that still exist find the token expired and do nothing.
  alive_.reset();
  FrameworkComponent::OnDestroy();
}

void PlatformComponentBase::StopMusic() {
  if (links_.stopMusic) links_.stopMusic();
}

void PlatformComponentBase::ResumeMusic() {
  if (links_.resumeMusic) links_.resumeMusic();
}

void PlatformComponentBase::Vibrate(int time, bool) {
  // Vibration is on unless the stored switch parses to 0. A missing dictionary link or an
  // unreadable value such as "off" leaves it on.
  std::string value = links_.getDictionary ? links_.getDictionary("VibrateSwitch", "1") : "1";
  auto number = ParseNativeInt(value);
  if (number && *number == 0) return;
  Platform().Vibrate(time);
}

void PlatformComponentBase::ShowAd(AdsType type, const std::string& placeId, SdkCallBack callBack, int px, int py) {
  // Registered before the request goes out, so an answer that arrives during the call already
  // finds its callback. Without a callback no timer is armed here.
  if (callBack) WaitForAdAnswer(type, placeId, std::move(callBack), false);
  Platform().ShowAd(static_cast<int>(type), placeId, px, py);
}

float PlatformComponentBase::AdAnswerTimeout() const {
  auto* setting = GameEntry::Setting();
  float seconds = setting ? setting->GetFloat(kAdAnswerTimeoutSetting, kDefaultAdAnswerTimeout) : kDefaultAdAnswerTimeout;
  // A zero or negative setting falls back to the default, as a timer of that length would fail an
  // advert at once.
  return seconds > 0 ? seconds : kDefaultAdAnswerTimeout;
}

void PlatformComponentBase::WaitForAdAnswer(AdsType type, const std::string& placeId, SdkCallBack callBack,
                                            bool setsShowingAd) {
  // Numbers start at 1, leaving 0 to mean that nobody owns the flag. A newer request for the same
  // placement overwrites the callback and its owner, so the older timer no longer matches when it
  // fires.
  uint64_t request = nextAdRequest_++;
  if (callBack) {
    mCallBacks[AdKey(placeId)] = std::move(callBack);
    callBackOwner_[AdKey(placeId)] = request;
  }
  if (setsShowingAd) showingAdOwner_ = request;
  // Other advert types get no time limit; their callback waits until it is answered or replaced.
  if (!FullScreen(static_cast<int>(type))) return;
  auto* engine = vk::engine::Engine::Current();
  if (!engine) return;
  // Real time: a paused game must not keep an unanswered advert blocking the rest.
  auto options = vk::engine::TimerOptions{}.RealTime().OwnedBy(&Owner());
  // The time-out is read when the timer is added, so a changed setting applies to later requests
  // and not to those already waiting.
  engine->Service<vk::engine::TimerQueue>().AddTimer(
      AdAnswerTimeout(),
      [this, alive = std::weak_ptr<char>(alive_), request, type, placeId] {
        if (!alive.expired()) OnAdTimeout(request, type, placeId);
      },
      options);
}

// The callback and the flag are checked separately because either may have been settled or taken
// over since. If request 7 for "12" times out after request 8 registered for "12", the owner is 8
// and the callback is left alone.
void PlatformComponentBase::OnAdTimeout(uint64_t request, AdsType type, const std::string& placeId) {
  bool answered = false;
  auto owner = callBackOwner_.find(AdKey(placeId));
  if (owner != callBackOwner_.end() && owner->second == request && mCallBacks.count(AdKey(placeId))) {
    vk::engine::Log::Warning("PlatformComponent: advert " + placeId + " had no answer in time; answered as failed");
    answered = true;
    CallAndRemove(AdKey(placeId), type, CallBackStatus::CALL_FALIED);
  }
  if (showingAdOwner_ == request && mIsShowingAd) {
    if (!answered)
      vk::engine::Log::Warning("PlatformComponent: advert " + placeId + " had no answer in time; adverts allowed again");
    mIsShowingAd = false;
    showingAdOwner_ = 0;
    answered = true;
  }
  // Music resumes once, and just when this time-out settled something; a timer whose advert was
  // already answered leaves it as it is.
  if (answered) ResumeMusic();
}

bool PlatformComponentBase::CallAndRemove(const std::string& key, const std::any& data, CallBackStatus status) {
  auto it = mCallBacks.find(key);
  if (it == mCallBacks.end()) return false;
  // Moved to a local so that the function object outlives its map entry while it runs.
  SdkCallBack callBack = std::move(it->second);
  mCallBacks.erase(it);
  // Dropping the owner as well makes the timer of the answered request find nothing to answer.
  callBackOwner_.erase(key);
  if (callBack) callBack(data, status);
  return true;
}

void PlatformComponentBase::Login(SdkCallBack callBack) {
  // The first callback wins while a login is pending. A second one is dropped, yet the login
  // request is still sent again.
  if (callBack && !mCallBacks.count("Login")) mCallBacks["Login"] = std::move(callBack);
  Platform().Login(1);
}

void PlatformComponentBase::CustomMethod(const std::string& eventName, const std::string& param) {
  GMDebug::Log("CustomMethod eventName: " + eventName + " , param:  " + param);
  Platform().CustomMethod(eventName, param);
}

void PlatformComponentBase::CustomMethod(const std::string& eventName, ParamMap& param) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [k, v] : param) json[k] = v;
  // The replace handler swaps invalid UTF-8 bytes for the replacement character; the default
  // handler would throw on them.
  CustomMethod(eventName, json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  // The caller's map is emptied here and goes back to the pool if it was lent, so a reference from
  // ParamDic must not be used after this call.
  RecycleDic(param);
}

void PlatformComponentBase::CustomMethodByCallBack(const std::string& eventName, const std::string& param,
                                                   const std::string& callBackName, CustomCallBack callBack) {
  // Only a real callback waits: events sent without one would otherwise leave an entry
  // behind for every call.
  AddCustomCallBack(callBackName, std::move(callBack));
  CustomMethod(eventName, param);
}

std::string PlatformComponentBase::CustomMethodByString(const std::string& eventName, const std::string& param) {
  GMDebug::Log("CustomMethodByString call eventName: " + eventName + " , paramJoson:  " + param);
  std::string answer = Platform().CustomMethodByString(eventName, param);
  GMDebug::Log("CustomMethodByString retString: " + answer);
  return answer;
}

std::string PlatformComponentBase::GetAbTestKeyValue(const std::string& key, const std::string& def) {
  try {
    // An exception from the bridge becomes the caller's default, so a failing lookup does not
    // interrupt the game.
    return Platform().GetAbTestKeyValue(key, def);
  } catch (const std::exception& e) {
    GMDebug::LogError(std::string("GetAbTestKeyValue ") + key + ": " + e.what());
    return def;
  }
}

void PlatformComponentBase::SentOrnEvent(const std::string& eventName, const ParamMap& values) {
  std::string text;
  // Pairs are joined in map order, and an empty value is spelled out so that it still fills its
  // place: a=1 and an empty b give "a|1|b|be_null" once the last bar is removed.
  for (const auto& [k, v] : values) text += k + "|" + (v.empty() ? std::string("be_null") : v) + "|";
  if (!text.empty()) text.pop_back();
  Platform().SentOrnEvent(eventName, text);
}

void PlatformComponentBase::AddCustomCallBack(const std::string& name, CustomCallBack callBack) {
  // An empty function is ignored and leaves an earlier callback of that name in place; a real one
  // replaces it.
  if (!callBack) return;
  mCustomCallBacks[name] = std::move(callBack);
}

// Reuses the most recently returned map, or makes one when the pool is empty. The maps are held by
// pointer, so the reference stays valid while lent_ grows, until the map is given to RecycleDic.
ParamMap& PlatformComponentBase::ParamDic() {
  if (mParamList.empty()) {
    lent_.push_back(std::make_unique<ParamMap>());
  } else {
    lent_.push_back(std::move(mParamList.back()));
    mParamList.pop_back();
  }
  return *lent_.back();
}

void PlatformComponentBase::RecycleDic(ParamMap& map) {
  map.clear();
  for (auto it = lent_.begin(); it != lent_.end(); ++it) {
    // Compared by address, since two lent maps may have equal contents. The loop must end after
    // the erase, which invalidates the iterator.
    if (it->get() == &map) {
      mParamList.push_back(std::move(*it));
      lent_.erase(it);
      return;
    }
  }
  // A map the pool never lent is only cleared; the pool holds what it made.
}

void PlatformComponentBase::AdStatusListen(const std::string& text) {
  std::string error;
  auto message = ParseAdMessage(text, error);
  if (!message) {
    vk::engine::Log::Error("PlatformComponent.AdStatusListen \"" + text + "\": " + error + "; ignored");
    return;
  }
  // Type and placement together form the statistics label, for example "3_home".
  std::string label = std::to_string(message->type) + "_" + message->placement;
  switch (message->status) {
    case 1:
      StatisticsService::Event(StatisticsConstants::AdSuccess, label, true);
      break;
    case 2:
      StatisticsService::Event(StatisticsConstants::AdFail, label, true);
      // Frees the way for the next advert but leaves the callback waiting, to be answered by
      // OnVideoAdReward or by the time-out.
      mIsShowingAd = false;
      break;
    case 4:
    case 13:
    case 14:
      StatisticsService::Event(StatisticsConstants::AdFail, label, true);
      break;
    case 6:
    case 7:
      if (message->type == 4) mIsShowingAd = false;
      break;
    case 8:
      if (FullScreen(message->type)) {
        // This report is not the final answer, so the callback is run without being taken out and
        // can be called again with the result.
        auto it = mCallBacks.find(AdKey(message->placement));
        if (it != mCallBacks.end() && it->second) {
          SdkCallBack copy = it->second;  // the callback may replace itself
          copy(static_cast<AdsType>(message->type), CallBackStatus::CALL_AD_SHOW);
        }
        if (message->type == 3) TalkingDataManager::Instance().OnEvent("inset_show");
        if (message->type == 4) TalkingDataManager::Instance().OnEvent("excitation_show");
      }
      StatisticsService::Event(StatisticsConstants::AdShow, label, true);
      break;
    case 9:
      StatisticsService::Event(StatisticsConstants::AdClick, label, true);
      break;
    default:
      break;
  }
}

void PlatformComponentBase::OnVideoAdReward(const std::string& text) {
  std::string error;
  auto message = ParseAdMessage(text, error);
  if (!message) {
    vk::engine::Log::Error("PlatformComponent.OnVideoAdReward \"" + text + "\": " + error + "; ignored");
    return;
  }
  if (FullScreen(message->type)) {
    // Flag and owner are cleared before the callback runs, so a callback that asks for the next
    // advert is not refused as already playing.
    mIsShowingAd = false;
    showingAdOwner_ = 0;
    // "4#1#12" answers the callback stored under "AD_12" with type 4 and status 1. If none is
    // waiting the call has no effect.
    CallAndRemove(AdKey(message->placement), static_cast<AdsType>(message->type),
                  static_cast<CallBackStatus>(message->status));
    ResumeMusic();
  }
  GMDebug::Log("OnVideoAdReward:" + message->placement + "  " + std::to_string(message->status));
}

void PlatformComponentBase::LoginData(const std::string& text) {
  std::any record;
  CallBackStatus status = CallBackStatus::CALL_FALIED;
  // An empty text is a failed login without a log line, while unreadable JSON is logged too. In
  // both cases record stays empty, so a callback should look at the status before casting the data
  // to NetLoginData.
  if (!text.empty()) {
    std::string error;
    if (auto data = NetLoginData::Parse(text, error)) {
      record = *data;
      status = CallBackStatus::CALL_SUCCESS;
    } else {
      vk::engine::Log::Error("PlatformComponent.LoginData: " + error + " in \"" + text + "\"; login failed");
    }
  }
  CallAndRemove("Login", record, status);
}

void PlatformComponentBase::PaymentReturnData(const std::string& text) {
  std::string error;
  auto payment = ParsePaymentMessage(text, error);
  if (!payment) {
    vk::engine::Log::Error("PlatformComponent.PaymentReturnData \"" + text + "\": " + error + "; ignored");
    return;
  }
  // "7#1" passes 7 as the data and 1 as the status.
  CallAndRemove("ToPay", payment->first, static_cast<CallBackStatus>(payment->second));
}

void PlatformComponentBase::CustomCallBackMessage(const char* operation, const std::string& text) {
  std::string why;
  std::string name = ReadCallBackName(text, why).value_or("");
  GMDebug::Log("DoCustomCallBack callBackName: " + name + ", data: " + text);
  if (name.empty()) {
    if (why.empty()) why = "an empty \"callBackName\"";
    vk::engine::Log::Error(std::string("PlatformComponent.") + operation + ": " + why + " in \"" + text +
                           "\"; nothing called");
    return;
  }
  auto it = mCustomCallBacks.find(name);
  if (it == mCustomCallBacks.end()) return;
  CustomCallBack callBack = std::move(it->second);
  mCustomCallBacks.erase(it);
  if (callBack) callBack(text);
}

void PlatformComponentBase::OnNativeMessage(const std::string& operation, const std::string& text) {
  // Names must match exactly. "PlatformCallBack" and "DoCustomCallBack" end in the same handler.
  if (operation == "AdStatusListen") AdStatusListen(text);
  else if (operation == "OnVideoAdReward") OnVideoAdReward(text);
  else if (operation == "LoginData") LoginData(text);
  else if (operation == "PaymentReturnData") PaymentReturnData(text);
  else if (operation == "PlatformCallBack") PlatformCallBack(text);
  else if (operation == "DoCustomCallBack") DoCustomCallBack(text);
  else if (operation == "RealName") RealName(text);
  else if (operation == "AgeLimitTips") AgeLimitTips(text);
  else if (operation == "EnterForeground") EnterForeground();
  else if (operation == "RefreshSubscribeData") RefreshSubscribeData(text);
  else vk::engine::Log::Error("PlatformComponent: unknown native message " + operation + " \"" + text + "\"");
}

// ---- the game's rules

void PlatformComponent::ShowAd(AdsType type, const std::string& placeId, SdkCallBack callBack, int px, int py) {
  int t = static_cast<int>(type);
  // Skips and refusals answer through this before ShowAd returns, with nothing registered and no
  // timer. It refers to callBack itself, so it must not be used once callBack has been moved into
  // WaitForAdAnswer.
  auto answer = [&](CallBackStatus status) {
    if (callBack) callBack(type, status);
  };
  if (type == AdsType::AT_Banner_Bottom) return;
  auto skip = [&] {
    GMDebug::Log("Ad is Skip!");
    answer(CallBackStatus::CALL_SUCCESS);
  };
  // A skipped advert counts as a success, so the player still gets what it was shown for. The skip
  // checks come before the playing check and therefore succeed even while another advert is up.
  if (Links().serverCondition && Links().serverCondition(5) > 0) return skip();
  bool fullScreen = t != 1 && t != 5;
  if (fullScreen) {
    auto* config = GameEntry::GmConfig();
    if (config && config->SkipAd) return skip();
    // The refusal answers the new caller and leaves the advert already showing, with its callback,
    // untouched.
    if (mIsShowingAd) {
      GMDebug::Log("Ad is playing!");
      return answer(CallBackStatus::CALL_FALIED);
    }
  }
  if (type == AdsType::AT_Interstitial) {
    GMDebug::Log("Time is not up");
    int64_t last = ParseMillis(Links().getDictionary ? Links().getDictionary(kShowInterstitialKey, "0") : "0");
    int64_t now = GMTimeUtils::CurrentTimeMillis();
    int level = Links().playerLevel ? Links().playerLevel() : 0;
    // With a last time of 100000, a request at 160000 is refused and one at 160001 passes. A
    // missing level link counts as level 0 and is refused as well.
    if (now - last <= kInterstitialPacingMs || level < 2) {
      GMDebug::Log("Time is not up");
      return answer(CallBackStatus::CALL_FALIED);
    }
    TalkingDataManager::Instance().OnEvent("inset_request");
    // The time is stored when the advert is requested, so one that fails to show uses up the
    // interval too.
    if (Links().setDictionary) Links().setDictionary(kShowInterstitialKey, std::to_string(now));
  }
  if (type == AdsType::AT_RewardVideo) {
    GMDebug::Log("视频广告请求");
    StatisticsService::Event(StatisticsConstants::AdRequestVideo, std::string(AdsTypeName(type)) + "_" + placeId,
                             true);
    TalkingDataManager::Instance().OnEvent("excitation_request");
  }
  bool setsShowingAd = false;
  if (fullScreen) {
    StopMusic();
    // A splash advert stops the music but does not take the flag, so it does not block the adverts
    // after it.
    if (type != AdsType::AT_SplashAd) {
      mIsShowingAd = true;
      setsShowingAd = true;
    }
  }
  // An advert that took the flag is registered even without a callback, because the time-out is
  // what clears the flag if the SDK stays silent. This comes before the platform call so that an
  // immediate answer finds everything in place.
  if (callBack || setsShowingAd) WaitForAdAnswer(type, placeId, std::move(callBack), setsShowingAd);
  Platform().ShowAd(t, placeId, px, py);
}

void PlatformComponent::RealName(const std::string& text) {
  GMDebug::Log("RealName: " + text);
  // Just the exact text "true" counts as verified; any other text, an empty one included, clears
  // the flag.
  if (text == "true") {
    mIsRealName = true;
    if (Links().closeLoadingForm) Links().closeLoadingForm();
  } else {
    TalkingDataManager::Instance().OnEvent("start_the_game");
    mIsRealName = false;
  }
}

void PlatformComponent::AgeLimitTips(const std::string& text) {
  GMDebug::Log("AgeLimitTips: " + text);
  mAgeTips = text;
}

// Goes through the same skip, playing and pacing rules as any interstitial, and with no callback a
// refusal passes unnoticed.
void PlatformComponent::EnterForeground() { ShowAd(AdsType::AT_Interstitial, "12"); }

void PlatformComponent::CustomMethodByTransit(const std::string& json, const std::string& key, CustomCallBack callBack) {
  std::string why;
  std::string name = ReadCallBackName(json, why).value_or("");
  CustomMethodByCallBack(key, json, name, std::move(callBack));
}

std::string PlatformComponent::CustomMethodByTransitString(const std::string& json, const std::string& key) {
  // The arguments change places here: the key is the event name and the JSON its parameter.
  return CustomMethodByString(key, json);
}

}  // namespace Vaskel
