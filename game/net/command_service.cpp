#include "net/command_service.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/web_request.h"
#include "net/command_delegate.h"
#include "net/net_data.h"
#include "net/net_service.h"
#include "net/server_answer.h"
#include "startup/game_entry_base.h"
#include "util/gm_debug.h"

namespace Vaskel {

using vk::engine::Log;

std::string CommandService::KeyOf(std::string_view name, std::string_view index) {
  if (name == "time" || index.empty() || index == "0") return std::string(name);
  std::string key(name);
  key += '_';
  key += index;
  return key;
}

void CommandService::InitData() {
  auto* engine = vk::engine::Engine::Current();
  if (!engine) {
    Log::Error("CommandService: no engine runs, so answers and time-outs are never handled");
    return;
  }
  timerEngine_ = engine;
  tickTimer_ = engine->Service<vk::engine::TimerQueue>().AddTimer(
      0.016666668, [] {
        if (CommandService::HasInstance()) CommandService::Instance().Tick();
      },
      vk::engine::TimerOptions::Repeating());
}

CommandService::~CommandService() {
  // The engine may be gone before the single instances are torn down.
  if (timerEngine_ && vk::engine::Engine::Current() == timerEngine_)
    timerEngine_->Service<vk::engine::TimerQueue>().RemoveTimer(tickTimer_);
}

double CommandService::RequestTimeoutSeconds() {
  if (auto* web = GameEntryBase::WebRequest()) return web->Timeout();
  return 15.0;
}

bool CommandService::AddExecuteCommand(std::shared_ptr<NetData> data) {
  if (!data || data->Queue) return false;
  if (data->RequestConnectType != ERequestConnectType::RCT_WSocket) {
    const std::string key = data->Key();
    if (auto it = mCommandList.find(key); it != mCommandList.end()) {
      std::shared_ptr<NetData> waiting = it->second;
      // The waiting command's own age: one that was lost must not block its key.
      if (waiting->AgeSeconds() * 1000.0 < Timeout + 1) {
        if (!data->Asyn && waiting->Asyn) waiting->Asyn = false;
        GMDebug::Log("CommandService: \"" + key + "\" is already waiting; the new command is refused");
        return false;
      }
      // Replaced after waiting too long: it fails as timed out, so its callback still
      // comes exactly once. The new one takes the key first, so a command that callback
      // sends is weighed against it instead of being overwritten and lost.
      it->second = data;
      Fail(waiting, NetData::ErrorNetwork);
    } else {
      mCommandList[key] = data;
    }
  }
  if (data->RequestStatus == ERequestStatus::RS_MYDATA) Send(*data);
  return true;
}

void CommandService::Send(NetData& data) {
  switch (data.RequestConnectType) {
    case ERequestConnectType::RCT_WSocket:
      if (VKSocketInterface::Delegate) VKSocketInterface::Delegate->SendMsg(data);
      break;
    case ERequestConnectType::RCT_Http:
      NetService::Instance().HttpUrl(data.shared_from_this());
      break;
    default:
      break;
  }
}

void CommandService::AddExecuteCommand(std::string text) {
  if (!text.empty()) mCommands.push_back(std::move(text));
}

void CommandService::Tick() {
  // A callback may send a command or an answer may arrive while these are handled:
  // those go to the fresh list and wait for the next tick.
  std::vector<std::string> texts;
  texts.swap(mCommands);
  for (const auto& text : texts) HandleAnswer(text);
  SweepTimeOuts();
}

void CommandService::HandleAnswer(const std::string& text) {
  ParsedAnswer answer = ParseAnswerText(text);
  if (!answer.usable) {
    Log::Warning("CommandService: an answer was ignored: " + answer.why);
    return;
  }
  auto it = mCommandList.find(answer.key);
  if (it == mCommandList.end()) {
    Log::Warning("CommandService: an answer for \"" + answer.key + "\" found no waiting command");
    return;
  }
  // Removed before its callback runs, so a callback that sends the same command again
  // is not refused, and nothing can answer this one twice.
  std::shared_ptr<NetData> data = it->second;
  mCommandList.erase(it);
  if (!answer.errorValid) {
    Log::Error("CommandService: the answer to \"" + answer.key + "\" has an \"mError\" that is not an integer");
    Fail(data, NetData::ErrorBadAnswer);
    return;
  }
  data->ErrorCode = answer.errorCode;
  if (data->ErrorCode != 0) {
    Fail(data, data->ErrorCode);
    return;
  }
  if (CommandDelegate::Delegate) {
    std::string why;
    if (!CommandDelegate::Delegate->ExecuteCommand(*data, answer.dataText, why)) {
      Log::Error("CommandService: the answer to \"" + answer.key + "\" does not decode: " + why);
      Fail(data, NetData::ErrorBadAnswer);
      return;
    }
  } else {
    GMDebug::Log("CommandDelegate.Delegate is null");
  }
  if (!data->CallBackFc) return;
  if (data->RequestConnectType == ERequestConnectType::RCT_WSocket)
    data->CallBackFc(CallBackStatus::CALL_SUCCESS, std::any(data));
  else
    data->CallBackFc(CallBackStatus::CALL_SUCCESS, data->ResponseData);
}

void CommandService::Fail(const std::shared_ptr<NetData>& data, int errorCode) {
  if (auto it = mCommandList.find(data->Key()); it != mCommandList.end() && it->second == data) mCommandList.erase(it);
  data->ErrorCode = errorCode;
  if (data->CallBackFc) data->CallBackFc(CallBackStatus::CALL_FALIED, std::any(data));
  if (CommandDelegate::Delegate) CommandDelegate::Delegate->ErrorCommand(*data);
}

void CommandService::SweepTimeOuts() {
  const double limitMs = RequestTimeoutSeconds() * 1000.0;
  for (auto& [key, data] : mCommandList) {
    if (data->RequestStatus == ERequestStatus::RS_NONE) continue;
    if (data->AgeSeconds() * 1000.0 <= limitMs) continue;
    std::shared_ptr<NetData> expired = data;
    Log::Warning("CommandService: \"" + key + "\" had no answer within " + std::to_string(limitMs / 1000.0) + " s");
    Fail(expired, NetData::ErrorNetwork);
    return;  // at most one a tick
  }
}

}  // namespace Vaskel
