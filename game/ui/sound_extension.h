#pragma once
#include <string>

namespace Vaskel {

// The sound operations of the game over the framework's sound component. The group
// settings are the player's: each change is stored and saved at once.
class SoundExtension {
 public:
  static constexpr const char* MusicGroupName = "Music";
  static constexpr const char* SoundGroupName = "Sound";
  static constexpr const char* UISoundGroupName = "UISound";
  static constexpr float FadeVolumeDuration = 1.0f;

  static bool IsMuted(const std::string& soundGroupName);
  static float GetVolume(const std::string& soundGroupName);
  // A group the sound component lacks is reported; the setting is still stored so the
  // player's choice is not lost.
  static void Mute(const std::string& soundGroupName, bool mute);
  static void SetVolume(const std::string& soundGroupName, float volume);
};

}  // namespace Vaskel
