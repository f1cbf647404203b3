#pragma once
#include <string>
#include <vector>

#include "startup/config_enums.h"

namespace Vaskel {

class DeviceModel {
 public:
  DeviceModel() = default;
  DeviceModel(std::string deviceName, std::string modelName, QualityLevelType level)
      : m_DeviceName(std::move(deviceName)), m_ModelName(std::move(modelName)), m_QualityLevel(level) {}
  const std::string& DeviceName() const { return m_DeviceName; }
  const std::string& ModelName() const { return m_ModelName; }
  QualityLevelType QualityLevel() const { return m_QualityLevel; }

 private:
  std::string m_DeviceName;
  std::string m_ModelName;
  QualityLevelType m_QualityLevel = QualityLevelType::Fastest;
};

class DeviceModelConfig {
 public:
  // The level of the first model whose model name is the device's, else Fastest.
  QualityLevelType GetDefaultQualityLevel(const std::string& deviceModelName) const;
  std::vector<DeviceModel> GetDeviceModels() const { return m_DeviceModels; }
  void NewDeviceModel() { m_DeviceModels.emplace_back(); }
  void AddDeviceModel(DeviceModel model) { m_DeviceModels.push_back(std::move(model)); }
  // False (and nothing removed) for an index outside the list.
  bool RemoveDeviceModelAt(int index);

 private:
  std::vector<DeviceModel> m_DeviceModels;
};

}  // namespace Vaskel
