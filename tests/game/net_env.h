#pragma once
#include <any>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "framework/debugger.h"
#include "framework/download.h"
#include "framework/event_pool.h"
#include "framework/setting.h"
#include "framework/web_request.h"
#include "harness/game_harness.h"
#include "harness/loopback_http_server.h"
#include "harness/reference_server.h"
#include "net/net_data.h"
#include "net/net_service.h"
#include "framework/net_test_support.h"
#include "profile/file_utils.h"
#include "startup/game_entry_base.h"
#include "startup/gm_config_component.h"
#include "util/gm_time_utils.h"
#include "util/instance_lifetime.h"

namespace Vaskel::test {

// What the server part of the game stands on, reached through the registry as the game
// reaches it: the event pool, the web-request and download managers, the setting
// store (for the download folder), the configuration and the debugger switch.
class NetEnv {
  std::unique_ptr<TempDir> dir_ = std::make_unique<TempDir>();

 public:
  NetEnv() {
    InstanceLifetime::TearDownAll();
    NetData::ResetForNewRun();
    auto* entry = engine.GetScene().CreateObject("Framework");
    events = entry->AddComponent<vk::fw::EventComponent>();
    web = entry->AddComponent<vk::fw::WebRequestComponent>(3);
    downloads = entry->AddComponent<vk::fw::DownloadComponent>(2);
    setting = entry->AddComponent<vk::fw::SettingComponent>();
    debugger = entry->AddComponent<vk::fw::DebuggerComponent>();
    config = entry->AddComponent<GMConfigComponent>();
    config->ShowNetDataLog = false;
    EXPECT_TRUE(setting->Open(dir_->Str() + "/settings.json"));
    setting->SetString(FileUtils::CustomRootKey, dir_->Str());
    GameEntryBase::SetEvent(events);
    GameEntryBase::SetWebRequest(web);
    GameEntryBase::SetDownload(downloads);
    GameEntryBase::SetSetting(setting);
    GameEntryBase::SetDebugger(debugger);
    GameEntryBase::SetGmConfig(config);
  }
  ~NetEnv() {
    InstanceLifetime::TearDownAll();
    GameEntryBase::ClearAll();
  }

  const TempDir& Dir() const { return *dir_; }
  // Frames until `done` holds, with the transfers running on real sockets.
  bool PumpUntil(const std::function<bool()>& done, double limitSeconds = 10.0) {
    return vk::test::PumpUntil(engine, done, limitSeconds);
  }
  // Frames of virtual time, with a little real time for the sockets.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.Tick(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Points the service at the server (a base with a path, as a deployed one has).
  void UseServer(const vk::test::ReferenceServer& server) { NetService::Instance().mServerUrl = server.Url("pinyinrun/"); }

  vk::engine::Engine engine;
  vk::fw::EventComponent* events = nullptr;
  vk::fw::WebRequestComponent* web = nullptr;
  vk::fw::DownloadComponent* downloads = nullptr;
  vk::fw::SettingComponent* setting = nullptr;
  vk::fw::DebuggerComponent* debugger = nullptr;
  GMConfigComponent* config = nullptr;
};

// Every call of a command's callback.
struct CallLog {
  struct Call {
    CallBackStatus status;
    std::any object;
  };
  std::vector<Call> calls;
  NetCallBack Callback() {
    return [this](CallBackStatus s, const std::any& o) { calls.push_back({s, o}); };
  }
  size_t Count() const { return calls.size(); }
  // The failed command of the first call, when it was a failure.
  std::shared_ptr<NetData> Failed() const {
    if (calls.empty()) return nullptr;
    auto p = std::any_cast<std::shared_ptr<NetData>>(&calls.front().object);
    return p ? *p : nullptr;
  }
};

}  // namespace Vaskel::test
