#include "net/command_handler.h"

#include "engine/log.h"
#include "net/net_records.h"
#include "util/gm_time_utils.h"
#include "util/string_utils.h"

namespace Vaskel {

CommandHandler::~CommandHandler() {
  if (CommandDelegate::Delegate == this) CommandDelegate::Delegate = nullptr;
}

void CommandHandler::InitData() {
  CommandDelegate::Delegate = this;
  AddCommand("time", std::nullopt, false, [](CallBackStatus status, const std::any& object) {
    if (status != CallBackStatus::CALL_SUCCESS) return;  // the clock stays on the device base
    auto p = std::any_cast<std::shared_ptr<const NetStringValue>>(&object);
    if (p && *p) {
      if (auto seconds = StringUtils::ParseInt64((*p)->Value())) GMTimeUtils::SetNetTime(*seconds);
    }
  });
}

bool CommandHandler::AddCommand(const std::string& command, std::optional<nlohmann::ordered_json> data, bool showMsg,
                                NetCallBack callBack) {
  if (showMsg) {
    // The hook for a message on failure; the game shows none.
    callBack = [inner = std::move(callBack)](CallBackStatus status, const std::any& object) {
      if (inner) inner(status, object);
    };
  }
  auto netData = std::make_shared<NetData>(command, std::move(data), std::move(callBack), false, true);
  CommandDelegate* handler = CommandDelegate::Delegate ? CommandDelegate::Delegate : this;
  return handler->AddCommand(std::move(netData));
}

bool CommandHandler::ExecuteCommand(NetData& data, std::string_view text, std::string& error) {
  const std::string& c = data.Command;
  if (c == "adviceStackball" || c == "comfirmMail" || c == "checkMail" || c == "receiveNotice" || c == "receiveAward")
    return data.DeSerialize<NetIntValue>(text, error);
  if (c == "playerLogin") return data.DeSerialize<NetUserData>(text, error);
  if (c == "findMail") return data.DeSerialize<NetArray<MailData>>(text, error);
  if (!CommandDelegate::ExecuteCommand(data, text, error)) return false;
  if (c == "time") {
    // An answer without a plausible time is a failure, never the game's new clock.
    auto value = data.Response<NetStringValue>();
    auto seconds = value ? StringUtils::ParseInt64(value->Value()) : std::nullopt;
    if (!seconds || *seconds < GMTimeUtils::MinNetSeconds || *seconds > GMTimeUtils::MaxNetSeconds) {
      error = value ? "the time \"" + value->Value() + "\" is not a plausible number of seconds"
                    : "the answer carries no time";
      data.ResponseData.reset();
      return false;
    }
  }
  return true;
}

}  // namespace Vaskel
