/*
 * Checks how the start-up data component turns its text members into build info, version info and
 * dictionary entries, and which message it logs when a text is missing or unreadable. The tests
 * set the texts by hand, call an Init method, then look at the accessors, the localisation
 * component or a LogCapture. A last test ties the layer and setting-key constants to the engine's
 * layer table and to each other.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/layers.h"
#include "framework/localization.h"
#include "harness/log_capture.h"
#include "startup/builtin_data_component.h"
#include "startup/constant.h"
#include "startup/gm_config_component.h"

using namespace Vaskel;
using Vaskel::test::LogCapture;
using vk::engine::LogLevel;

namespace {

// Members are initialised in declaration order, so engine must stay first and object ahead of the
// two components that are added to it.
struct Entry {
  vk::engine::Engine engine;
  vk::engine::SceneObject* object = engine.GetScene().CreateObject("Builtin");
  BuiltinDataComponent* data = object->AddComponent<BuiltinDataComponent>();
  vk::fw::LocalizationComponent* localization = object->AddComponent<vk::fw::LocalizationComponent>();
};

TEST(BuiltinData, BuildAndVersionInfoParseByMemberName) {
  Entry e;
  // The "Unknown" key must be ignored, and CheckVersionUrl, which the text leaves out, must read
  // back as an empty string.
  e.data->m_BuildInfoTextAsset = R"({"GameVersion":"1.2.3","InternalGameVersion":45,"Unknown":1})";
  e.data->mAndroidBuildInfoTextAsset = R"({"ForceGameUpdate":true,"VersionListLength":900})";
  e.data->InitBuildInfo();
  ASSERT_TRUE(e.data->BuildInfo().has_value());
  EXPECT_EQ(e.data->BuildInfo()->GameVersion, "1.2.3");
  EXPECT_EQ(e.data->BuildInfo()->InternalGameVersion, 45);
  EXPECT_EQ(e.data->BuildInfo()->CheckVersionUrl, "");
  ASSERT_TRUE(e.data->VersionInfo().has_value());
  EXPECT_TRUE(e.data->VersionInfo()->ForceGameUpdate);
  EXPECT_EQ(e.data->VersionInfo()->VersionListLength, 900);
  EXPECT_EQ(e.data->VersionInfo()->InternalResourceVersion, 0);
}

TEST(BuiltinData, MissingOrBadTextsAreLoggedNotFatal) {
  struct Case {
    // An unset text and an empty one both count as missing and log Info; text that is present but
    // has the wrong shape or type logs a Warning. The last case pairs a good build text with a
    // broken Android one and still expects the build warning.
    std::optional<std::string> build, android;
    LogLevel level;
    const char* message;
  } cases[] = {
      {std::nullopt, std::nullopt, LogLevel::Info, "Build info can not be found or empty."},
      {"", std::nullopt, LogLevel::Info, "Build info can not be found or empty."},
      {"[1,2]", std::nullopt, LogLevel::Warning, "Parse build info failure."},
      {R"({"InternalGameVersion":"x"})", std::nullopt, LogLevel::Warning, "Parse build info failure."},
      {R"({"GameVersion":"1"})", "{broken", LogLevel::Warning, "Parse build info failure."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.build.value_or("(none)"));
    Entry e;
    e.data->m_BuildInfoTextAsset = c.build;
    e.data->mAndroidBuildInfoTextAsset = c.android;
    LogCapture log;
    e.data->InitBuildInfo();
    EXPECT_EQ(log.Count(c.level, c.message), 1);
  }
}

TEST(BuiltinData, DefaultDictionaryGoesToTheLocalisation) {
  Entry e;
  LogCapture log;
  // The three calls share one component and one log: unset text gives Info, a tab-separated key
  // and value load, and a line with no tab gives the Warning.
  e.data->InitDefaultDictionary();
  EXPECT_EQ(log.Count(LogLevel::Info, "Default dictionary can not be found or empty."), 1);
  e.data->m_DefaultDictionaryTextAsset = "Game.Title\t拼音跑\n";
  e.data->InitDefaultDictionary();
  EXPECT_EQ(e.localization->GetString("Game.Title"), "拼音跑");
  e.data->m_DefaultDictionaryTextAsset = "no tab on this line\n";
  e.data->InitDefaultDictionary();
  EXPECT_EQ(log.Count(LogLevel::Warning, "Parse default dictionary failure."), 1);
}

TEST(Constant, LayerIdsComeFromTheEngineTable) {
  EXPECT_EQ(Constant::Layer::DefaultLayerId(), 0);
  EXPECT_EQ(Constant::Layer::UILayerId(), vk::engine::LayerTable::NameToLayer("UI"));
  EXPECT_GE(Constant::Layer::PlayerLayerId(), 8);
  EXPECT_NE(Constant::Layer::PlayerLayerId(), Constant::Layer::AILayerId());
  EXPECT_EQ(Constant::Setting::GroupMuted("UISound"), "Setting.UISoundMuted");
  EXPECT_EQ(Constant::Setting::GroupVolume("Music"), Constant::Setting::MusicVolume);
}

}  // namespace
