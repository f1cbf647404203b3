#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "startup/game_bootstrap.h"
#include "ui/ui_form_id.h"

namespace Vaskel::test {

// A fresh temporary directory, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string Str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Points $HOME at a folder for the life of the object, as the home folder the game
// looks in for word list files, and puts the old one back.
class ScopedHome {
 public:
  explicit ScopedHome(const std::filesystem::path& home);
  ~ScopedHome();
  ScopedHome(const ScopedHome&) = delete;
  ScopedHome& operator=(const ScopedHome&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

struct HarnessOptions {
  std::string dataDir;                       // empty: a fresh temporary directory
  std::string packageDir = PINYINRUN_PACKAGE_DIR;
  bool debugCheat = false;
  std::string serverUrl;  // the game server of the run; empty sends nothing
  // Runs after the scene is built, before the first frame.
  std::function<void(vk::engine::Engine&)> beforeFirstFrame;
};

// The whole game, headless on the virtual clock, as a test drives it.
class GameHarness {
 public:
  explicit GameHarness(HarnessOptions options = {});
  ~GameHarness();

  bool Ok() const { return game_->Ok(); }
  vk::engine::Engine& GetEngine() { return game_->GetEngine(); }
  GameBootstrap& Game() { return *game_; }
  const std::string& DataDir() const { return dataDir_; }

  // One frame of 1/60 s.
  void Step(int frames = 1);
  // Steps until the named procedure is current; false when `maxFrames` pass first.
  bool StepUntilProcedure(const std::string& name, int maxFrames = 600);
  // Waits for the loading screen's bar to fill and taps its start button, as a child
  // does after the first start-up; false when the screen never offered the button.
  bool PassLoadingScreen(int maxFrames = 600);
  // The home screen opens the check-in calendar by itself while today is open: taps
  // its collect button and confirms the reward as a child does. Answers the diamonds
  // paid (0 when no calendar was open); -1 when the calendar or the reward screen did
  // not let itself be passed within `maxFrames`.
  int CollectDailyCheckin(int maxFrames = 120);
  // From start-up to a home screen a child can use: the loading screen passed and the
  // day's check-in collected. False when a step does not come.
  bool PassToHome();
  // The path of the named control below the open form; empty when there is none.
  std::string PathIn(UIFormId form, const std::string& name) const;
  std::string CurrentProcedureName() const;
  // Every procedure that became current, in order.
  const std::vector<std::string>& ProcedureHistory() const { return history_; }

  // Presses and releases at the centre of the UI control at `path`; false when there
  // is no such active object with a rectangle. Takes effect in the next frame.
  bool Tap(const std::string& path);
  // A finger put down on the control at `path` and kept there until Release, as a
  // child holds a button; false as for Tap. Both take effect in the next frame.
  bool Press(const std::string& path);
  void Release();
  void TypeKeys(const std::string& keys);

  // Clean shut-down (quit notification, final write); the harness is spent afterwards.
  bool Shutdown();

 private:
  std::unique_ptr<TempDir> ownDir_;
  std::string dataDir_;
  std::vector<std::string> history_;
  std::unique_ptr<GameBootstrap> game_;
  float pressX_ = 0, pressY_ = 0;
};

}  // namespace Vaskel::test
