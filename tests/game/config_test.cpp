/*
 * Checks how the configuration component combines its built-in defaults with a JSON document.
 * Values that are present and well typed replace defaults, absent ones leave them alone, and badly
 * typed ones are reported by key in an error string. The last test loads the configuration file of
 * the package itself, so it guards shipped data as well as the reader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "startup/gm_config_component.h"
#include "util/gm_time_utils.h"

using namespace Vaskel;

namespace {

TEST(GMConfig, DefaultsHoldUntilTheConfigurationSaysOtherwise) {
  vk::engine::Engine engine;
  auto* c = engine.GetScene().CreateObject("Entry")->AddComponent<GMConfigComponent>();
  EXPECT_TRUE(c->IsDebugCheat);
  EXPECT_TRUE(c->ShowNetDataLog);
  EXPECT_EQ(c->ChannelName, "default");
  EXPECT_EQ(c->LoadType, VKLoadType::OnlyTextInEditor);
  EXPECT_EQ(c->CameraBasePos, (vk::engine::Vec3{0, 20, -12}));
  // The Ｍ in this name is a full-width letter, in the member and in the JSON key alike; a plain M
  // would spell a different name.
  EXPECT_FLOAT_EQ(c->PursuiＭodeAiCorrectRate, 0.5f);
  EXPECT_FLOAT_EQ(c->SoundDelay, 0.08f);

  std::string error;
  auto json = nlohmann::json::parse(R"({
    "ServerUrl": "http://127.0.0.1:9/", "IsDebugCheat": false, "LoadType": 1,
    "CameraBaseRotation": [1, 2, 3], "PursuiＭodeAiCorrectRate": 0.75, "SkipAd": true,
    "netConfigs": {"a": "b"}, "InfinitePowerTime": [[1, 2, 3]], "SomethingNew": 5 })");
  // The unknown key "SomethingNew" does not make the read fail.
  EXPECT_TRUE(c->ReadConfig(json, error)) << error;
  EXPECT_EQ(c->ServerUrl, "http://127.0.0.1:9/");
  EXPECT_FALSE(c->IsDebugCheat);
  EXPECT_TRUE(c->ShowNetDataLog);  // absent: keeps its default
  EXPECT_EQ(c->LoadType, VKLoadType::Bytes);
  EXPECT_EQ(c->CameraBaseRotation, (vk::engine::Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(c->PursuiＭodeAiCorrectRate, 0.75f);
  EXPECT_TRUE(c->SkipAd);
  EXPECT_EQ(c->NetConfigs().at("a"), "b");
  ASSERT_EQ(c->InfinitePowerTime.size(), 1u);
  // No server time yet, so the infinite power window is closed.
  EXPECT_FALSE(c->InfinitePowerEnable());
}

TEST(GMConfig, WrongTypesAreNamedAndTheRestStillApplies) {
  vk::engine::Engine engine;
  auto* c = engine.GetScene().CreateObject("Entry")->AddComponent<GMConfigComponent>();
  std::string error;
  // Each bad value breaks a different rule: text for a bool, a fraction for an integer, two
  // numbers where a vector needs three, and an inner list of two where the earlier test passes
  // three. ShowNetDataLog is valid and must still be applied although ReadConfig returns false.
  auto json = nlohmann::json::parse(R"({"IsDebugCheat": "no", "DataVersion": 1.5,
    "CameraBasePos": [1, 2], "ShowNetDataLog": false, "InfinitePowerTime": [[1, 2]]})");
  EXPECT_FALSE(c->ReadConfig(json, error));
  EXPECT_NE(error.find("\"IsDebugCheat\""), std::string::npos) << error;
  EXPECT_NE(error.find("\"DataVersion\""), std::string::npos) << error;
  EXPECT_NE(error.find("\"CameraBasePos\""), std::string::npos) << error;
  EXPECT_NE(error.find("\"InfinitePowerTime\""), std::string::npos) << error;
  EXPECT_TRUE(c->IsDebugCheat);
  EXPECT_EQ(c->DataVersion, 1);
  EXPECT_FALSE(c->ShowNetDataLog);

  // A document whose top level is an array is refused as a whole.
  EXPECT_FALSE(c->ReadConfig(nlohmann::json::array(), error));
  auto dir = std::filesystem::temp_directory_path() / "pinyinrun_config_test";
  std::filesystem::create_directories(dir);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded.
  std::ofstream(dir / "broken.json") << "{ not json";
  EXPECT_FALSE(c->LoadConfigFile((dir / "broken.json").string(), error));
  EXPECT_NE(error.find("broken.json"), std::string::npos);
  EXPECT_FALSE(c->LoadConfigFile((dir / "missing.json").string(), error));
  EXPECT_NE(error.find("missing.json"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(GMConfig, ThePlayersPackageShipsWithCheatsAndNetLogOff) {
  vk::engine::Engine engine;
  auto* c = engine.GetScene().CreateObject("Entry")->AddComponent<GMConfigComponent>();
  std::string error;
  ASSERT_TRUE(c->LoadConfigFile(std::string(PINYINRUN_PACKAGE_DIR) + "/" + GMConfigComponentBase::ConfigAssetName,
                                error))
      << error;
  // Both switches default to true, so the packaged file has to turn them off explicitly; dropping
  // either key would switch it back on and fail here.
  EXPECT_FALSE(c->IsDebugCheat);
  EXPECT_FALSE(c->ShowNetDataLog);
  EXPECT_FALSE(c->ServerUrl.empty());
  EXPECT_FALSE(c->TestServerUrl.empty());
}

}  // namespace
