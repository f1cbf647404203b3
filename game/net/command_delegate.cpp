#include "net/command_delegate.h"

#include "net/command_service.h"
#include "net/net_data.h"
#include "net/net_records.h"

namespace Vaskel {

bool CommandDelegate::ExecuteCommand(NetData& data, std::string_view text, std::string& error) {
  const std::string& c = data.Command;
  if (c == "findCondition") return data.DeSerialize<NetArray<VKCondition>>(text, error);
  if (c == "findDictionaryApi") return data.DeSerialize<NetArray<GMDictionary>>(text, error);
  if (c == "time") return data.DeSerialize<NetStringValue>(text, error);
  if (c == "findNotice") return data.DeSerialize<NetArray<NoticeData>>(text, error);
  if (c == "findMail") return data.DeSerialize<NetArray<VKMail>>(text, error);
  if (c == "checkMail") return data.DeSerialize<NetIntValue>(text, error);
  // Other commands carry no record.
  return true;
}

bool CommandDelegate::AddCommand(std::shared_ptr<NetData> data) {
  return CommandService::Instance().AddExecuteCommand(std::move(data));
}

}  // namespace Vaskel
