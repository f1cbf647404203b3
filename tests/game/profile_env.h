#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_table_extension.h"
#include "data/data_table_loader.h"
#include "engine/engine.h"
#include "engine/preference_store.h"
#include "engine/scene_object.h"
#include "framework/data_table.h"
#include "framework/event_pool.h"
#include "framework/setting.h"
#include "harness/game_harness.h"
#include "harness/log_capture.h"
#include "startup/game_entry_base.h"
#include "util/gm_time_utils.h"
#include "util/instance_lifetime.h"

namespace Vaskel::test {

// The part of the game the profile stands on: a setting store in a fresh data folder,
// the event pool and the data table manager, reached through the registry as the game
// reaches them; the real tables come from the built package. The device clock is one
// the test sets.
class ProfileEnv {
  // First, so the folder outlives the engine's final write of the store.
  std::unique_ptr<TempDir> ownDir_;
  std::string dataDir_;

 public:
  ProfileEnv() : ProfileEnv(std::make_unique<TempDir>()) {}
  // Reopens the store of an earlier environment: a second start on the same device.
  explicit ProfileEnv(const std::string& dataDir) : dataDir_(dataDir) { Build(); }

  ~ProfileEnv() {
    InstanceLifetime::TearDownAll();
    GameEntryBase::ClearAll();
    GMTimeUtils::SetDeviceClock(nullptr);
  }

  vk::engine::Engine engine;
  ManualDeviceClock clock;
  vk::fw::SettingComponent* setting = nullptr;
  vk::fw::EventComponent* events = nullptr;
  vk::fw::DataTableComponent* tables = nullptr;

  const std::string& DataDir() const { return dataDir_; }
  std::string StorePath() const { return dataDir_ + "/settings.json"; }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(1.0 / 60.0);
  }
  // What the next run would read from the disk.
  vk::engine::PreferenceStore Disk() const {
    vk::engine::PreferenceStore store(StorePath());
    store.Load();
    return store;
  }

  // A table made from rows written here, for cases the authored table does not show.
  template <class Row>
  vk::fw::DataTable<Row>* MakeTable(const std::vector<Row>& rows) {
    auto* table = tables->GetDataTable<Row>();
    if (!table) table = tables->CreateDataTable<Row>();
    table->RemoveAllDataRows();
    std::vector<uint8_t> bytes = WriteBinaryTable(rows);
    std::string error;
    bool ok = DataTableExtension::ForEachBinaryRow(
        bytes, [&](int, std::span<const uint8_t> row) { return table->AddDataRow(row, error); }, error);
    EXPECT_TRUE(ok) << error;
    return table;
  }

  template <class Row>
  vk::fw::DataTable<Row>* LoadTable() {
    if (auto* held = tables->GetDataTable<Row>(); held && held->Count() > 0) return held;
    auto* table = tables->GetDataTable<Row>();
    if (!table) table = tables->CreateDataTable<Row>();
    std::string path = std::string(PINYINRUN_PACKAGE_DIR) + "/Assets/GameMain/GMResources/DataTables/Bytes/" +
                       std::string(Row::TableName) + ".bytes";
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    bool ok = DataTableExtension::ForEachBinaryRow(
        bytes, [&](int, std::span<const uint8_t> row) { return table->AddDataRow(row, error); }, error);
    EXPECT_TRUE(ok) << path << ": " << error;
    return table;
  }

 private:
  explicit ProfileEnv(std::unique_ptr<TempDir> own) : ownDir_(std::move(own)), dataDir_(ownDir_->Str()) { Build(); }
  void Build() {
    clock.SetUtc(DateTime::FromCivil(2021, 3, 6, 20, 30));
    clock.elapsed = 100;
    GMTimeUtils::SetDeviceClock(&clock);
    auto* entry = engine.GetScene().CreateObject("Entry");
    setting = entry->AddComponent<vk::fw::SettingComponent>();
    EXPECT_TRUE(setting->Open(StorePath()));
    events = entry->AddComponent<vk::fw::EventComponent>();
    tables = entry->AddComponent<vk::fw::DataTableComponent>();
    GameEntryBase::SetSetting(setting);
    GameEntryBase::SetEvent(events);
    GameEntryBase::SetDataTable(tables);
  }
};

inline bool AnyLineContains(const LogCapture& log, vk::engine::LogLevel level, std::string_view text) {
  for (const auto& [l, m] : log.lines)
    if (l == level && m.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace Vaskel::test
