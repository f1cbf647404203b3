#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/engine.h"
#include "framework/data_table.h"
#include "framework/entity.h"
#include "framework/event_pool.h"
#include "framework/resource.h"
#include "framework/ui.h"

namespace vk::fw::testing {

// A real package folder in the temporary directory, removed afterwards.
class TempPackage {
 public:
  TempPackage() {
    std::random_device rd;
    // The random suffix keeps test processes running at the same time out of each other's folders.
    root_ = std::filesystem::temp_directory_path() / ("pinyinrun-package-" + std::to_string(rd()));
    std::filesystem::create_directories(root_ / "package");
  }
  ~TempPackage() {
    // The overload with an error code does not throw, which matters in a destructor, where an
    // exception would end the process.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::filesystem::path Root() const { return root_ / "package"; }
  // The folder holding the package, for files that must stay out of reach.
  std::filesystem::path Outside() const { return root_; }
  void Write(const std::string& assetName, const std::string& content) const { WriteAt(Root() / assetName, content); }
  static void WriteAt(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line endings as given. The temporary stream closes at the end of the
    // statement, so the content is written out before a load can start.
    std::ofstream(path, std::ios::binary) << content;
  }

 private:
  std::filesystem::path root_;
};

// An engine with the framework components on one entry object, reading from a
// temporary package.
class FrameworkFixture : public ::testing::Test {
 protected:
  FrameworkFixture() {
    entry = engine.GetScene().CreateObject("Entry");
    events = entry->AddComponent<EventComponent>();
    resources = entry->AddComponent<ResourceComponent>();
    resources->SetReadOnlyPath(package.Root());
    tables = entry->AddComponent<DataTableComponent>();
    entities = entry->AddComponent<EntityComponent>();
    ui = entry->AddComponent<UIComponent>();
  }
  ~FrameworkFixture() override { engine.GetScene().DestroyImmediate(entry); }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(1.0 / 60);
  }
  // Ticks until `done` holds; false after `maxFrames` frames without it.
  bool TickUntil(const std::function<bool()>& done, int maxFrames = 10) {
    // The condition is tested before each tick, so one that already holds costs no frame; the last
    // check covers the final tick.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Tick();
    }
    return done();
  }
  template <class T>
  std::shared_ptr<std::vector<T>> Collect() {
    // The handler shares ownership of the list, so a late event still has somewhere to go after
    // the test drops its pointer.
    auto list = std::make_shared<std::vector<T>>();
    events->Subscribe<T>([list](const void*, const T& e) { list->push_back(e); });
    return list;
  }

  // Declared before the engine and therefore destroyed after it, so the files outlast whatever the
  // engine still has open.
  TempPackage package;
  engine::Engine engine;
  engine::SceneObject* entry = nullptr;
  EventComponent* events = nullptr;
  ResourceComponent* resources = nullptr;
  DataTableComponent* tables = nullptr;
  EntityComponent* entities = nullptr;
  UIComponent* ui = nullptr;
};

}  // namespace vk::fw::testing
