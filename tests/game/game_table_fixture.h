#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/data_table_extension.h"
#include "data/data_table_loading.h"
#include "data/gm_data_table_helper.h"
#include "engine/engine.h"
#include "entity/asset_utility.h"
#include "framework/data_table.h"
#include "framework/entity.h"
#include "framework/event_pool.h"
#include "framework/resource.h"
#include "startup/game_entry_base.h"
#include "util/instance_lifetime.h"

namespace Vaskel::test {

// A real engine with the framework components the data layer reads through, filed in
// the game's registry, over a package folder (the built one unless a test points
// elsewhere). Single instances made during a test are torn down with it.
class GameTableFixture : public ::testing::Test {
 protected:
  GameTableFixture() {
    entry = engine.GetScene().CreateObject("Builtin");
    events = entry->AddComponent<vk::fw::EventComponent>();
    resources = entry->AddComponent<vk::fw::ResourceComponent>();
    resources->SetReadOnlyPath(PINYINRUN_PACKAGE_DIR);
    tables = entry->AddComponent<vk::fw::DataTableComponent>();
    tables->SetDataTableHelper(std::make_unique<GMDataTableHelper>());
    entities = entry->AddComponent<vk::fw::EntityComponent>();
    GameEntryBase::SetEvent(events);
    GameEntryBase::SetResource(resources);
    GameEntryBase::SetDataTable(tables);
    GameEntryBase::SetEntity(entities);
    loaded = Collect<vk::fw::LoadDataTableSuccessEventArgs>();
    failed = Collect<vk::fw::LoadDataTableFailureEventArgs>();
  }
  ~GameTableFixture() override {
    InstanceLifetime::TearDownAll();
    GameEntryBase::ClearAll();
    engine.GetScene().DestroyImmediate(entry);
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(1.0 / 60);
  }
  template <class Done>
  bool TickUntil(Done done, int maxFrames = 120) {
    for (int i = 0; i < maxFrames && !done(); ++i) Tick();
    return done();
  }
  template <class T>
  std::shared_ptr<std::vector<T>> Collect() {
    auto list = std::make_shared<std::vector<T>>();
    events->Subscribe<T>([list](const void*, const T& e) { list->push_back(e); });
    return list;
  }

  // Starts every table of the start-up in the given form (under the table name
  // `suffix` when not empty) and waits for all answers. False when one did not start.
  bool LoadAllTables(LoadType form, const std::string& suffix = "") {
    const size_t before = loaded->size() + failed->size();
    size_t started = 0;
    for (std::string_view name : DataTableNameList::DataTableNames) {
      const std::string tableName = suffix.empty() ? std::string(name) : std::string(name) + "_" + suffix;
      if (!DataTableExtension::LoadDataTable(*tables, tableName, AssetUtility::GetDataTableAsset(name, form), tableName))
        return false;
      ++started;
    }
    return TickUntil([&] { return loaded->size() + failed->size() - before == started; });
  }

  vk::engine::Engine engine;
  vk::engine::SceneObject* entry = nullptr;
  vk::fw::EventComponent* events = nullptr;
  vk::fw::ResourceComponent* resources = nullptr;
  vk::fw::DataTableComponent* tables = nullptr;
  vk::fw::EntityComponent* entities = nullptr;
  std::shared_ptr<std::vector<vk::fw::LoadDataTableSuccessEventArgs>> loaded;
  std::shared_ptr<std::vector<vk::fw::LoadDataTableFailureEventArgs>> failed;
};

}  // namespace Vaskel::test
