#include "platform/desktop_sdk.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/json_nesting.h"
#include "engine/log.h"
#include "util/gm_debug.h"
#include "util/gm_time_utils.h"

namespace Vaskel {

namespace {

int IntArg(const JniCall& call, size_t i) {
  if (i < call.arguments.size())
    if (auto* v = std::get_if<int>(&call.arguments[i])) return *v;
  return 0;
}

std::string StringArg(const JniCall& call, size_t i) {
  if (i < call.arguments.size())
    if (auto* v = std::get_if<std::string>(&call.arguments[i])) return *v;
  return "";
}

std::string AdText(int type, int status, const std::string& placeId) {
  return std::to_string(type) + "#" + std::to_string(status) + "#" + placeId + "###";
}

}  // namespace

DesktopSdk::DesktopSdk(vk::engine::Engine& engine, MessageSink deliver, std::string channelName,
                       std::shared_ptr<AnalyticsFile> analytics)
    : engine_(engine),
      deliver_(std::move(deliver)),
      channelName_(std::move(channelName)),
      analytics_(std::move(analytics)) {
  hookId_ = engine_.AddPhaseHook(vk::engine::Phase::Update, [this] { OnUpdate(); });
  // A phone's SDK sends its age notice as the game starts; this is the desktop's.
  Queue("AgeLimitTips", AgeNotice);
  // The pause counts down its seconds, and queued messages go out in coming frames.
  wakeId_ = engine_.AddWakeSource([this] {
    return pause_ || !pending_.empty() ? engine_.GetClock().realtimeSinceStartup : vk::engine::Engine::kNever;
  });
}

DesktopSdk::~DesktopSdk() {
  engine_.RemovePhaseHook(hookId_);
  engine_.RemoveWakeSource(wakeId_);
}

std::string DesktopSdk::DesktopLoginRecord() {
  nlohmann::ordered_json record{{"mError", 0}, {"openid", "desktop-local-player"}, {"name", ""}, {"iconurl", ""}};
  return record.dump();
}

JniValue DesktopSdk::CallStatic(const JniCall& call) {
  const std::string& m = call.javaMethod;
  if (m == "getChannel") return channelName_;
  if (m == "isIphoneX" || m == "isVisitor") return false;
  if (m == "getAbTestKeyValue") return StringArg(call, 1);
  if (m == "getAlbumPath" || m == "customMethodByString") return std::string();
  if (m == "onLogin") {
    Queue("LoginData", DesktopLoginRecord());
  } else if (m == "showAd") {
    ShowAd(IntArg(call, 0), StringArg(call, 1));
  } else if (m == "vibrate") {
    GMDebug::Log("DesktopSdk: vibrate " + std::to_string(IntArg(call, 0)) + " ms");
  } else if (m == "toPay") {
    // Nothing can be bought on the desktop: the payment fails rather than granting goods.
    Queue("PaymentReturnData", std::to_string(IntArg(call, 0)) + "#2");
  } else if (m == "copyTextToClipboard") {
    clipboard_ = StringArg(call, 0);
  } else if (m == "customMethod") {
    CustomMethod(StringArg(call, 0), StringArg(call, 1));
  }
  // initSdk, hideLogo, closeAd, toShare and sentOrnEvent have nothing to show or answer.
  return {};
}

void DesktopSdk::Queue(std::string operation, std::string text) {
  pending_.push_back({engine_.GetClock().frameCount + 1, std::move(operation), std::move(text)});
}

void DesktopSdk::ShowAd(int type, const std::string& placeId) {
  if (type == 4 || type == 6) {
    if (pause_) {
      // One video at a time, as a phone's SDK refuses a second while one plays.
      Queue("OnVideoAdReward", AdText(type, 2, placeId));
      return;
    }
    StartRewardPause(type, placeId);
    return;
  }
  Queue("AdStatusListen", AdText(type, 8, placeId));
  // Full-screen kinds end with the close that clears the one-advert flag; banners and
  // native adverts stay until closed by the game.
  if (type == 3 || type == 7) Queue("OnVideoAdReward", AdText(type, 15, placeId));
}

void DesktopSdk::StartRewardPause(int type, const std::string& placeId) {
  pauseType_ = type;
  pausePlacement_ = placeId;
  pauseEndsAt_ = engine_.GetClock().realtimeSinceStartup + kRewardPauseSeconds;
  shownSeconds_ = kRewardPauseSeconds;
  pause_ = std::make_unique<RewardPauseOverlay>(engine_.GetScene(), kRewardPauseSeconds,
                                                [this] { CloseRewardPause(); });
}

void DesktopSdk::CloseRewardPause() {
  if (pause_) FinishRewardPause(false);
}

void DesktopSdk::FinishRewardPause(bool completed) {
  pause_->Close();
  pause_.reset();
  if (completed) {
    Queue("AdStatusListen", AdText(pauseType_, 8, pausePlacement_));
    Queue("OnVideoAdReward", AdText(pauseType_, 1, pausePlacement_));
  } else {
    Queue("AdStatusListen", AdText(pauseType_, 4, pausePlacement_));
    Queue("OnVideoAdReward", AdText(pauseType_, 4, pausePlacement_));
  }
}

void DesktopSdk::OnUpdate() {
  if (pause_) {
    // Real time, so a paused game (time scale 0) cannot hold the pause open forever.
    double left = pauseEndsAt_ - engine_.GetClock().realtimeSinceStartup;
    if (left <= 1e-9) {
      FinishRewardPause(true);
    } else {
      int seconds = static_cast<int>(std::ceil(left - 1e-9));
      if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        pause_->SetSecondsLeft(seconds);
      }
    }
  }
  int64_t frame = engine_.GetClock().frameCount;
  // A message handler may call the SDK again; what it queues waits for a later frame.
  while (!pending_.empty() && pending_.front().notBeforeFrame <= frame) {
    Pending p = std::move(pending_.front());
    pending_.pop_front();
    if (deliver_) deliver_(p.operation, p.text);
  }
}

void DesktopSdk::CustomMethod(const std::string& eventName, const std::string& param) {
  if (eventName == kTalkingDataMethod) {
    if (auto deep = vk::engine::JsonNestingError(param); !deep.empty()) {
      vk::engine::Log::Error("DesktopSdk: analytics event dropped: " + deep);
      return;
    }
    auto json = nlohmann::ordered_json::parse(param, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("eventId") || !json["eventId"].is_string()) {
      vk::engine::Log::Error("DesktopSdk: analytics event without a text \"eventId\" dropped: " + param);
      return;
    }
    nlohmann::ordered_json labels = json.contains("eventData") ? json["eventData"] : nlohmann::ordered_json::object();
    if (analytics_)
      analytics_->Append(GMTimeUtils::CurrentTimeMillis(), channelName_, json["eventId"].get<std::string>(), labels);
    return;
  }
  if (eventName == "RealName") {
    Queue("RealName", "true");
    return;
  }
  // "Personal" would open the SDK's own page; the desktop has none.
  GMDebug::Log("DesktopSdk: custom operation " + eventName + " has nothing to do here");
}

}  // namespace Vaskel
