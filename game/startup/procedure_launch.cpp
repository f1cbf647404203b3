#include "startup/procedure_launch.h"

#include "engine/log.h"
#include "framework/base.h"
#include "framework/data_node.h"
#include "framework/localization.h"
#include "framework/resource.h"
#include "framework/setting.h"
#include "platform/statistics.h"
#include "startup/constant.h"
#include "startup/game_entry.h"
#include "startup/procedure_splash.h"
#include "audio/sound_extension.h"
#include "util/gm_debug.h"

namespace Vaskel {

using vk::fw::Language;

namespace {
// The languages that have a variant of their own in VariantOf; a language added here needs a case
// there as well, or it gets "zh-cn".
bool IsSupported(Language l) {
  return l == Language::ChineseSimplified || l == Language::ChineseTraditional || l == Language::English ||
         l == Language::Korean;
}

const char* VariantOf(Language l) {
  switch (l) {
    case Language::ChineseSimplified: return "zh-cn";
    case Language::ChineseTraditional: return "zh-tw";
    case Language::English: return "en-us";
    case Language::Korean: return "ko-kr";
    default: return "zh-cn";
  }
}
}  // namespace

void ProcedureLaunch::OnEnter(ProcedureOwner& owner) {
  ProcedureBase::OnEnter(owner);
  // Must run before InitCurrentVariant, which reads the language set here.
  InitLanguageSettings();
  InitCurrentVariant();
  InitQualitySettings();
  InitSoundSettings();
  StatisticsManager::OrnLogin();
  StatisticsService::Instance().Login();
  GameEntry::DataNode()->SetData(Constant::UI::IsAppLaunch, true);
}

void ProcedureLaunch::OnUpdate(ProcedureOwner& owner, double elapsedSeconds, double realElapsedSeconds) {
  ProcedureBase::OnUpdate(owner, elapsedSeconds, realElapsedSeconds);
  ChangeState<ProcedureSplash>(owner);
}

void ProcedureLaunch::InitLanguageSettings() {
  auto* base = GameEntry::Base();
  // In editor resource mode a language chosen in the editor wins, and the stored setting is
  // neither read nor changed.
  if (base->EditorResourceMode() && base->EditorLanguage() != Language::Unspecified) return;
  auto* setting = GameEntry::Setting();
  Language language = Language::English;
  std::string stored = setting->GetString(Constant::Setting::Language, "");
  if (!stored.empty()) {
    // Missing or unparsable text leaves English in place, and the stored text is not rewritten.
    if (auto parsed = vk::fw::ParseLanguage(stored)) language = *parsed;
  }
  // Reached with an unsupported language only when the stored text named a real language outside
  // the four. English then replaces it in the settings as well, so the next launch reads a
  // supported value.
  if (!IsSupported(language)) {
    language = Language::English;
    setting->SetString(Constant::Setting::Language, vk::fw::LanguageName(language));
    setting->Save();
  }
  GameEntry::Localization()->SetLanguage(language);
  vk::engine::Log::Info(std::string("Init language settings complete, current language is '") +
                        vk::fw::LanguageName(language) + "'.");
}

void ProcedureLaunch::InitCurrentVariant() {
  // Editor resource mode leaves the variant unset.
  if (GameEntry::Base()->EditorResourceMode()) return;
  GameEntry::Resource()->SetCurrentVariant(VariantOf(GameEntry::Localization()->GetLanguage()));
  vk::engine::Log::Info("Init current variant complete.");
}

void ProcedureLaunch::InitQualitySettings() { vk::engine::Log::Info("Init quality settings complete."); }

void ProcedureLaunch::InitSoundSettings() {
  auto* setting = GameEntry::Setting();
  // Only logs the stored switches for debugging; an unset one shows as False. The values are
  // applied in the loop below.
  auto show = [&](const char* key, const char* name) {
    GMDebug::Log(std::string("GameEntry.Setting.GetBool(Constant.Setting.") + name + ", false) " +
                     (setting->GetBool(key, false) ? "True" : "False"),
                 "FFCC00");
  };
  show(Constant::Setting::MusicMuted, "MusicMuted");
  show(Constant::Setting::SoundMuted, "SoundMuted");
  show(Constant::Setting::UISoundMuted, "UISoundMuted");
  for (const char* group :
       {SoundExtension::MusicGroupName, SoundExtension::SoundGroupName, SoundExtension::UISoundGroupName}) {
    SoundExtension::Mute(group, setting->GetBool(Constant::Setting::GroupMuted(group), false));
    // A group without stored values starts unmuted at volume 0.7.
    SoundExtension::SetVolume(group, setting->GetFloat(Constant::Setting::GroupVolume(group), 0.7f));
  }
  vk::engine::Log::Info("Init sound settings complete.");
}

}  // namespace Vaskel
