#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/preference_store.h"
#include "engine/ui_canvas.h"
#include "engine/user_data.h"
#include "framework/base.h"
#include "framework/data_node.h"
#include "framework/event_pool.h"
#include "framework/localization.h"
#include "framework/procedure.h"
#include "framework/resource.h"
#include "framework/setting.h"
#include "framework/sound.h"
#include "framework/web_request.h"
#include "harness/game_harness.h"
#include "harness/log_capture.h"
#include "platform/platform_component.h"
#include "platform/statistics.h"
#include "profile/gm_dictionary_data.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "startup/gm_config_component.h"
#include "startup/procedure_check_version.h"
#include "audio/sound_extension.h"
#include "util/gm_time_utils.h"

using namespace Vaskel;
using Vaskel::test::GameHarness;
using Vaskel::test::HarnessOptions;
using Vaskel::test::LogCapture;
using Vaskel::test::TempDir;
using vk::engine::LogLevel;
using vk::engine::PreferenceStore;

namespace {

// The order of entry in a normal boot. It is compared with the whole history, so an extra or
// repeated procedure fails as well as a missing one.
const std::vector<std::string> kStartUp = {"ProcedureLaunch", "ProcedureSplash", "ProcedureCheckVersion",
                                           "ProcedurePreload"};

HarnessOptions InDir(const std::string& dir) {
  HarnessOptions o;
  o.dataDir = dir;
  return o;
}

// Takes the file name from the bootstrap's own constant, so that the tests and the game work on
// the same file.
std::string StorePath(const std::string& dir) { return dir + "/" + GameBootstrap::kSettingFileName; }

// The result of Load is not checked here. Callers notice an absent key through HasKey or through a
// default that differs from the value they expect.
PreferenceStore ReadStore(const std::string& dir) {
  PreferenceStore store(StorePath(dir));
  store.Load();
  return store;
}

TEST(StartUp, WalksToPreloadOneStepPerFrameAndFillsTheRegistry) {
  GameHarness game;
  ASSERT_TRUE(game.Ok()) << game.Game().Error();
  // The entry starts in frame 1 and the launch is entered in that frame; each later
  // procedure follows from its predecessor's update.
  game.Step(1);
  // Comparing the full history, not just the current name, shows that no second procedure was
  // entered within the first frame.
  EXPECT_EQ(game.ProcedureHistory(), std::vector<std::string>{"ProcedureLaunch"});
  game.Step(1);
  EXPECT_EQ(game.CurrentProcedureName(), "ProcedureSplash");
  ASSERT_TRUE(game.StepUntilProcedure("ProcedurePreload", 10));
  EXPECT_EQ(game.ProcedureHistory(), kStartUp);

  EXPECT_NE(GameEntry::Base(), nullptr);
  EXPECT_NE(GameEntry::Setting(), nullptr);
  EXPECT_NE(GameEntry::WebRequest(), nullptr);
  EXPECT_NE(GameEntry::Entity(), nullptr);
  EXPECT_NE(GameEntry::UI(), nullptr);
  EXPECT_NE(GameEntry::ObjectPool(), nullptr);
  EXPECT_NE(GameEntry::Event(), nullptr);
  EXPECT_NE(GameEntry::BuiltinData(), nullptr);
  ASSERT_NE(GameEntry::GmConfig(), nullptr);
  // Both registries must hand out the same object. Casting to the base type first makes the
  // comparison hold even where the base part sits at another address than the whole object.
  EXPECT_EQ(static_cast<GMConfigComponentBase*>(GameEntry::GmConfig()), GameEntryBase::GmConfig());
  ASSERT_NE(GameEntry::Platform(), nullptr);
  EXPECT_EQ(static_cast<PlatformComponentBase*>(GameEntry::Platform()), GameEntryBase::Platform());
  ASSERT_NE(GameEntry::UICamera(), nullptr);
  EXPECT_EQ(GameEntry::UICamera()->Owner().Path(), "Builtin/UI/UICamera");
  ASSERT_NE(GameEntry::MainCamera(), nullptr);
  EXPECT_EQ(GameEntry::MainCamera()->Owner().Tag(), "MainCamera");
  ASSERT_NE(GameEntry::CanvasScaler(), nullptr);
  // The canvas must sit on the same object as the scaler, not merely exist somewhere in the scene.
  EXPECT_EQ(GameEntry::UICanvas, GameEntry::CanvasScaler()->Owner().GetComponent<vk::engine::Canvas>());

  auto& clock = game.GetEngine().GetClock();
  EXPECT_EQ(clock.targetFrameRate, 60);
  EXPECT_FALSE(clock.multiTouchEnabled);
  // The comparison is with an optional, so a node without data fails as well as one that holds
  // false.
  EXPECT_EQ(GameEntry::DataNode()->GetData<bool>("play.needOffLine"), std::optional<bool>(true));
  EXPECT_EQ(GameEntry::DataNode()->GetData<bool>("IsAppLaunch"), std::optional<bool>(true));
  // With start position 0, rfind can match at index 0 alone, which makes this a prefix test. A
  // missing id gives the empty default and therefore npos.
  EXPECT_EQ(GMDictionaryData::Instance().GetValue("TD_UserID", "").rfind("User_", 0), 0u);
  // The players' package: no cheats, no network log.
  EXPECT_FALSE(GameEntry::GmConfig()->IsDebugCheat);
  EXPECT_FALSE(GameEntry::GmConfig()->ShowNetDataLog);
}

TEST(StartUp, SoundDefaultsAreAppliedAndStored) {
  GameHarness game;
  ASSERT_TRUE(game.StepUntilProcedure("ProcedurePreload", 10));
  for (const char* group : {"Music", "Sound", "UISound"}) {
    SCOPED_TRACE(group);
    auto* g = GameEntry::Sound()->GetSoundGroup(group);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->Mute());
    EXPECT_FLOAT_EQ(g->Volume(), 0.7f);
  }
  // Saved at once, not only at shut-down.
  auto store = ReadStore(game.DataDir());
  // The keys are built from the group name: "Music" gives Setting.MusicMuted and
  // Setting.MusicVolume.
  for (const char* group : {"Music", "Sound", "UISound"}) {
    SCOPED_TRACE(group);
    std::string muted = std::string("Setting.") + group + "Muted";
    std::string volume = std::string("Setting.") + group + "Volume";
    ASSERT_TRUE(store.HasKey(muted));
    ASSERT_TRUE(store.HasKey(volume));
    // The defaults passed to the store, true and 0, are not the expected values, so a failed read
    // cannot look like a pass.
    EXPECT_FALSE(store.GetBool(muted, true));
    EXPECT_FLOAT_EQ(store.GetFloat(volume, 0), 0.7f);
  }
}

TEST(StartUp, StoredSoundSettingsAreApplied) {
  TempDir dir;
  {
    // The file has to be complete before the harness is built, because the settings are applied
    // during the boot. No key is written for the mute state of "Sound", which must therefore come
    // up with its default.
    PreferenceStore store(StorePath(dir.Str()));
    store.SetBool("Setting.MusicMuted", true);
    store.SetFloat("Setting.MusicVolume", 0.25f);
    // A stored 0 is a real value and must not be taken for a missing one, which would bring up the
    // default of 0.7.
    store.SetFloat("Setting.UISoundVolume", 0.0f);
    ASSERT_TRUE(store.Save());
  }
  GameHarness game(InDir(dir.Str()));
  ASSERT_TRUE(game.StepUntilProcedure("ProcedurePreload", 10));
  EXPECT_TRUE(SoundExtension::IsMuted("Music"));
  EXPECT_FLOAT_EQ(SoundExtension::GetVolume("Music"), 0.25f);
  EXPECT_FALSE(SoundExtension::IsMuted("Sound"));
  EXPECT_FLOAT_EQ(SoundExtension::GetVolume("UISound"), 0.0f);
}

TEST(StartUp, LanguageIsValidatedAndChoosesTheVariant) {
  // In stored, nullopt means that no key is written before the boot; in storedAfter it means that
  // the key must still be absent. French is a real language name but not one the game accepts, so
  // it becomes English both for the run and in the file.
  struct Case {
    std::optional<std::string> stored;
    vk::fw::Language language;
    std::optional<std::string> storedAfter;
    std::string variant;
  } cases[] = {
      {std::nullopt, vk::fw::Language::English, std::nullopt, "en-us"},
      {"French", vk::fw::Language::English, "English", "en-us"},
      {"Korean", vk::fw::Language::Korean, "Korean", "ko-kr"},
      {"ChineseSimplified", vk::fw::Language::ChineseSimplified, "ChineseSimplified", "zh-cn"},
      {"ChineseTraditional", vk::fw::Language::ChineseTraditional, "ChineseTraditional", "zh-tw"},
      // Not a language name at all: English for this run, the text left as it was.
      {"Klingon!", vk::fw::Language::English, "Klingon!", "en-us"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(none)"));
    // Each case gets its own directory, so a language saved by one case cannot reach the next.
    TempDir dir;
    if (c.stored) {
      PreferenceStore store(StorePath(dir.Str()));
      store.SetString("Setting.Language", *c.stored);
      ASSERT_TRUE(store.Save());
    }
    GameHarness game(InDir(dir.Str()));
    game.Step(1);  // the launch procedure has entered
    EXPECT_EQ(GameEntry::Localization()->GetLanguage(), c.language);
    EXPECT_EQ(GameEntry::Resource()->CurrentVariant(), c.variant);
    // Read the file, not the memory: the correction is saved at once.
    auto store = ReadStore(dir.Str());
    if (c.storedAfter)
      EXPECT_EQ(store.GetString("Setting.Language", "(missing)"), *c.storedAfter);
    else
      EXPECT_FALSE(store.HasKey("Setting.Language"));
  }
}

TEST(StartUp, EditorResourceModeSkipsTheVersionCheck) {
  TempDir dir;
  {
    PreferenceStore store(StorePath(dir.Str()));
    store.SetString("Setting.Language", "French");
    ASSERT_TRUE(store.Save());
  }
  HarnessOptions options = InDir(dir.Str());
  // The launch procedure is entered in the first frame, so the mode and the language have to be
  // set by this hook, before that frame runs.
  options.beforeFirstFrame = [](vk::engine::Engine&) {
    auto* base = vk::fw::FrameworkRegistry::Get<vk::fw::BaseComponent>();
    base->SetEditorResourceMode(true);
    base->SetEditorLanguage(vk::fw::Language::ChineseSimplified);
  };
  GameHarness game(options);
  ASSERT_TRUE(game.StepUntilProcedure("ProcedurePreload", 10));
  EXPECT_EQ(game.ProcedureHistory(),
            (std::vector<std::string>{"ProcedureLaunch", "ProcedureSplash", "ProcedurePreload"}));
  // The procedure that was left out is the one that starts the resource initialisation, so nothing
  // has been initialised even though preload is reached.
  EXPECT_FALSE(GameEntry::Resource()->ResourcesInitialized());
  // With an editor language the stored one is not validated, and no variant is chosen.
  EXPECT_EQ(ReadStore(dir.Str()).GetString("Setting.Language", ""), "French");
  EXPECT_EQ(GameEntry::Resource()->CurrentVariant(), "");
}

// Holds the game in the version check: the tests deliver answers with FireNow in
// the frame the check was entered, before its own update can move on.
struct VersionCheck {
  GameHarness game;
  ProcedureCheckVersion* check = nullptr;
  // ASSERT macros return from the enclosing function and cannot be used in a constructor. A
  // failure here therefore does not stop the test.
  VersionCheck() {
    EXPECT_TRUE(game.StepUntilProcedure("ProcedureCheckVersion", 10));
    check = GameEntry::Procedure()->GetProcedure<ProcedureCheckVersion>();
  }
  void Answer(const std::string& body, vk::engine::UserData who) {
    vk::fw::WebRequestSuccessEventArgs e;
    e.uri = "http://127.0.0.1/version";
    // Copies the body byte for byte, so a test can also send bytes that are not valid UTF-8.
    e.bytes.assign(body.begin(), body.end());
    e.userData = std::move(who);
    // The handlers have run when FireNow returns, so a test can check the log right after the call
    // without stepping the game.
    GameEntry::Event()->FireNow(nullptr, e);
  }
  void Fail(vk::engine::UserData who) {
    vk::fw::WebRequestFailureEventArgs e;
    e.uri = "http://127.0.0.1/version";
    e.errorMessage = "connection refused";
    e.userData = std::move(who);
    GameEntry::Event()->FireNow(nullptr, e);
  }
};

TEST(VersionCheck, AnswersAreHandledOnlyForTheProcedureItself) {
  // Declared before the game, so that the messages of the boot are captured too; the count of
  // completed initialisations below needs them.
  LogCapture log;
  VersionCheck v;
  ASSERT_NE(v.check, nullptr);
  // The initialisation is already under way before an answer arrives, so moving on does not depend
  // on one.
  EXPECT_TRUE(v.check->ResourceInitStarted());
  // The address of this local serves as the identity of some other requester. Events that carry it
  // must be ignored, whether they report success or failure.
  int stranger = 0;
  v.Answer(R"({"LatestGameVersion":"9.9"})", vk::engine::Identity(&stranger));
  v.Fail(vk::engine::Identity(&stranger));
  EXPECT_EQ(log.Count(LogLevel::Info, "Latest game version"), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Check version failure."), 0);

  // Three ways to be unusable: text that is not JSON, valid JSON that is not an object, and bytes
  // that are not UTF-8. Each must end in the same logged error and must not throw out of the
  // handler.
  v.Answer("not json", vk::engine::Identity(v.check));
  v.Answer("null", vk::engine::Identity(v.check));
  v.Answer("\xff\xfe", vk::engine::Identity(v.check));
  EXPECT_EQ(log.Count(LogLevel::Error, "Parse VersionInfo failure."), 3);

  v.Answer(R"({"ForceGameUpdate":true,"LatestGameVersion":"2.0"})", vk::engine::Identity(v.check));
  EXPECT_EQ(log.Count(LogLevel::Info, "Latest game version is '2.0', local game version is '0.1.0'."), 1);
  // Neither a normal answer nor a failure starts a second initialisation.
  v.Answer(R"({"LatestGameVersion":"0.1.0"})", vk::engine::Identity(v.check));
  v.Fail(vk::engine::Identity(v.check));
  EXPECT_EQ(log.Count(LogLevel::Warning, "Check version failure."), 1);
  ASSERT_TRUE(v.game.StepUntilProcedure("ProcedurePreload", 10));
  v.game.Step(5);
  // Counted after further frames, so that a second initialisation would have had time to show up.
  EXPECT_EQ(log.Count(LogLevel::Info, "Init resources complete."), 1);
  // Leaving unsubscribed both handlers: answers now reach nobody.
  EXPECT_EQ(GameEntry::Event()->Pool().Count(vk::fw::WebRequestSuccessEventArgs::EventId), 0);
  EXPECT_EQ(GameEntry::Event()->Pool().Count(vk::fw::WebRequestFailureEventArgs::EventId), 0);
}

// A forced update is not a dead end: the walk goes on to preload although the answer asks for an
// update.
TEST(VersionCheck, ForcedUpdateStillMovesOnWhenTheFirstInitialisationEnds) {
  VersionCheck v;
  v.Answer(R"({"ForceGameUpdate":true})", vk::engine::Identity(v.check));
  EXPECT_TRUE(v.game.StepUntilProcedure("ProcedurePreload", 10));
}

TEST(EntryHandlers, PauseStoresTheBackgroundTime) {
  GameHarness game;
  ASSERT_TRUE(game.StepUntilProcedure("ProcedurePreload", 10));
  GMTimeUtils::CheckNowTime();
  game.GetEngine().NotifyPause(true);
  EXPECT_TRUE(GameEntry::Setting()->HasSetting("play.offlineTime"));
  // Without a network time the key is still written, with an empty value. The default "x" tells
  // that apart from a missing key.
  EXPECT_EQ(GameEntry::Setting()->GetString("play.offlineTime", "x"), "");
  // 2021-03-06 20:30:00 UTC is 2021-03-07 04:30 in Beijing.
  GMTimeUtils::SetNetTime(1615062600);
  game.GetEngine().NotifyPause(true);
  // The first 16 characters reach as far as the minute, so the seconds are left out of the
  // comparison.
  EXPECT_EQ(GameEntry::Setting()->GetString("play.offlineTime", "").substr(0, 16), "2021-03-07 04:30");
  game.GetEngine().NotifyPause(false);
  GMTimeUtils::CheckNowTime();
}

TEST(EntryHandlers, QuitWithoutAProfileLeavesTheStoredOneAlone) {
  TempDir dir;
  const std::string stored = R"({"currentLevel":7,"mLastOfflineTime":"2020-01-01 00:00:00"})";
  {
    PreferenceStore store(StorePath(dir.Str()));
    // The key must be spelled exactly like this: it is the one under which the game writes the
    // profile when it quits.
    store.SetString("UsetData", stored);
    ASSERT_TRUE(store.Save());
  }
  {
    GameHarness game(InDir(dir.Str()));
    game.Step(2);  // quit during start-up: no profile has been loaded
    // This is the condition under test: with a profile in memory, quitting would write it over the
    // stored one.
    ASSERT_FALSE(PlayerService::Instance().HasUserData());
    EXPECT_TRUE(game.Shutdown());
  }
  // The whole text is compared, so a profile written anew with other fields or another order would
  // fail too.
  EXPECT_EQ(ReadStore(dir.Str()).GetString("UsetData", ""), stored);
}

TEST(EntryHandlers, QuitWritesALoadedProfileBeforeTheFinalFlush) {
  TempDir dir;
  {
    GameHarness game(InDir(dir.Str()));
    ASSERT_TRUE(game.StepUntilProcedure("ProcedurePreload", 10));
    auto profile = std::make_unique<GMUserData>();
    // A marker that must not survive: quitting has to replace it before the profile is written.
    profile->mLastOfflineTime = "stale";
    // Ownership passes to the service here, so the local pointer must not be used afterwards.
    PlayerService::Instance().SetUserData(std::move(profile));
    GMTimeUtils::CheckNowTime();
    EXPECT_TRUE(game.Shutdown());
  }
  auto text = ReadStore(dir.Str()).GetString("UsetData", "");
  // With exceptions turned off, bad text gives a discarded value instead of a throw. The check for
  // an object then fails and prints the text.
  auto json = nlohmann::json::parse(text, nullptr, false);
  ASSERT_TRUE(json.is_object()) << text;
  // No network time was obtained, so the last offline time is empty.
  EXPECT_EQ(json.value("mLastOfflineTime", "missing"), "");
}

TEST(EntryHandlers, ShutDownTearsDownSingleInstancesForAFreshRun) {
  {
    GameHarness game;
    ASSERT_TRUE(game.StepUntilProcedure("ProcedurePreload", 10));
    PlayerService::Instance().SetUserData(std::make_unique<GMUserData>());
    EXPECT_TRUE(StatisticsService::HasInstance());
  }
  // The block ended without an explicit Shutdown call, so destroying the harness must be enough to
  // tear everything down.
  EXPECT_FALSE(StatisticsService::HasInstance());
  EXPECT_FALSE(PlayerService::HasInstance());
  EXPECT_EQ(GameEntry::Setting(), nullptr);
  EXPECT_EQ(GameEntry::GmConfig(), nullptr);
  // A second game in the same process must get its own statistics service and must not see the
  // profile that was set in the first.
  GameHarness again;
  ASSERT_TRUE(again.StepUntilProcedure("ProcedurePreload", 10));
  EXPECT_TRUE(StatisticsService::HasInstance());
  EXPECT_FALSE(PlayerService::Instance().HasUserData());
}

TEST(StartUp, DebugCheatIsOnlyOnWhenAsked) {
  HarnessOptions options;
  options.debugCheat = true;
  GameHarness game(options);
  game.Step(1);
  EXPECT_TRUE(GameEntry::GmConfig()->IsDebugCheat);
  // The two switches are independent: asking for cheats does not turn on the network log.
  EXPECT_FALSE(GameEntry::GmConfig()->ShowNetDataLog);
}

TEST(StartUp, AMissingConfigurationFallsBackToAPlayersBuild) {
  TempDir package;
  LogCapture log;
  HarnessOptions options;
  // The temporary directory is empty, so the configuration file cannot be found there. The boot
  // must report that and go on with both switches off.
  options.packageDir = package.Str();
  GameHarness game(options);
  game.Step(1);
  EXPECT_FALSE(GameEntry::GmConfig()->IsDebugCheat);
  EXPECT_FALSE(GameEntry::GmConfig()->ShowNetDataLog);
  EXPECT_GE(log.Count(LogLevel::Error, "GameBootstrap: configuration file"), 1);
}

}  // namespace
