#pragma once
#include <functional>
#include <string>

namespace Vaskel {

// What the bridge reads from and does to the rest of the game: the persisted
// dictionary, the server's conditions, the player's level, the music and the loading
// form. Kept in one place so the bridge never reaches into those parts by itself.
struct PlatformGameLinks {
  std::function<std::string(const std::string& key, const std::string& def)> getDictionary;
  std::function<void(const std::string& key, const std::string& value)> setDictionary;
  std::function<int(int conditionId)> serverCondition;
  std::function<int()> playerLevel;
  std::function<void()> stopMusic;
  std::function<void()> resumeMusic;
  std::function<void()> closeLoadingForm;
};

}  // namespace Vaskel
