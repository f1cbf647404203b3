#include "startup/default_platform_links.h"

#include "framework/ui.h"
#include "profile/gm_dictionary_data.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/loading_form.h"
#include "audio/sound_extension.h"
#include "ui/ui_extension.h"
#include "ui/ui_form_id.h"

namespace Vaskel {

PlatformGameLinks DefaultPlatformGameLinks() {
  PlatformGameLinks links;
  links.getDictionary = [](const std::string& key, const std::string& def) {
    return GMDictionaryData::Instance().GetValue(key, def);
  };
  links.setDictionary = [](const std::string& key, const std::string& value) {
    GMDictionaryData::Instance().SetValue(key, std::string_view(value));
  };
  links.serverCondition = [](int id) { return PlayerService::Instance().GetCondition(id); };
  // Before the profile is loaded there is no level, and no interstitial is due.
  links.playerLevel = [] {
    auto* profile = PlayerService::Instance().UserData();
    return profile ? profile->PlayerLevel() : 0;
  };
  links.stopMusic = [] { SoundExtension::StopMusic(); };
  links.resumeMusic = [] { SoundExtension::PlayMusic(SoundExtension::LastMusicID); };
  // The loading screen is no form of the form manager, so it is asked directly.
  links.closeLoadingForm = [] { LoadingForm::CloseLoading(); };
  return links;
}

}  // namespace Vaskel
