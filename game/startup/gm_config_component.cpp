/*
 * Adds the game's own switches and text assets to the base configuration. ReadConfig lets the base
 * class read its members first, then reads its own from the same JSON object and joins both sets
 * of errors into one text.
 */
#include "startup/gm_config_component.h"

#include "engine/log.h"
#include "framework/localization.h"
#include "startup/config_reader.h"
#include "util/gm_time_utils.h"

namespace Vaskel {

// Needs both conditions: with an empty list the answer is false even when network time is
// available.
bool GMConfigComponent::InfinitePowerEnable() const { return GMTimeUtils::IsNetTime() && !InfinitePowerTime.empty(); }

void GMConfigComponent::InitBuildInfo() {
  if (!m_BuildInfoTextAsset || m_BuildInfoTextAsset->empty())
    vk::engine::Log::Info("Build info can not be found or empty.");
}

void GMConfigComponent::InitDefaultDictionary() {
  if (!m_DefaultDictionaryTextAsset || m_DefaultDictionaryTextAsset->empty()) {
    vk::engine::Log::Info("Default dictionary can not be found or empty.");
    return;
  }
  auto* localization = vk::fw::FrameworkRegistry::Get<vk::fw::LocalizationComponent>();
  // A missing localization component and a failed parse end in the same warning, and neither stops
  // the caller.
  if (!localization || !localization->ParseDictionary(*m_DefaultDictionaryTextAsset))
    vk::engine::Log::Warning("Parse default dictionary failure.");
}

bool GMConfigComponent::ReadConfig(const nlohmann::json& config, std::string& error) {
  // Runs first because the base assigns error rather than appending to it. A false result does not
  // end the read, so one bad base member does not keep the members below from applying.
  bool ok = GMConfigComponentBase::ReadConfig(config, error);
  if (!config.is_object()) return false;
  ConfigReader r(config, "configuration");
  r.Read("EditorInfinitePowerEnable", EditorInfinitePowerEnable);
  r.Read("JustGold", JustGold);
  r.Read("SoundDelay", SoundDelay);
  r.Read("SkipAd", SkipAd);
  if (auto it = config.find("InfinitePowerTime"); it != config.end() && !it->is_null()) {
    // Entries are collected aside so that a bad list changes nothing. With [[1,2,3],[4,5]] the
    // second entry has size 2, the loop stops, and InfinitePowerTime keeps its old value.
    std::vector<std::array<int, 3>> list;
    bool good = it->is_array();
    for (size_t i = 0; good && i < it->size(); ++i) {
      const auto& e = (*it)[i];
      good = e.is_array() && e.size() == 3 && e[0].is_number_integer() && e[1].is_number_integer() &&
             e[2].is_number_integer();
      if (good) list.push_back({e[0].get<int>(), e[1].get<int>(), e[2].get<int>()});
    }
    if (good) {
      InfinitePowerTime = std::move(list);
    } else {
      if (!error.empty()) error += "; ";
      error += "configuration: member \"InfinitePowerTime\" is not a list of three-integer lists";
      ok = false;
    }
  }
  if (!r.Ok()) {
    if (!error.empty()) error += "; ";
    error += r.Errors();
    ok = false;
  }
  return ok;
}

}  // namespace Vaskel
