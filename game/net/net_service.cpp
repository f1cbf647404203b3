#include "net/net_service.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "framework/web_request.h"
#include "net/command_service.h"
#include "net/net_data.h"
#include "net/server_answer.h"
#include "startup/game_entry_base.h"
#include "startup/gm_config_component_base.h"
#include "util/gm_debug.h"
#include "util/string_utils.h"

namespace Vaskel {

using vk::engine::Log;

namespace {

std::string WithSlash(std::string url) {
  if (!url.empty() && url.back() != '/') url += '/';
  return url;
}

bool NetLogOn() {
  auto* config = GameEntryBase::GmConfig();
  return config && config->ShowNetDataLog;
}

}  // namespace

void NetService::InitData() {
  MaxAnswerBytes = kDefaultMaxAnswerBytes;
  if (auto* config = GameEntryBase::GmConfig()) {
    mServerUrl = WithSlash(config->IsDebugTestUrl ? config->TestServerUrl : config->ServerUrl);
    if (config->MaxNetAnswerBytes > 0) MaxAnswerBytes = static_cast<size_t>(config->MaxNetAnswerBytes);
  }
  if (!subscriptions_.Add<vk::fw::WebRequestSuccessEventArgs>([this](const auto& e) { OnWebRequestSuccess(e); }) ||
      !subscriptions_.Add<vk::fw::WebRequestFailureEventArgs>([this](const auto& e) { OnWebRequestFailure(e); }))
    Log::Error("NetService: no event pool, so no answer will ever arrive");
}

std::string NetService::PercentEncode(std::string_view text) {
  static constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() * 3 / 2);
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      out += "%20";
    } else if (c < 32 || c > 126 || kReserved.find(ch) != std::string_view::npos) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

int NetService::HttpUrl(const std::shared_ptr<NetData>& data) {
  const std::string base = data->UrlStr.empty() ? mServerUrl : data->UrlStr;
  std::string url = base;
  std::string recorded;
  std::optional<vk::fw::Bytes> body;
  if (!data->ThirdPartyUrl) {
    recorded = data->Command;
    url = base + data->Command + ".action";
    std::string envelope = data->Serialize();
    if (NetLogOn()) GMDebug::Log(url + "?requestMsg=" + envelope);
    // Only the value is encoded: an encoded "=" would hide the field from every form decoder.
    std::string text = "requestMsg=" + PercentEncode(StringUtils::CompressString(envelope));
    body = vk::fw::Bytes(text.begin(), text.end());
  }
  nlohmann::ordered_json note = nlohmann::ordered_json::object();
  note[NetData::CommandKey()] = recorded;
  note[NetData::TimestampKey()] = std::to_string(data->Index);
  note[LibEncodingHeader] = LibEncodingValue;
  const std::string noteText = note.dump();

  auto* web = GameEntryBase::WebRequest();
  if (base.empty() || !web) {
    FailByNote(noteText, NetData::ErrorNetwork,
               base.empty() ? "no server address is configured" : "there is no web-request manager");
    return 0;
  }
  std::map<std::string, std::string> headers{{LibEncodingHeader, LibEncodingValue}};
  if (body) headers["Content-Type"] = "application/x-www-form-urlencoded";
  int serialId = web->AddWebRequest(url, std::move(body), std::move(headers), {}, 0, vk::engine::Identity(this));
  mNetRequestDict[serialId] = noteText;
  return serialId;
}

int NetService::CustomRequest(CustomWebRequest request) {
  auto* web = GameEntryBase::WebRequest();
  if (!web) {
    Log::Error("NetService: no web-request manager for '" + request.URL + "'");
    return 0;
  }
  int serialId = web->AddWebRequest(request.URL, std::nullopt, {}, {}, 0, vk::engine::Identity(this));
  mCustomWebRequestDict[serialId] = std::move(request);
  return serialId;
}

void NetService::FailByNote(const std::string& noteText, int errorCode, const std::string& why) {
  auto note = nlohmann::json::parse(noteText, nullptr, false);
  nlohmann::ordered_json msg = nlohmann::ordered_json::object();
  msg[NetData::CommandKey()] = note.is_object() ? note.value(NetData::CommandKey(), "") : "";
  msg[NetData::TimestampKey()] = note.is_object() ? note.value(NetData::TimestampKey(), "") : "";
  msg[NetData::NetDataKey()] = {{"mError", errorCode}};
  nlohmann::ordered_json answer = {{"responseMsg", std::move(msg)}};
  Log::Error("请求失败 " + why);
  if (CommandService::HasInstance()) CommandService::Instance().AddExecuteCommand(answer.dump());
}

std::optional<CustomWebRequest> NetService::TakeCustomRequest(int serialId) {
  auto it = mCustomWebRequestDict.find(serialId);
  if (it == mCustomWebRequestDict.end()) return std::nullopt;
  CustomWebRequest request = std::move(it->second);
  mCustomWebRequestDict.erase(it);
  return request;
}

std::optional<std::string> NetService::TakeCommandRequest(int serialId) {
  auto it = mNetRequestDict.find(serialId);
  if (it == mNetRequestDict.end()) return std::nullopt;
  std::string note = std::move(it->second);
  mNetRequestDict.erase(it);
  return note;
}

void NetService::OnWebRequestSuccess(const vk::fw::WebRequestSuccessEventArgs& e) {
  if (auto request = TakeCustomRequest(e.serialId)) {
    if (request->OnSucceed) request->OnSucceed(e);
    return;
  }
  auto note = TakeCommandRequest(e.serialId);
  if (!note) return;  // another part's request
  std::string why;
  std::string_view body(reinterpret_cast<const char*>(e.bytes.data()), e.bytes.size());
  auto text = DecodeServerAnswer(body, MaxAnswerBytes, why);
  if (!text) {
    FailByNote(*note, NetData::ErrorBadAnswer, "(" + e.uri + "): " + why);
    return;
  }
  if (NetLogOn()) GMDebug::Log("responseJson：" + *text);
  if (CommandService::HasInstance()) CommandService::Instance().AddExecuteCommand(std::move(*text));
}

void NetService::OnWebRequestFailure(const vk::fw::WebRequestFailureEventArgs& e) {
  if (auto request = TakeCustomRequest(e.serialId)) {
    if (request->OnFail) request->OnFail(e);
    return;
  }
  if (auto note = TakeCommandRequest(e.serialId)) FailByNote(*note, NetData::ErrorNetwork, e.errorMessage);
}

}  // namespace Vaskel
