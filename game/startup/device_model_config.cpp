/*
 * Searches and edits the list of device models in its stored order, so when two entries share a
 * model name the earlier one decides the quality level.
 */
#include "startup/device_model_config.h"

namespace Vaskel {

QualityLevelType DeviceModelConfig::GetDefaultQualityLevel(const std::string& deviceModelName) const {
  for (const auto& m : m_DeviceModels)
    if (m.ModelName() == deviceModelName) return m.QualityLevel();
  return QualityLevelType::Fastest;
}

bool DeviceModelConfig::RemoveDeviceModelAt(int index) {
  if (index < 0 || index >= static_cast<int>(m_DeviceModels.size())) return false;
  m_DeviceModels.erase(m_DeviceModels.begin() + index);
  return true;
}

}  // namespace Vaskel
