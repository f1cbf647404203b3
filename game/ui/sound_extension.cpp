#include "ui/sound_extension.h"

#include "engine/log.h"
#include "framework/setting.h"
#include "framework/sound.h"
#include "startup/constant.h"
#include "startup/game_entry.h"

namespace Vaskel {

namespace {
vk::fw::SoundGroup* FindGroup(const std::string& name, const char* operation) {
  auto* sound = GameEntry::Sound();
  vk::fw::SoundGroup* group = sound ? sound->GetSoundGroup(name) : nullptr;
  if (!group) vk::engine::Log::Error(std::string("SoundExtension.") + operation + ": no sound group '" + name + "'");
  return group;
}
}  // namespace

bool SoundExtension::IsMuted(const std::string& soundGroupName) {
  auto* group = FindGroup(soundGroupName, "IsMuted");
  return group && group->Mute();
}

float SoundExtension::GetVolume(const std::string& soundGroupName) {
  auto* group = FindGroup(soundGroupName, "GetVolume");
  return group ? group->Volume() : 0.0f;
}

void SoundExtension::Mute(const std::string& soundGroupName, bool mute) {
  if (auto* group = FindGroup(soundGroupName, "Mute")) group->SetMute(mute);
  if (auto* setting = GameEntry::Setting()) {
    setting->SetBool(Constant::Setting::GroupMuted(soundGroupName), mute);
    setting->Save();
  }
}

void SoundExtension::SetVolume(const std::string& soundGroupName, float volume) {
  if (auto* group = FindGroup(soundGroupName, "SetVolume")) group->SetVolume(volume);
  if (auto* setting = GameEntry::Setting()) {
    setting->SetFloat(Constant::Setting::GroupVolume(soundGroupName), volume);
    setting->Save();
  }
}

}  // namespace Vaskel
