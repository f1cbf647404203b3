#pragma once
#include <optional>
#include <string>

#include "framework/framework_component.h"
#include "startup/version_info.h"

namespace Vaskel {

// The texts that exist before any resource is loaded.
class BuiltinDataComponent : public vk::fw::FrameworkComponent {
 public:
  // Text assets; absent when the entry object carries none.
  std::optional<std::string> m_BuildInfoTextAsset;
  std::optional<std::string> m_DefaultDictionaryTextAsset;
  std::optional<std::string> mWinBuildInfoTextAsset;
  std::optional<std::string> mIosBuildInfoTextAsset;
  std::optional<std::string> mAndroidBuildInfoTextAsset;

  const std::optional<Framework::BuildInfo>& BuildInfo() const { return m_BuildInfo; }
  const std::optional<Framework::VersionInfo>& VersionInfo() const { return mVersionInfo; }

  void InitBuildInfo();
  void InitDefaultDictionary();

 private:
  std::optional<Framework::BuildInfo> m_BuildInfo;
  std::optional<Framework::VersionInfo> mVersionInfo;
};

}  // namespace Vaskel
