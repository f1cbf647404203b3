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
  // An empty or unknown group is reported and nothing changes: muted answers true,
  // the volume 0, and nothing is stored.
  static void Mute(const std::string& soundGroupName, bool mute);
  static void SetVolume(const std::string& soundGroupName, float volume);

  // Music rows live in the sound table. Playing stops the music that plays first;
  // none (warned) when the sound table is not loaded or has no such row, and then no
  // music counts as playing. A row that starts becomes LastMusicID, which the platform
  // resumes after an advert. The music fades in over FadeVolumeDuration.
  static std::optional<int> PlayMusic(int musicId, vk::engine::UserData userData = {});
  static void StopMusic();
  static std::optional<int> MusicSerialId() { return s_MusicSerialId; }

  // Sounds of the sound table; spatial when a position is given.
  static std::optional<int> PlaySoundById(int soundId, bool isLoop = false, vk::engine::UserData userData = {});
  static std::optional<int> PlaySoundById(int soundId, vk::engine::Vec3 worldPosition, bool isLoop = false);
  // Sounds of the interface sound table.
  static std::optional<int> PlayUISound(int soundId, bool isLoop = false, vk::engine::UserData userData = {});
  // A sound by asset name outside the tables, with its own pitch and volume.
  static std::optional<int> PlaySpecialSound(const std::string& assetName, float pitch = 1, float volume = 1,
                                             bool isLoop = false);
  static std::optional<int> PlaySkillSoundByAssetName(const std::string& assetName, float pitch = 1,
                                                      float volume = 1, bool isLoop = false) {
    return PlaySpecialSound(assetName, pitch, volume, isLoop);
  }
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
