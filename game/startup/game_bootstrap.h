#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"

namespace Vaskel {

struct GameOptions {
  std::string dataDir;     // preference store and log; created when missing
  std::string packageDir;  // the built asset package
  bool debugCheat = false; // turns IsDebugCheat on for this run
  uint64_t seed = 0;
  // The game server's base URL for this run; empty sends nothing.
  std::string serverUrl;
  // Called with the name of each procedure as it becomes current.
  std::function<void(const std::string&)> onProcedureChanged;
  // Called after the scene is built and before the first frame, so a caller can set
  // switches (editor resource mode, stored settings) the start-up then reads.
  std::function<void(vk::engine::Engine&)> beforeFirstFrame;
};

// Builds the game's scene on a fresh engine: the entry object with every framework
// component and the game's own, the forms' canvas and camera, the main camera and the
// procedure list with the launch procedure as the entrance.
class GameBootstrap {
 public:
  static constexpr const char* kEntryObjectName = "Builtin";
  static constexpr const char* kSettingFileName = "settings.json";
  static constexpr const char* kLogFileName = "pinyinrun.log";

  explicit GameBootstrap(GameOptions options);
  ~GameBootstrap();
  GameBootstrap(const GameBootstrap&) = delete;
  GameBootstrap& operator=(const GameBootstrap&) = delete;

  // False when the data directory or the store could not be set up; Error() says why.
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  vk::engine::Engine& GetEngine() { return *engine_; }
  const GameOptions& Options() const { return options_; }
  std::string SettingFilePath() const;

  // The quit notification and the store's final write, then the scene and every single
  // instance are torn down. True when the store was written. Safe to call twice.
  bool Shutdown();

 private:
  void BuildScene();

  GameOptions options_;
  std::unique_ptr<vk::engine::Engine> engine_;
  std::string error_;
  bool shutDown_ = false;
};

}  // namespace Vaskel
