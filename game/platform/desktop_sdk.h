#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/analytics_file.h"
#include "platform/jni_call_table.h"
#include "platform/reward_pause_overlay.h"

namespace vk::engine {
class Engine;
}

namespace Vaskel {

// The native side as the desktop build has it, in process: it takes the very calls a
// phone's Java SDK receives and answers through the same message operations, with the
// same text formats, always on a later frame.
class DesktopSdk : public JniBridge {
 public:
  using MessageSink = std::function<void(const std::string& operation, const std::string& text)>;
  static constexpr int kRewardPauseSeconds = 3;
  static constexpr const char* kTalkingDataMethod = "TalkingData_customMethod";

  DesktopSdk(vk::engine::Engine& engine, MessageSink deliver, std::string channelName,
             std::shared_ptr<AnalyticsFile> analytics);
  ~DesktopSdk() override;
  DesktopSdk(const DesktopSdk&) = delete;
  DesktopSdk& operator=(const DesktopSdk&) = delete;

  JniValue CallStatic(const JniCall& call) override;

  // The open reward pause, or nullptr.
  RewardPauseOverlay* RewardPause() { return pause_.get(); }
  // The player closes the reward pause before its end: no reward.
  void CloseRewardPause();
  const std::string& ClipboardText() const { return clipboard_; }

  // The login record the desktop answers with.
  static std::string DesktopLoginRecord();

 private:
  struct Pending {
    int64_t notBeforeFrame = 0;
    std::string operation;
    std::string text;
  };
  void Queue(std::string operation, std::string text);
  void OnUpdate();
  void ShowAd(int type, const std::string& placeId);
  void StartRewardPause(int type, const std::string& placeId);
  void FinishRewardPause(bool completed);
  void CustomMethod(const std::string& eventName, const std::string& param);

  vk::engine::Engine& engine_;
  MessageSink deliver_;
  std::string channelName_;
  std::shared_ptr<AnalyticsFile> analytics_;
  int hookId_ = 0;
  int wakeId_ = 0;
  std::deque<Pending> pending_;
  std::string clipboard_;

  std::unique_ptr<RewardPauseOverlay> pause_;
  int pauseType_ = 0;
  std::string pausePlacement_;
  double pauseEndsAt_ = 0;
  int shownSeconds_ = 0;
};

}  // namespace Vaskel
