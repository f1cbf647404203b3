#pragma once
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math.h"
#include "framework/framework_component.h"
#include "startup/config_enums.h"

namespace Vaskel {

using MyDictionary = std::map<std::string, std::string>;
using ABTestDictionary = std::map<std::string, std::string>;
using QrDictionary = std::map<std::string, std::string>;

// The build's switches. The values here are the defaults; a build sets its own in the
// configuration file of its package (ConfigAssetName), which start-up reads.
class GMConfigComponentBase : public vk::fw::FrameworkComponent {
 public:
  static constexpr const char* ConfigAssetName = "Assets/GameMain/Configs/GameConfig.json";

  GMConfigComponentBase();
  ~GMConfigComponentBase() override;
  GMConfigComponentBase(const GMConfigComponentBase&) = delete;
  GMConfigComponentBase& operator=(const GMConfigComponentBase&) = delete;

  MyDictionary netConfigs;
  ABTestDictionary mAbTestDic;
  QrDictionary mQrConfigs;
  // No address is built in: the package's configuration names the servers.
  std::string ServerUrl;
  std::string TestServerUrl;
  std::string ChannelName = "default";
  VKLoadType LoadType = VKLoadType::OnlyTextInEditor;
  int DataVersion = 1;
  bool IsUseNetTime = true;
  bool CameraFollow = false;
  vk::engine::Vec3 CameraBasePos{0, 20, -12};
  vk::engine::Vec3 CameraBaseRotation{10, 0, 0};
  bool ShowAllLog = true;
  bool IsFootagePack = false;
  bool IsBanhaoPack = false;
  bool IsDebugTestUrl = false;
  bool IsDebugCheat = true;
  bool IsDebugDeviceID = false;
  std::string DebugDeviceUniqueID = "DebugDeviceUniqueID";
  bool IsDebugOpenId = false;
  std::string DebugOpenId = "debug_open_id_0001";
  bool ShowLogOnEvent = false;
  bool ShowNetDataLog = true;
  // Largest server answer accepted, before and after decoding.
  int MaxNetAnswerBytes = 1 << 20;
  // Set for a run given a game server: the conditions are asked of it after the
  // version check. Off, the game sends nothing.
  bool AskServerConditions = false;
  ChannelSetting Channel = ChannelSetting::Default;
  ::Vaskel::ADSetting ADSetting = ::Vaskel::ADSetting::Default;
  ::Vaskel::TDGAChannelSetting TDGAChannelSetting = ::Vaskel::TDGAChannelSetting::Default;
  float LoadingTime = 4.0f;
  float AiCorrectRate = 0.2f;
  float PursuiＭodeAiCorrectRate = 0.5f;
  float DoubleHitTime = 0.5f;
  float PlayerMoveSpeed = 2.0f;
  bool IsPursuiＭode = false;
  float SceneRoleSpeed = 0.5f;

  const MyDictionary& NetConfigs() const { return netConfigs; }
  const ABTestDictionary& AbTestDic() const { return mAbTestDic; }
  const QrDictionary& QrConfigs() const { return mQrConfigs; }

  // Fills the fields named in `config` (members by field name); absent members keep
  // their values, unknown ones are ignored. A member of the wrong type is skipped and
  // named in `error`; the others still apply. False when anything was skipped.
  virtual bool ReadConfig(const nlohmann::json& config, std::string& error);
  // Reads a configuration file; false with `error` naming the file and the fault.
  bool LoadConfigFile(const std::string& path, std::string& error);
};

}  // namespace Vaskel
