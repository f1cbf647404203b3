#pragma once
#include <any>
#include <memory>
#include <string>
#include <string_view>

namespace Vaskel {

class NetData;

// The replaceable handler of server commands: how answers are decoded and what happens
// on errors. The base decodes the protocol's own commands.
class CommandDelegate {
 public:
  virtual ~CommandDelegate() = default;

  // The installed handler; none by default.
  inline static CommandDelegate* Delegate = nullptr;

  virtual void UpdateDataToServer(const std::any& /*mode*/, bool /*toServer*/) {}
  // Decodes the answer's data text into the command's ResponseData. False, with
  // `error` saying why, when the text is not the record the command answers with.
  virtual bool ExecuteCommand(NetData& data, std::string_view dataText, std::string& error);
  virtual std::shared_ptr<NetData> CreateNetData(const std::string& /*eventName*/, const std::string& /*data*/) {
    return nullptr;
  }
  // Passes the command to the queue; false when the queue refused it.
  virtual bool AddCommand(std::shared_ptr<NetData> data);
  virtual void ErrorCommand(NetData& /*data*/) {}
};

// The hook for a socket transport; none is installed by the game.
class VKSocketInterface {
 public:
  virtual ~VKSocketInterface() = default;
  inline static VKSocketInterface* Delegate = nullptr;
  virtual void SendMsg(NetData& /*data*/) {}
};

}  // namespace Vaskel
