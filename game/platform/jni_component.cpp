/*
 * Turns the platform operations into static Java calls. The public methods box their arguments and
 * pass them to Call, which finds the table row, checks the arguments against it and hands a
 * JniCall to the bridge. CallString and CallBool wrap Call for operations with an answer and
 * replace a missing one with a plain default. An operation name or argument list that disagrees
 * with the table is logged and never reaches the bridge.
 */
#include "platform/jni_component.h"

#include "engine/log.h"
#include "util/gm_debug.h"

namespace Vaskel {

JniComponent::JniComponent(std::string className, std::shared_ptr<JniBridge> bridge, std::string channelName,
                           MessageSink deliver)
    : PlatformInterface(std::move(channelName), std::move(deliver)),
      className_(std::move(className)),
      bridge_(std::move(bridge)) {}

// An empty JniValue stands for every call that was not made: unknown operation, wrong arguments or
// no bridge.
JniValue JniComponent::Call(std::string_view operation, std::vector<JniValue> arguments) {
  const JniMethod* method = FindJniMethod(operation);
  if (!method) {
    vk::engine::Log::Error("JniComponent: no Java method for " + std::string(operation));
    return {};
  }
  bool matches = method->arguments.size() == arguments.size();
  // The size comparison comes first and also stops the loop, so method->arguments[i] is not read
  // past its end. For "Vibrate" one int passes, while a string or two ints are refused.
  for (size_t i = 0; matches && i < arguments.size(); ++i) matches = KindOf(arguments[i]) == method->arguments[i];
  if (!matches) {
    vk::engine::Log::Error("JniComponent: arguments of " + std::string(operation) + " do not match " +
                           std::string(method->javaMethod));
    return {};
  }
  // Without a bridge the call is dropped without a log line, after the checks, so a wrong call is
  // still reported.
  if (!bridge_) return {};
  // Service rows use the class name given to the constructor, Base rows the fixed one from the
  // table header.
  JniCall call{method->object == JniObject::Service ? className_ : std::string(kJniBaseClassName),
               std::string(method->javaMethod), std::move(arguments)};
  return bridge_->CallStatic(call);
}

std::string JniComponent::CallString(std::string_view operation, std::vector<JniValue> arguments) {
  // The answer is tested by type rather than assumed, so a monostate or an int gives an empty
  // string instead of an exception.
  auto value = Call(operation, std::move(arguments));
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  return "";
}

bool JniComponent::CallBool(std::string_view operation, std::vector<JniValue> arguments) {
  auto value = Call(operation, std::move(arguments));
  // As in CallString, an answer of another kind counts as none and reads as false.
  if (auto* b = std::get_if<bool>(&value)) return *b;
  return false;
}

void JniComponent::InitSdk(int type) { Call("InitSdk", {type}); }
void JniComponent::HideLogo() { Call("HideLogo", {}); }
void JniComponent::Vibrate(int time) { Call("Vibrate", {time}); }
bool JniComponent::IsIphoneX() { return CallBool("IsIphoneX", {}); }
std::string JniComponent::GetChannel() { return CallString("GetChannel", {}); }
void JniComponent::Login(int type) { Call("Login", {type}); }
bool JniComponent::IsVisitor() { return CallBool("IsVisitor", {}); }

void JniComponent::ShowAd(int type, const std::string& placeId, int px, int py) {
  GMDebug::Log("JniComponent >>> ShowAd");
  Call("ShowAd", {type, placeId, px, py});
}

void JniComponent::CloseAd(int type) { Call("CloseAd", {type}); }
void JniComponent::ToPay(int payId, int payType) { Call("ToPay", {payId, payType}); }

void JniComponent::ToShare(const std::string& title, const std::string& content, const std::string& url) {
  Call("ToShare", {title, content, url});
}

std::string JniComponent::GetAbTestKeyValue(const std::string& key, const std::string& def) {
  return CallString("GetAbTestKeyValue", {key, def});
}

void JniComponent::SentOrnEvent(const std::string& eventName, const std::string& values) {
  Call("SentOrnEvent", {eventName, values});
}

void JniComponent::CopyToClipboard(const std::string& text) { Call("CopyToClipboard", {text}); }

void JniComponent::CustomMethod(const std::string& eventName, const std::string& param) {
  Call("CustomMethod", {eventName, param});
}

std::string JniComponent::CustomMethodByString(const std::string& eventName, const std::string& param) {
  return CallString("CustomMethodByString", {eventName, param});
}

std::string JniComponent::GetAlbumPath() { return CallString("GetAlbumPath", {}); }

}  // namespace Vaskel
