/*
 * Builds an engine with one scene object that carries the configuration, data table and platform
 * components, so that tests can drive the platform layer with the rest of the game reduced to
 * plain members. Those members are reached through the links handed over in SetUp, and calls to
 * Java can go to a bridge that records them and returns prepared values. A test picks its
 * interface with one of the Use methods, which fill the factory that CreatePlatform consults, and
 * then advances frames with Step. TearDown clears the static entry pointers, which would otherwise
 * outlive the components they point to.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/scene.h"
#include "framework/data_table.h"
#include "harness/game_harness.h"
#include "harness/log_capture.h"
#include "platform/jni_call_table.h"
#include "platform/jni_component.h"
#include "platform/platform_component.h"
#include "startup/game_entry.h"
#include "startup/gm_config_component.h"
#include "util/instance_lifetime.h"

namespace Vaskel::test {

// The Java side as a phone test double would see it: records every call, answers with
// what the test set, and sends nothing back by itself.
class RecordingBridge : public JniBridge {
 public:
  std::vector<JniCall> calls;
  std::map<std::string, JniValue> answers;
  JniValue CallStatic(const JniCall& call) override {
    calls.push_back(call);
    // The lookup goes by the Java method name alone, so the arguments of a call do not influence
    // its answer. A name without an entry gives a default JniValue.
    auto it = answers.find(call.javaMethod);
    return it == answers.end() ? JniValue{} : it->second;
  }
};

// The game's platform component with a bridge the test chooses.
class TestPlatformComponent : public PlatformComponent {
 public:
  std::function<std::unique_ptr<PlatformInterface>(PlatformInterface::MessageSink)> make;

 protected:
  std::unique_ptr<PlatformInterface> CreatePlatform() override {
    // With no factory set, creation falls through to the base class.
    if (!make) return PlatformComponent::CreatePlatform();
    // The sink captures this component, so the interface that holds it must not send a message
    // after the component is gone.
    return make([this](const std::string& op, const std::string& text) { OnNativeMessage(op, text); });
  }
};

struct AdAnswer {
  int type;
  CallBackStatus status;
  int64_t frame;
  // The frame is left out of the comparison, so a test can list expected answers by type and
  // status and check the timing separately.
  friend bool operator==(const AdAnswer& a, const AdAnswer& b) { return a.type == b.type && a.status == b.status; }
};

// A running engine with the entry object's configuration, data tables and platform
// component, and the rest of the game (dictionary, level, music) as plain state.
class PlatformFixture : public ::testing::Test {
 protected:
  vk::engine::Engine engine;
  TempDir dir;
  LogCapture logs;
  vk::engine::SceneObject* entry = nullptr;
  GMConfigComponent* config = nullptr;
  vk::fw::DataTableComponent* tables = nullptr;
  TestPlatformComponent* platform = nullptr;

  std::map<std::string, std::string> dictionary;
  int condition5 = 0;
  int playerLevel = 5;
  int musicStops = 0;
  int musicResumes = 0;
  int loadingCloses = 0;
  std::vector<AdAnswer> answers;

  void SetUp() override {
    entry = engine.GetScene().CreateObject("Builtin");
    config = entry->AddComponent<GMConfigComponent>();
    config->IsDebugCheat = false;
    config->ShowAllLog = true;
    tables = entry->AddComponent<vk::fw::DataTableComponent>();
    platform = entry->AddComponent<TestPlatformComponent>();
    GameEntry::SetGmConfig(config);
    GameEntryBase::SetGmConfig(config);
    GameEntry::SetPlatform(platform);
    GameEntryBase::SetPlatform(platform);
    GameEntryBase::SetDataTable(tables);
    PlatformGameLinks links;
    links.getDictionary = [this](const std::string& k, const std::string& d) {
      auto it = dictionary.find(k);
      return it == dictionary.end() ? d : it->second;
    };
    links.setDictionary = [this](const std::string& k, const std::string& v) { dictionary[k] = v; };
    // Condition 5 is the one a test can set; other ids answer 0.
    links.serverCondition = [this](int id) { return id == 5 ? condition5 : 0; };
    links.playerLevel = [this] { return playerLevel; };
    links.stopMusic = [this] { ++musicStops; };
    links.resumeMusic = [this] { ++musicResumes; };
    links.closeLoadingForm = [this] { ++loadingCloses; };
    platform->SetLinks(std::move(links));
    platform->SetDataDirectory(dir.Str());
    engine.Tick(1.0 / 60);
  }
  void TearDown() override {
    // This runs before the engine member is destroyed, while the components still exist.
    GameEntry::SetPlatform(nullptr);
    GameEntry::SetGmConfig(nullptr);
    GameEntryBase::ClearAll();
    InstanceLifetime::TearDownAll();
  }

  // Uses a bridge that records and never answers.
  RecordingBridge& UseRecordingBridge() {
    auto bridge = std::make_shared<RecordingBridge>();
    // The fixture keeps its own share of the bridge, so the returned reference stays valid even
    // after the interface and the factory have let go of theirs.
    bridge_ = bridge;
    platform->make = [bridge](PlatformInterface::MessageSink sink) {
      return std::make_unique<JniComponent>(PlatformComponentBase::mClassName, bridge, "default", std::move(sink));
    };
    return *bridge;
  }
  void UseDefaultInterface() {
    platform->make = [](PlatformInterface::MessageSink sink) {
      return std::make_unique<PlatformInterface>("default", std::move(sink));
    };
  }

  SdkCallBack Recorder() {
    return [this](const std::any& data, CallBackStatus status) {
      // The pointer form of any_cast gives null for another type instead of throwing, so an answer
      // with unexpected data is recorded as type -1.
      const auto* type = std::any_cast<AdsType>(&data);
      answers.push_back({type ? static_cast<int>(*type) : -1, status, engine.GetClock().frameCount});
    };
  }
  void Step(double seconds) {
    // Rounded to the nearest frame: 0.5 seconds runs 30 frames, while 0.005 seconds is 0.3 of a
    // frame and runs none.
    int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) engine.Tick(1.0 / 60);
  }
  int64_t Frame() const { return engine.GetClock().frameCount; }

 private:
  std::shared_ptr<RecordingBridge> bridge_;
};

}  // namespace Vaskel::test
