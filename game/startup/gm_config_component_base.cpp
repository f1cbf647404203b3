#include "startup/gm_config_component_base.h"

#include <fstream>
#include <sstream>

#include "startup/config_reader.h"
#include "util/gm_debug.h"

namespace Vaskel {

GMConfigComponentBase::GMConfigComponentBase() { GMDebug::FollowShowAllLog(&ShowAllLog); }
GMConfigComponentBase::~GMConfigComponentBase() { GMDebug::StopFollowing(&ShowAllLog); }

bool GMConfigComponentBase::ReadConfig(const nlohmann::json& config, std::string& error) {
  if (!config.is_object()) {
    error = "configuration: the top level is not a JSON object";
    return false;
  }
  ConfigReader r(config, "configuration");
  r.Read("netConfigs", netConfigs);
  r.Read("mAbTestDic", mAbTestDic);
  r.Read("mQrConfigs", mQrConfigs);
  r.Read("ServerUrl", ServerUrl);
  r.Read("TestServerUrl", TestServerUrl);
  r.Read("ChannelName", ChannelName);
  r.Read("LoadType", LoadType);
  r.Read("DataVersion", DataVersion);
  r.Read("IsUseNetTime", IsUseNetTime);
  r.Read("CameraFollow", CameraFollow);
  r.Read("CameraBasePos", CameraBasePos);
  r.Read("CameraBaseRotation", CameraBaseRotation);
  r.Read("ShowAllLog", ShowAllLog);
  r.Read("IsFootagePack", IsFootagePack);
  r.Read("IsBanhaoPack", IsBanhaoPack);
  r.Read("IsDebugTestUrl", IsDebugTestUrl);
  r.Read("IsDebugCheat", IsDebugCheat);
  r.Read("IsDebugDeviceID", IsDebugDeviceID);
  r.Read("DebugDeviceUniqueID", DebugDeviceUniqueID);
  r.Read("IsDebugOpenId", IsDebugOpenId);
  r.Read("DebugOpenId", DebugOpenId);
  r.Read("ShowLogOnEvent", ShowLogOnEvent);
  r.Read("ShowNetDataLog", ShowNetDataLog);
  r.Read("MaxNetAnswerBytes", MaxNetAnswerBytes);
  r.Read("Channel", Channel);
  r.Read("ADSetting", ADSetting);
  r.Read("TDGAChannelSetting", TDGAChannelSetting);
  r.Read("LoadingTime", LoadingTime);
  r.Read("AiCorrectRate", AiCorrectRate);
  r.Read("PursuiＭodeAiCorrectRate", PursuiＭodeAiCorrectRate);
  r.Read("DoubleHitTime", DoubleHitTime);
  r.Read("PlayerMoveSpeed", PlayerMoveSpeed);
  r.Read("IsPursuiＭode", IsPursuiＭode);
  r.Read("SceneRoleSpeed", SceneRoleSpeed);
  error = r.Errors();
  return r.Ok();
}

bool GMConfigComponentBase::LoadConfigFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "configuration file " + path + " can not be opened";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // The false argument turns parse exceptions off; bad or empty text gives a discarded value,
  // tested next.
  auto json = nlohmann::json::parse(ss.str(), nullptr, false);
  if (json.is_discarded()) {
    error = "configuration file " + path + " is not valid JSON";
    return false;
  }
  // False here does not mean nothing changed: members that were read properly have already been
  // applied.
  if (!ReadConfig(json, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace Vaskel
