#include "platform/platform_game_links.h"

#include <memory>
#include <vector>

#include "entity/asset_utility.h"
#include "framework/setting.h"
#include "framework/sound.h"
#include "framework/ui.h"
#include "startup/game_entry.h"
#include "ui/sound_extension.h"

namespace Vaskel {

PlatformGameLinks DefaultPlatformGameLinks() {
  PlatformGameLinks links;
  links.getDictionary = [](const std::string& key, const std::string& def) {
    auto* setting = GameEntry::Setting();
    return setting ? setting->GetString(key, def) : def;
  };
  links.setDictionary = [](const std::string& key, const std::string& value) {
    if (auto* setting = GameEntry::Setting()) setting->SetString(key, value);
  };
  links.serverCondition = [](int) { return 0; };
  links.playerLevel = [] { return 0; };
  // The music paused for an advert is the music resumed after it, from where it was.
  auto paused = std::make_shared<std::vector<int>>();
  links.stopMusic = [paused] {
    auto* sound = GameEntry::Sound();
    auto* group = sound ? sound->GetSoundGroup(SoundExtension::MusicGroupName) : nullptr;
    if (!group) return;
    for (int id : group->PlayingSerialIds())
      if (sound->IsPlayingSound(id) && sound->PauseSound(id)) paused->push_back(id);
  };
  links.resumeMusic = [paused] {
    auto* sound = GameEntry::Sound();
    if (sound)
      for (int id : *paused) sound->ResumeSound(id);
    paused->clear();
  };
  links.closeLoadingForm = [] {
    auto* ui = GameEntry::UI();
    if (!ui) return;
    if (auto* form = ui->GetUIForm(AssetUtility::GetUIFormAsset("LoadingForm"))) ui->CloseUIForm(form);
  };
  return links;
}

}  // namespace Vaskel
