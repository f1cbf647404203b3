#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/event_subscriptions.h"
#include "util/singleton.h"

namespace vk::fw {
struct WebRequestSuccessEventArgs;
struct WebRequestFailureEventArgs;
}  // namespace vk::fw

namespace Vaskel {

class NetData;

// A plain GET for another part of the game, with callbacks of its own.
struct CustomWebRequest {
  std::string URL;
  std::function<void(const vk::fw::WebRequestSuccessEventArgs&)> OnSucceed;
  std::function<void(const vk::fw::WebRequestFailureEventArgs&)> OnFail;
};

// Turns commands into HTTP requests through the web-request manager, and the
// manager's answers back into answer texts for the command queue.
class NetService : public VKInstance<NetService> {
 public:
  static constexpr const char* LibEncodingHeader = "lib-encoding";
  static constexpr const char* LibEncodingValue = "libVaskelZip";

  void InitData() override;

  // Sends one command; answers the web request's serial id, or 0 when nothing could
  // be sent (the command then fails through the queue).
  int HttpUrl(const std::shared_ptr<NetData>& data);
  int CustomRequest(CustomWebRequest request);

  // Form encoding of a value: a space is "%20", and every byte outside 32..126 and
  // each of the protocol's reserved characters is "%" and two lowercase hex digits.
  static std::string PercentEncode(std::string_view text);

  std::string mServerUrl;
  // Largest answer accepted, before and after decoding.
  size_t MaxAnswerBytes = 1u << 20;

 private:
  // The custom request of that serial id, now forgotten; nullopt when it is not one.
  std::optional<CustomWebRequest> TakeCustomRequest(int serialId);
  // The note of that command request, now forgotten; nullopt when it is not one.
  std::optional<std::string> TakeCommandRequest(int serialId);
  void OnWebRequestSuccess(const vk::fw::WebRequestSuccessEventArgs& e);
  void OnWebRequestFailure(const vk::fw::WebRequestFailureEventArgs& e);
  // Hands the queue an answer that fails the command named by the request's note.
  void FailByNote(const std::string& note, int errorCode, const std::string& why);

  std::map<int, CustomWebRequest> mCustomWebRequestDict;
  // Serial id of each command request in flight, with its note (command and number).
  std::map<int, std::string> mNetRequestDict;
  EventSubscriptions subscriptions_;
};

}  // namespace Vaskel
