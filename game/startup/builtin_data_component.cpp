/*
 * Turns the text assets set on the component into parsed build and version records and into the
 * localization component's first dictionary. Failures are logged and not returned, so callers see
 * them only as empty optionals.
 */
#include "startup/builtin_data_component.h"

#include "engine/log.h"
#include "framework/localization.h"

namespace Vaskel {

void BuiltinDataComponent::InitBuildInfo() {
  if (!m_BuildInfoTextAsset || m_BuildInfoTextAsset->empty()) {
    vk::engine::Log::Info("Build info can not be found or empty.");
    return;
  }
  std::string why;
  m_BuildInfo = ParseVersionRecord<Framework::BuildInfo>(*m_BuildInfoTextAsset, &why);
  if (!m_BuildInfo) {
    vk::engine::Log::Warning("Parse build info failure. (" + why + ")");
    // Leaves before the version record is parsed, so that one keeps its earlier value.
    return;
  }
  mVersionInfo = ParseVersionRecord<Framework::VersionInfo>(mAndroidBuildInfoTextAsset.value_or(""), &why);
  if (!mVersionInfo) vk::engine::Log::Warning("Parse build info failure. (" + why + ")");
}

void BuiltinDataComponent::InitDefaultDictionary() {
  if (!m_DefaultDictionaryTextAsset || m_DefaultDictionaryTextAsset->empty()) {
    vk::engine::Log::Info("Default dictionary can not be found or empty.");
    return;
  }
  auto* localization = vk::fw::FrameworkRegistry::Get<vk::fw::LocalizationComponent>();
  // The null test must come first, since it guards the parse call.
  if (!localization || !localization->ParseDictionary(*m_DefaultDictionaryTextAsset))
    vk::engine::Log::Warning("Parse default dictionary failure.");
}

}  // namespace Vaskel
