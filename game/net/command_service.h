#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/timer.h"
#include "util/singleton.h"

namespace Vaskel {

class NetData;

// Keeps the commands that wait for an answer, matches each answer to its command,
// decodes it through the installed handler and calls the command's callback exactly
// once: with its answer, its failure, or its time-out.
class CommandService : public VKInstance<CommandService> {
 public:
  // Milliseconds within which a second command under the same key is refused.
  static constexpr int Timeout = 5000;

  // The key a command waits under: its name alone when its number is empty or 0 or the
  // command is "time", else name "_" number. Used when a command is stored and when its
  // answer or failure arrives, so both always agree.
  static std::string KeyOf(std::string_view name, std::string_view index);

  void InitData() override;
  ~CommandService() override;

  // Submits a command; false when it was dropped or refused as a duplicate.
  bool AddCommand(std::shared_ptr<NetData> data) { return AddExecuteCommand(std::move(data)); }
  bool AddExecuteCommand(std::shared_ptr<NetData> data);
  // An answer text, real or made for a failure; handled on the next tick.
  void AddExecuteCommand(std::string text);

  // One tick of the queue: the answers that arrived, then the time-out sweep.
  void Tick();

  bool IsPending(const std::string& key) const { return mCommandList.contains(key); }
  int PendingCount() const { return static_cast<int>(mCommandList.size()); }

  std::vector<std::string> mCommands;
  std::map<std::string, std::shared_ptr<NetData>> mCommandList;

 private:
  void HandleAnswer(const std::string& text);
  void SweepTimeOuts();
  void Fail(const std::shared_ptr<NetData>& data, int errorCode);
  void Send(NetData& data);
  // The web-request manager's time-out in seconds (15 without one).
  static double RequestTimeoutSeconds();

  vk::engine::TimerId tickTimer_;
  vk::engine::Engine* timerEngine_ = nullptr;
};

}  // namespace Vaskel
