#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/gm_model_base.h"
#include "engine/json_fields.h"
#include "platform/call_back_status.h"

namespace Vaskel {

enum class ERequestStatus { RS_NONE = 0, RS_MYDATA = 1, RS_URL = 2, RS_END = 3 };
enum class ERequestConnectType { RCT_NONE = 0, RCT_Http = 1, RCT_SocketIO = 2, RCT_WSocket = 3 };

class NetData;
// The outcome and its object: the decoded record (a shared_ptr to it, or empty) on
// success, the NetData itself (shared_ptr<NetData>) on failure.
using NetCallBack = std::function<void(CallBackStatus, const std::any&)>;

// One command to the game server: what is sent, what came back, the callback and the
// bookkeeping that matches the answer to it.
class NetData : public GMModelBase, public std::enable_shared_from_this<NetData> {
 public:
  // Error codes of failures the client itself reports.
  static constexpr int ErrorNetwork = -404;    // no answer: network failure or time-out
  static constexpr int ErrorBadAnswer = -500;  // an answer came but could not be decoded

  NetData(std::string command, std::optional<nlohmann::ordered_json> data, NetCallBack callBack, bool queue,
          bool asyn);
  template <vk::engine::JsonRecord R>
  static std::shared_ptr<NetData> Make(std::string command, const R& record, NetCallBack callBack) {
    return std::make_shared<NetData>(std::move(command), vk::engine::ToJson(record), std::move(callBack), false, true);
  }

  std::string Command;
  std::optional<nlohmann::ordered_json> RequestData;
  // A shared_ptr to the decoded record, or empty.
  std::any ResponseData;
  NetCallBack CallBackFc;
  bool Queue = false;
  bool Asyn = true;
  std::string UrlStr;
  int64_t Time = 0;
  ERequestStatus RequestStatus = ERequestStatus::RS_MYDATA;
  ERequestConnectType RequestConnectType = ERequestConnectType::RCT_Http;
  std::string SerializedStr;
  std::string ChannelId;
  int32_t Index = 0;
  bool ThirdPartyUrl = false;

  // Seconds on a monotonic clock when the command was made; ages and time-outs count
  // from here, so the server's time arriving never moves them.
  double CreatedSeconds() const { return createdSeconds_; }
  double AgeSeconds() const;
  // The key the command waits under (CommandService::KeyOf of its name and number).
  std::string Key() const;

  // The envelope text; renews Time.
  std::string Serialize();
  // Decodes a non-empty text as R into ResponseData. False, with `error` naming the
  // member at fault, when the text is not an R; ResponseData is then left empty.
  template <vk::engine::JsonRecord R>
  bool DeSerialize(std::string_view text, std::string& error) {
    if (text.empty()) return true;
    auto record = std::make_shared<R>();
    if (!vk::engine::FromJsonText(text, *record, error)) return false;
    ResponseData = std::shared_ptr<const R>(std::move(record));
    return true;
  }
  // The decoded record, or null when there is none or it is another type.
  template <class R>
  std::shared_ptr<const R> Response() const {
    if (auto p = std::any_cast<std::shared_ptr<const R>>(&ResponseData)) return *p;
    return nullptr;
  }

  // Static state shared by every command.
  inline static bool IsNewCommand = true;
  inline static std::string PlayerId;
  inline static int32_t AreaId = 0;
  static const std::string& CommandKey();
  static const std::string& TimestampKey();
  static const std::string& NetDataKey();
  static const std::string& ChannelIdKey();
  static const std::string& DeviceIdKey();
  static const std::string& PlayerIdKey();
  static const std::string& VersionKey();
  static const std::string& ErrorKey();
  // The key names are fixed by the first command made; tests start again from here.
  static void ResetForNewRun();

 private:
  double createdSeconds_ = 0;
};

// Seconds on the device's clock that only moves forward (GMTimeUtils::ElapsedSeconds).
double MonotonicSeconds();

}  // namespace Vaskel
