#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/timer.h"
#include "framework/framework_component.h"
#include "platform/ads_type.h"
#include "platform/analytics_file.h"
#include "platform/call_back_status.h"
#include "platform/native_message.h"
#include "platform/net_login_data.h"
#include "platform/platform_game_links.h"
#include "platform/platform_interface.h"

namespace Vaskel {

class DesktopSdk;

// Answer of an advert (data: the AdsType), of the login (data: NetLoginData, empty on
// failure) or of a payment (data: the payment id).
using SdkCallBack = std::function<void(const std::any& data, CallBackStatus status)>;
using CustomCallBack = std::function<void(const std::string& text)>;
// Keeps insertion order: the "Orn" pair text and the JSON are written in the order the
// caller filled the map.
using ParamMap = nlohmann::ordered_map<std::string, std::string>;

// The framework component the game talks to for everything native.
class PlatformComponentBase : public vk::fw::FrameworkComponent {
 public:
  inline static const std::string mClassName = "com.qz.service.JniService";
  // Seconds an advert may go unanswered before its callback is answered CALL_FALIED
  // and the one-advert flag is cleared; the setting of that name overrides it.
  static constexpr const char* kAdAnswerTimeoutSetting = "Platform.AdAnswerTimeout";
  static constexpr float kDefaultAdAnswerTimeout = 60.0f;

  PlatformComponentBase();
  ~PlatformComponentBase() override;

  // The bridge, made on first use: a JniComponent whose Java side is the desktop SDK.
  PlatformInterface& Platform();
  // The desktop SDK behind the bridge, when the bridge has one.
  DesktopSdk* Sdk() { return sdk_.get(); }

  // Where "analytics.jsonl" is kept; the game's data directory.
  void SetDataDirectory(const std::string& directory) { analytics_->SetDirectory(directory); }
  AnalyticsFile& Analytics() { return *analytics_; }

  void SetLinks(PlatformGameLinks links) { links_ = std::move(links); }
  const PlatformGameLinks& Links() const { return links_; }

  void InitSdk(int type) { Platform().InitSdk(type); }
  void HideLogo() { Platform().HideLogo(); }
  void CheckVersion() { Platform().CheckVersion(); }
  void CloseAd(int type) { Platform().CloseAd(type); }
  bool IsVisitor() { return Platform().IsVisitor(); }
  void ToShare(const std::string& title, const std::string& content, const std::string& url) {
    Platform().ToShare(title, content, url);
  }
  bool JoinQQGroup() { return Platform().JoinQQGroup(); }
  void Rate() { Platform().Rate(); }
  void CopyToClipboard(const std::string& text) { Platform().CopyToClipboard(text); }
  std::string GetChannel() { return Platform().GetChannel(); }
  bool IsIphoneX() { return Platform().IsIphoneX(); }
  // Payment is not wired into the game: nothing is sent and nothing registered.
  void ToPay(int /*payId*/, int /*payType*/) {}

  void Vibrate(int time, bool isBattle = false);
  virtual void ShowAd(AdsType type, const std::string& placeId, SdkCallBack callBack = {}, int px = 0,
                      int py = 0);
  void Login(SdkCallBack callBack);
  void CustomMethod(const std::string& eventName, const std::string& param);
  void CustomMethod(const std::string& eventName, ParamMap& param);
  void CustomMethodByCallBack(const std::string& eventName, const std::string& param, const std::string& callBackName,
                              CustomCallBack callBack);
  std::string CustomMethodByString(const std::string& eventName, const std::string& param);
  std::string GetAbTestKeyValue(const std::string& key, const std::string& def);
  void SentOrnEvent(const std::string& eventName, const ParamMap& values);
  void AddCustomCallBack(const std::string& name, CustomCallBack callBack);

  // The pool of parameter maps.
  ParamMap& ParamDic();
  void RecycleDic(ParamMap& map);

  // Messages of the native side, each delivered on the main thread.
  void AdStatusListen(const std::string& text);
  void OnVideoAdReward(const std::string& text);
  void LoginData(const std::string& text);
  void PaymentReturnData(const std::string& text);
  void PlatformCallBack(const std::string& text) { DoCustomCallBack(text); }
  void DoCustomCallBack(const std::string& text);
  void RefreshSubscribeData(const std::string&) {}
  virtual void RealName(const std::string&) {}
  virtual void AgeLimitTips(const std::string&) {}
  virtual void EnterForeground() {}
  // By operation name, as the native side calls them; unknown names are logged.
  void OnNativeMessage(const std::string& operation, const std::string& text);

  bool IsShowingAd() const { return mIsShowingAd; }
  bool HasCallBack(const std::string& key) const { return mCallBacks.count(key) != 0; }
  size_t CallBackCount() const { return mCallBacks.size(); }
  bool HasCustomCallBack(const std::string& name) const { return mCustomCallBacks.count(name) != 0; }
  size_t CustomCallBackCount() const { return mCustomCallBacks.size(); }
  size_t PooledParamDicCount() const { return mParamList.size(); }

 protected:
  virtual void ChangingClassName() {}
  virtual std::unique_ptr<PlatformInterface> CreatePlatform();
  void OnDestroy() override;

  // Registers the advert's callback and arms its time-out.
  void WaitForAdAnswer(AdsType type, const std::string& placeId, SdkCallBack callBack, bool setsShowingAd);
  void StopMusic();
  void ResumeMusic();

  std::map<std::string, SdkCallBack> mCallBacks;
  std::map<std::string, CustomCallBack> mCustomCallBacks;
  bool mIsShowingAd = false;
  std::vector<std::unique_ptr<ParamMap>> mParamList;

 private:
  void OnAdTimeout(uint64_t request, AdsType type, const std::string& placeId);
  float AdAnswerTimeout() const;
  // Takes the callback out of the map before calling it, so a callback that asks for a
  // new advert of the same placement registers afresh.
  bool CallAndRemove(const std::string& key, const std::any& data, CallBackStatus status);

  std::unique_ptr<PlatformInterface> mPlatform;
  std::shared_ptr<DesktopSdk> sdk_;
  std::shared_ptr<AnalyticsFile> analytics_ = std::make_shared<AnalyticsFile>();
  PlatformGameLinks links_;
  std::vector<std::unique_ptr<ParamMap>> lent_;

  // Which request owns the waiting callback of a placement and the one-advert flag, so
  // the time-out of an old request never answers or clears a newer one.
  std::map<std::string, uint64_t> callBackOwner_;
  uint64_t showingAdOwner_ = 0;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  uint64_t nextAdRequest_ = 1;
};

class PlatformComponent : public PlatformComponentBase {
 public:
  static constexpr const char* kShowInterstitialKey = "ShowInterstitial";
  static constexpr int64_t kInterstitialPacingMs = 60000;

  bool mIsRealName = false;
  std::string mAgeTips;

  void ShowAd(AdsType type, const std::string& placeId, SdkCallBack callBack = {}, int px = 0,
              int py = 0) override;
  void RealName(const std::string& text) override;
  void AgeLimitTips(const std::string& text) override;
  void EnterForeground() override;

  void CustomMethodByTransit(const std::string& json, const std::string& key, CustomCallBack callBack = {});
  std::string CustomMethodByTransitString(const std::string& json, const std::string& key);

  // The game's own custom operations.
  void RequestRealName() { CustomMethod("RealName", std::string()); }
  void OpenPersonal() { CustomMethod("Personal", std::string()); }
};

}  // namespace Vaskel
