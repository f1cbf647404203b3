#pragma once
#include <functional>
#include <memory>
#include <string>

namespace Vaskel {

// The bridge to a phone's native SDK. Every operation has the behaviour of a machine
// without one; a native bridge overrides what its SDK provides. Answers that the SDK
// would send back as messages go to `Deliver(operation, text)`.
class PlatformInterface {
 public:
  using MessageSink = std::function<void(const std::string& operation, const std::string& text)>;
  static constexpr double kDefaultAdAnswerDelay = 0.5;

  PlatformInterface(std::string channelName, MessageSink deliver)
      : channelName_(std::move(channelName)), deliver_(std::move(deliver)) {}
  virtual ~PlatformInterface() = default;
  PlatformInterface(const PlatformInterface&) = delete;
  PlatformInterface& operator=(const PlatformInterface&) = delete;

  virtual void InitSdk(int /*type*/) {}
  virtual void HideLogo() {}
  virtual void Vibrate(int /*time*/) {}
  virtual void CheckVersion() {}
  virtual bool IsIphoneX() { return false; }
  virtual std::string GetChannel() { return channelName_; }
  // Answers at once with the desktop login record.
  virtual void Login(int type);
  virtual bool IsVisitor() { return false; }
  // After half a second of game time: the status and then the reward message, both
  // "type#1#placement###".
  virtual void ShowAd(int type, const std::string& placeId, int px, int py);
  virtual void CloseAd(int /*type*/) {}
  // Pays at once: "{payId}#1".
  virtual void ToPay(int payId, int payType);
  virtual void SubmitScore(int /*score*/) {}
  virtual void OpenLeaderboards() {}
  virtual void ToShare(const std::string&, const std::string&, const std::string&) {}
  virtual std::string GetAbTestKeyValue(const std::string& /*key*/, const std::string& def) { return def; }
  virtual void SentOrnEvent(const std::string& /*eventName*/, const std::string& /*values*/) {}
  virtual void Rate() {}
  virtual bool JoinQQGroup() { return false; }
  virtual void CopyToClipboard(const std::string& /*text*/) {}
  virtual void CustomMethod(const std::string& /*eventName*/, const std::string& /*param*/) {}
  virtual std::string CustomMethodByString(const std::string&, const std::string&) { return ""; }
  virtual std::string GetAlbumPath() { return ""; }
  // Nobody is subscribed on a desktop: "RefreshSubscribeData" with "0".
  virtual void CheckSubscribse();
  virtual void BuylyCatchException(const std::string& /*message*/) {}

 protected:
  void Deliver(const std::string& operation, const std::string& text) {
    if (deliver_) deliver_(operation, text);
  }
  const std::string& ChannelName() const { return channelName_; }
  const MessageSink& Sink() const { return deliver_; }
  // Timers that answer later hold this weakly: the bridge may go before they fire.
  std::weak_ptr<char> AliveToken() const { return alive_; }

 private:
  std::string channelName_;
  MessageSink deliver_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace Vaskel
