#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "startup/device_model_config.h"
#include "startup/gm_config_component_base.h"

namespace Vaskel {

class GMConfigComponent : public GMConfigComponentBase {
 public:
  std::shared_ptr<DeviceModelConfig> m_DeviceModelConfig;
  // Text assets: absent when the entry object carries none.
  std::optional<std::string> m_BuildInfoTextAsset;
  std::optional<std::string> m_DefaultDictionaryTextAsset;
  std::vector<std::array<int, 3>> InfinitePowerTime;
  bool EditorInfinitePowerEnable = false;
  bool JustGold = false;
  float SoundDelay = 0.08f;
  bool m_LoaclSongList = false;
  bool SkipAd = false;

  bool InfinitePowerEnable() const;
  // Never set by a build; the property always answers false.
  bool LoaclSongList() const { return false; }
  void InitBuildInfo();
  // As BuiltinDataComponent::InitDefaultDictionary, with the same messages.
  void InitDefaultDictionary();

  bool ReadConfig(const nlohmann::json& config, std::string& error) override;
};

}  // namespace Vaskel
