#include "net/net_data.h"

#include "net/command_service.h"
#include "net/net_records.h"
#include "platform/platform_component.h"
#include "startup/app_version.h"
#include "startup/game_entry_base.h"
#include "util/gm_time_utils.h"

namespace Vaskel {

namespace {

struct KeyNames {
  std::string command, timestamp, data, channelId, deviceId, playerId, version, error;
};

bool gKeysFixed = false;
KeyNames gKeys;
int32_t gNextIndex = 1;

const KeyNames& Keys() {
  if (!gKeysFixed) {
    gKeysFixed = true;
    if (NetData::IsNewCommand)
      gKeys = {"mCommand", "mTimestamp", "mData", "mChannelId", "mDeviceId", "mPlayerId", "mVersion", "mError"};
    else
      gKeys = {"command", "timestamp", "data", "channelId", "deviceId", "playerId", "version", "error"};
  }
  return gKeys;
}

}  // namespace

bool NetKeyStyle::New() { return NetData::IsNewCommand; }

double MonotonicSeconds() { return GMTimeUtils::ElapsedSeconds(); }

NetData::NetData(std::string command, std::optional<nlohmann::ordered_json> data, NetCallBack callBack, bool queue,
                 bool asyn)
    : Command(std::move(command)),
      RequestData(std::move(data)),
      CallBackFc(std::move(callBack)),
      Queue(queue),
      Asyn(asyn),
      Time(GMTimeUtils::CurrentTimeMillis()),
      Index(gNextIndex++),
      createdSeconds_(MonotonicSeconds()) {
  Keys();
  if (auto* platform = GameEntryBase::Platform()) ChannelId = platform->GetChannel();
}

double NetData::AgeSeconds() const { return MonotonicSeconds() - createdSeconds_; }

std::string NetData::Key() const { return CommandService::KeyOf(Command, std::to_string(Index)); }

std::string NetData::Serialize() {
  Time = GMTimeUtils::CurrentTimeMillis();
  if (!SerializedStr.empty()) return SerializedStr;
  if (Queue) return "";
  nlohmann::ordered_json data = RequestData ? *RequestData : nlohmann::ordered_json::object();
  auto dump = [](const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  };
  if (ThirdPartyUrl) return dump(data);
  // Built by the JSON writer, so a quote in a name or channel stays inside its string.
  nlohmann::ordered_json envelope = nlohmann::ordered_json::object();
  envelope[CommandKey()] = Command;
  envelope[TimestampKey()] = std::to_string(Index);
  envelope[ChannelIdKey()] = ChannelId;
  envelope[NetDataKey()] = std::move(data);
  envelope[DeviceIdKey()] = "DebugDeviceUniqueID";
  envelope[PlayerIdKey()] = PlayerId;
  envelope["mAreaId"] = std::to_string(AreaId);
  envelope[VersionKey()] = ApplicationVersion;
  return dump(envelope);
}

const std::string& NetData::CommandKey() { return Keys().command; }
const std::string& NetData::TimestampKey() { return Keys().timestamp; }
const std::string& NetData::NetDataKey() { return Keys().data; }
const std::string& NetData::ChannelIdKey() { return Keys().channelId; }
const std::string& NetData::DeviceIdKey() { return Keys().deviceId; }
const std::string& NetData::PlayerIdKey() { return Keys().playerId; }
const std::string& NetData::VersionKey() { return Keys().version; }
const std::string& NetData::ErrorKey() { return Keys().error; }

void NetData::ResetForNewRun() {
  gKeysFixed = false;
  gNextIndex = 1;
}

}  // namespace Vaskel
