#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/json_fields.h"
#include "net/command_delegate.h"
#include "net/net_data.h"
#include "util/singleton.h"

namespace Vaskel {

// The game's command handler and the entry through which the game sends commands. Its
// creation installs it and asks the server for the time before anything else.
class CommandHandler : public CommandDelegate, public VKInstance<CommandHandler> {
 public:
  // Installs the handler and sends "time".
  void InitData() override;
  ~CommandHandler() override;

  // Sends `command` with `data` as its data member (none: "{}"). With showMsg the
  // callback is followed by the hook for showing a message on failure. False when the
  // queue refused the command.
  bool AddCommand(const std::string& command, std::optional<nlohmann::ordered_json> data, bool showMsg,
                  NetCallBack callBack);
  bool AddCommand(const std::string& command, std::optional<nlohmann::ordered_json> data, NetCallBack callBack) {
    return AddCommand(command, std::move(data), true, std::move(callBack));
  }
  template <vk::engine::JsonRecord R>
  bool AddCommand(const std::string& command, const R& record, bool showMsg, NetCallBack callBack) {
    return AddCommand(command, vk::engine::ToJson(record), showMsg, std::move(callBack));
  }
  using CommandDelegate::AddCommand;
  using VKInstance<CommandHandler>::Instance;

  bool ExecuteCommand(NetData& data, std::string_view dataText, std::string& error) override;

 private:
  friend class VKInstance<CommandHandler>;
  CommandHandler() = default;
};

}  // namespace Vaskel
