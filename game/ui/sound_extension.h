#pragma once
#include <optional>
#include <string>

#include "engine/math.h"
#include "engine/user_data.h"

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

  // Music rows live in the sound table. Playing stops the music that plays first;
  // 0 when the sound table is not loaded, none when it has no such row (warned). A row
  // that starts becomes LastMusicID, which the platform resumes after an advert.
  static std::optional<int> PlayMusic(int musicId, vk::engine::UserData userData = {});
  static void StopMusic();
  static std::optional<int> MusicSerialId() { return s_MusicSerialId; }

  // Sounds of the sound table; spatial when a position is given.
  static std::optional<int> PlaySoundById(int soundId, bool isLoop = false, vk::engine::UserData userData = {});
  static std::optional<int> PlaySoundById(int soundId, vk::engine::Vec3 worldPosition, bool isLoop = false);
  // Sounds of the interface sound table.
  static std::optional<int> PlayUISound(int soundId, bool isLoop = false, vk::engine::UserData userData = {});
  // Clears the id it stopped; false when it holds none.
  static bool StopSound(std::optional<int>& serialId);
  static bool StopSoundById(int serialId);
  static bool PauseSoundById(int serialId);
  static bool ResumeSoundById(int serialId);

  inline static int LastMusicID = 1000;

 private:
  inline static std::optional<int> s_MusicSerialId;
};

}  // namespace Vaskel
