#include "platform/platform_component.h"

#include "startup/gm_config_component_base.h"

namespace Vaskel {

PlatformInterface& PlatformComponentBase::Platform() {
  if (!mPlatform) {
    ChangingClassName();
    mPlatform = CreatePlatform();
  }
  return *mPlatform;
}

std::unique_ptr<PlatformInterface> PlatformComponentBase::CreatePlatform() {
  auto* config = vk::fw::FrameworkRegistry::Get<GMConfigComponentBase>();
  std::string channel = config ? config->ChannelName : std::string("default");
  return std::make_unique<PlatformInterface>(
      channel, [this](const std::string& op, const std::string& text) { OnNativeMessage(op, text); });
}

void PlatformComponentBase::OnNativeMessage(const std::string& operation, const std::string& text) {
  unhandled_.emplace_back(operation, text);
}

}  // namespace Vaskel
