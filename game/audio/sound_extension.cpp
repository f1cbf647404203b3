#include "audio/sound_extension.h"

#include "data/gm_sound_info.h"
#include "data/gm_ui_sound_info.h"
#include "engine/log.h"
#include "entity/asset_utility.h"
#include "framework/data_table.h"
#include "framework/setting.h"
#include "framework/sound.h"
#include "startup/constant.h"
#include "startup/game_entry.h"

namespace Vaskel {

namespace {
vk::fw::SoundGroup* FindGroup(const std::string& name) {
  if (name.empty()) {
    vk::engine::Log::Error("Sound group is invalid.");
    return nullptr;
  }
  auto* sound = GameEntry::Sound();
  vk::fw::SoundGroup* group = sound ? sound->GetSoundGroup(name) : nullptr;
  if (!group) vk::engine::Log::Error("Sound group '" + name + "' is invalid.");
  return group;
}

template <class TRow>
vk::fw::DataTable<TRow>* TableOf() {
  auto* dataTables = GameEntry::DataTable();
  return dataTables ? dataTables->GetDataTable<TRow>() : nullptr;
}

constexpr int kMusicLoadPriority = 20;
constexpr int kSoundLoadPriority = 30;
constexpr int kMusicPriority = 64;

std::optional<int> PlayRow(const std::string& assetName, const char* groupName, int loadPriority,
                           const vk::fw::PlaySoundParams& params, vk::engine::UserData userData) {
  auto* sound = GameEntry::Sound();
  if (!sound) return std::nullopt;
  return sound->PlaySound(assetName, groupName, loadPriority, params, std::move(userData));
}

// A sound or interface-sound row played in its group with the row's priority and volume.
template <class TRow>
std::optional<int> PlayTableRow(int soundId, bool isLoop, float spatialBlend, std::string (*assetOf)(std::string_view),
                                const char* groupName, vk::engine::UserData userData) {
  auto* table = TableOf<TRow>();
  const TRow* row = table ? table->GetDataRow(soundId) : nullptr;
  if (!row) {
    vk::engine::Log::Warning("Can not load UI sound '" + std::to_string(soundId) + "' from data table.");
    return std::nullopt;
  }
  vk::fw::PlaySoundParams params;
  params.priority = row->Priority;
  params.loop = isLoop;
  params.volumeInSoundGroup = row->Volume;
  params.spatialBlend = spatialBlend;
  return PlayRow(assetOf(row->AssetName), groupName, kSoundLoadPriority, params, std::move(userData));
}

std::optional<int> PlayTableSound(int soundId, bool isLoop, float spatialBlend, vk::engine::UserData userData) {
  return PlayTableRow<GMSoundInfo>(soundId, isLoop, spatialBlend, &AssetUtility::GetSoundAsset,
                                   SoundExtension::SoundGroupName, std::move(userData));
}
}  // namespace

std::optional<int> SoundExtension::PlayMusic(int musicId, vk::engine::UserData userData) {
  StopMusic();
  auto* table = TableOf<GMSoundInfo>();
  // Without the table nothing plays, so no id may pass for the music that plays.
  if (!table) {
    vk::engine::Log::Warning("Can not play music '" + std::to_string(musicId) + "': the sound table is not loaded.");
    return std::nullopt;
  }
  const GMSoundInfo* row = table->GetDataRow(musicId);
  if (!row) {
    vk::engine::Log::Warning("Can not load music '" + std::to_string(musicId) + "' from data table.");
    return std::nullopt;
  }
  vk::fw::PlaySoundParams params;
  params.priority = kMusicPriority;
  params.loop = true;
  params.volumeInSoundGroup = row->Volume;
  params.fadeInSeconds = FadeVolumeDuration;
  params.spatialBlend = 0;
  LastMusicID = musicId;
  s_MusicSerialId = PlayRow(AssetUtility::GetMusicAsset(row->AssetName), MusicGroupName, kMusicLoadPriority, params,
                            std::move(userData));
  return s_MusicSerialId;
}

void SoundExtension::StopMusic() {
  if (!s_MusicSerialId) return;
  if (auto* sound = GameEntry::Sound()) sound->StopSound(*s_MusicSerialId, 0);
  s_MusicSerialId.reset();
}

std::optional<int> SoundExtension::PlaySoundById(int soundId, bool isLoop, vk::engine::UserData userData) {
  return PlayTableSound(soundId, isLoop, 0, std::move(userData));
}

std::optional<int> SoundExtension::PlaySoundById(int soundId, vk::engine::Vec3 /*worldPosition*/, bool isLoop) {
  // The sound manager mixes without positions; the blend still marks the sound as
  // spatial for a backend that places it.
  return PlayTableSound(soundId, isLoop, 1, {});
}

std::optional<int> SoundExtension::PlayUISound(int soundId, bool isLoop, vk::engine::UserData userData) {
  return PlayTableRow<GMUISoundInfo>(soundId, isLoop, 0, &AssetUtility::GetUISoundAsset, UISoundGroupName,
                                     std::move(userData));
}

std::optional<int> SoundExtension::PlaySpecialSound(const std::string& assetName, float pitch, float volume,
                                                    bool isLoop) {
  vk::fw::PlaySoundParams params;
  params.priority = 0;
  params.loop = isLoop;
  params.pitch = pitch;
  params.volumeInSoundGroup = volume;
  params.spatialBlend = 0;
  return PlayRow(AssetUtility::GetSoundAsset(assetName), SoundGroupName, kSoundLoadPriority, params, {});
}

bool SoundExtension::StopSound(std::optional<int>& serialId) {
  if (!serialId) return false;
  auto* sound = GameEntry::Sound();
  const bool stopped = sound && sound->StopSound(*serialId);
  serialId.reset();
  return stopped;
}

bool SoundExtension::StopSoundById(int serialId) {
  auto* sound = GameEntry::Sound();
  return sound && sound->StopSound(serialId);
}

bool SoundExtension::PauseSoundById(int serialId) {
  auto* sound = GameEntry::Sound();
  return sound && sound->PauseSound(serialId);
}

bool SoundExtension::ResumeSoundById(int serialId) {
  auto* sound = GameEntry::Sound();
  return sound && sound->ResumeSound(serialId);
}

bool SoundExtension::IsMuted(const std::string& soundGroupName) {
  auto* group = FindGroup(soundGroupName);
  return !group || group->Mute();
}

float SoundExtension::GetVolume(const std::string& soundGroupName) {
  auto* group = FindGroup(soundGroupName);
  return group ? group->Volume() : 0.0f;
}

void SoundExtension::Mute(const std::string& soundGroupName, bool mute) {
  auto* group = FindGroup(soundGroupName);
  if (!group) return;
  group->SetMute(mute);
  if (auto* setting = GameEntry::Setting()) {
    setting->SetBool(Constant::Setting::GroupMuted(soundGroupName), mute);
    setting->Save();
  }
}

void SoundExtension::SetVolume(const std::string& soundGroupName, float volume) {
  auto* group = FindGroup(soundGroupName);
  if (!group) return;
  group->SetVolume(volume);
  if (auto* setting = GameEntry::Setting()) {
    setting->SetFloat(Constant::Setting::GroupVolume(soundGroupName), volume);
    setting->Save();
  }
}

}  // namespace Vaskel
