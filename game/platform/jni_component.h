#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/jni_call_table.h"
#include "platform/platform_interface.h"

namespace Vaskel {

// The bridge over Java: each operation of the call table becomes one static call with
// its arguments boxed in the table's order.
class JniComponent : public PlatformInterface {
 public:
  JniComponent(std::string className, std::shared_ptr<JniBridge> bridge, std::string channelName,
               MessageSink deliver);

  const std::string& ServiceClassName() const { return className_; }

  void InitSdk(int type) override;
  void HideLogo() override;
  void Vibrate(int time) override;
  void CheckVersion() override {}
  bool IsIphoneX() override;
  std::string GetChannel() override;
  void Login(int type) override;
  bool IsVisitor() override;
  void ShowAd(int type, const std::string& placeId, int px, int py) override;
  void CloseAd(int type) override;
  void ToPay(int payId, int payType) override;
  void SubmitScore(int) override {}
  void OpenLeaderboards() override {}
  void ToShare(const std::string& title, const std::string& content, const std::string& url) override;
  std::string GetAbTestKeyValue(const std::string& key, const std::string& def) override;
  void SentOrnEvent(const std::string& eventName, const std::string& values) override;
  bool JoinQQGroup() override { return false; }
  void CopyToClipboard(const std::string& text) override;
  void CustomMethod(const std::string& eventName, const std::string& param) override;
  std::string CustomMethodByString(const std::string& eventName, const std::string& param) override;
  std::string GetAlbumPath() override;

 private:
  // Checks the boxed arguments against the table and makes the call; a mismatch is a
  // fault of this file, logged and not sent.
  JniValue Call(std::string_view operation, std::vector<JniValue> arguments);
  std::string CallString(std::string_view operation, std::vector<JniValue> arguments);
  bool CallBool(std::string_view operation, std::vector<JniValue> arguments);

  std::string className_;
  std::shared_ptr<JniBridge> bridge_;
};

}  // namespace Vaskel
