#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/framework_component.h"
#include "platform/platform_interface.h"

namespace Vaskel {

// The framework component the game talks to for everything native.
class PlatformComponentBase : public vk::fw::FrameworkComponent {
 public:
  inline static const std::string mClassName = "com.qz.service.JniService";

  // The bridge, made on first use. Without a native SDK it is the interface's defaults.
  PlatformInterface& Platform();

  std::string GetChannel() { return Platform().GetChannel(); }
  bool IsIphoneX() { return Platform().IsIphoneX(); }
  bool IsVisitor() { return Platform().IsVisitor(); }

  // The messages of the native side arrive here by operation name; the ones no
  // handler knows are kept in order for the bridge of a later version to read.
  virtual void OnNativeMessage(const std::string& operation, const std::string& text);
  const std::vector<std::pair<std::string, std::string>>& UnhandledMessages() const { return unhandled_; }

 protected:
  virtual void ChangingClassName() {}
  virtual std::unique_ptr<PlatformInterface> CreatePlatform();

 private:
  std::unique_ptr<PlatformInterface> mPlatform;
  std::vector<std::pair<std::string, std::string>> unhandled_;
};

class PlatformComponent : public PlatformComponentBase {
 public:
  bool mIsRealName = false;
  std::string mAgeTips;
};

}  // namespace Vaskel
