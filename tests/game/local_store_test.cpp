/*
 * Checks the local store of the player: text values under keys, saved together as one JSON text in
 * the settings, along with the records, the analytics user id, the folder paths and the dictionary
 * serialisation around it. A ProfileEnv plays one run of the game. Where two of them share a
 * TempDir, the second is the next start and finds what the first left in that folder. Tests call
 * Step before reading the dictionary back from Disk, so that a pending save is written first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/resource.h"
#include "profile/data_manager.h"
#include "profile/file_utils.h"
#include "profile/game_player_data.h"
#include "profile/gm_dictionary_data.h"
#include "profile/serializable_dictionary.h"
#include "platform/statistics_service.h"
#include "profile_env.h"

using namespace Vaskel;
using Vaskel::test::AnyLineContains;
using Vaskel::test::LogCapture;
using Vaskel::test::ProfileEnv;
using vk::engine::LogLevel;

namespace {

nlohmann::json StoredDictionary(const ProfileEnv& env) {
  // With exceptions turned off, unreadable text gives a discarded value instead of a throw.
  return nlohmann::json::parse(env.Disk().GetString("GMDictionaryData", ""), nullptr, false);
}

std::string StoredValue(const ProfileEnv& env, const std::string& key) {
  const nlohmann::json stored = StoredDictionary(env);
  // On a const value operator[] does not add a missing key, so the stored text must already hold
  // "mList".
  for (const auto& e : stored["mList"])
    if (e["mKey"] == key) return e["mValue"];
  // A marker of its own tells an absent key from one stored with an empty value.
  return "<missing>";
}

TEST(GMDictionaryDataTest, AFreshInstallSavesAnEmptyList) {
  ProfileEnv env;
  // Asking for the instance is enough to create the dictionary; nothing is set, and the next step
  // still saves it.
  GMDictionaryData::Instance();
  env.Step();
  EXPECT_EQ(env.Disk().GetString("GMDictionaryData", ""), R"({"mList":[]})");
}

TEST(GMDictionaryDataTest, TypedGettersStoreTheirDefaultsAndReadThemBackOnTheNextStart) {
  // Declared outside the block so that the folder outlives the first run.
  test::TempDir dir;
  {
    ProfileEnv env(dir.Str());
    auto& d = GMDictionaryData::Instance();
    EXPECT_EQ(d.GetInt("VibrateSwitch", 1), 1);
    EXPECT_TRUE(d.GetBool("Switch", true));
    EXPECT_FLOAT_EQ(d.GetFloat("Volume", 0.1f), 0.1f);
    // Too large for 32 bits, so a detour through int would show here and in the stored text.
    EXPECT_EQ(d.GetLong("ShowInterstitial", 1615062600123), 1615062600123);
    env.Step();
    EXPECT_EQ(StoredValue(env, "VibrateSwitch"), "1");
    EXPECT_EQ(StoredValue(env, "Switch"), "1");
    // The float is written in its short form; widened to double first, it would read
    // 0.10000000149.
    EXPECT_EQ(StoredValue(env, "Volume"), "0.1");
    EXPECT_EQ(StoredValue(env, "ShowInterstitial"), "1615062600123");
  }
  ProfileEnv again(dir.Str());
  auto& d = GMDictionaryData::Instance();
  // Stored values win over different defaults.
  EXPECT_EQ(d.GetInt("VibrateSwitch", 0), 1);
  EXPECT_TRUE(d.GetBool("Switch", false));
  EXPECT_EQ(d.GetLong("ShowInterstitial", 0), 1615062600123);
}

TEST(GMDictionaryDataTest, SettersConvertAndAddAsDocumented) {
  ProfileEnv env;
  auto& d = GMDictionaryData::Instance();
  d.SetValue("n", "3");
  // The third argument chooses between adding and replacing: 3 + 5 gives 8 here, while false below
  // leaves plain 5.
  d.SetValue("n", 5, true);
  EXPECT_EQ(d.GetValue("n", ""), "8");
  d.SetValue("n", 5, false);
  EXPECT_EQ(d.GetValue("n", ""), "5");
  d.SetValue("fresh", 4, true);  // a missing key adds to 0
  EXPECT_EQ(d.GetValue("fresh", ""), "4");

  struct Case {
    const char* text;
    bool expected;
  };
  for (auto [text, expected] : {Case{"2", true}, Case{"1", true}, Case{"0", false}, Case{"-1", false}}) {
    SCOPED_TRACE(text);
    d.SetValue("b", text);
    // The default passed is the opposite of the expected answer, so falling back to it would fail
    // the check.
    EXPECT_EQ(d.GetBool("b", !expected), expected);
  }
  d.SetValue("flag", true);
  EXPECT_EQ(d.GetValue("flag", ""), "1");
  // Beyond the 32-bit range; the explicit type selects the 64-bit setter.
  d.SetValue("long", int64_t{-9000000000});
  EXPECT_EQ(d.GetValue("long", ""), "-9000000000");
  d.SetValue("float", 2.5f);
  EXPECT_EQ(d.GetValue("float", ""), "2.5");
  d.SetList("list", {"a", "b", "c"});
  // A list is kept as one text joined with commas, like any other value.
  EXPECT_EQ(d.GetValue("list", ""), "a,b,c");
  env.Step();
  EXPECT_EQ(StoredValue(env, "list"), "a,b,c");
  EXPECT_EQ(StoredValue(env, "n"), "5");

  d.CleanAllData();
  env.Step();
  EXPECT_EQ(env.Disk().GetString("GMDictionaryData", ""), R"({"mList":[]})");
}

TEST(GMDictionaryDataTest, TextThatIsNotTheAskedNumberAnswersTheDefaultAndStaysStored) {
  ProfileEnv env;
  LogCapture log;
  auto& d = GMDictionaryData::Instance();
  // Leading digits are not enough: the whole text has to be a number, so this does not read as 12.
  d.SetValue("n", "12a");
  EXPECT_EQ(d.GetInt("n", 7), 7);
  EXPECT_EQ(d.GetLong("n", 8), 8);
  EXPECT_FLOAT_EQ(d.GetFloat("n", 0.5f), 0.5f);
  d.SetValue("big", "3000000000");
  EXPECT_EQ(d.GetInt("big", 1), 1);  // beyond 32 bits
  // 3000000000 is above the int limit of 2147483647 but fits a long, so the same text fails one
  // getter and passes the other.
  EXPECT_EQ(d.GetLong("big", 1), 3000000000);
  // Unlike a missing key, an unreadable value is not overwritten with the default.
  EXPECT_EQ(d.GetValue("n", ""), "12a");
  EXPECT_TRUE(AnyLineContains(log, LogLevel::Error, "\"n\" holds \"12a\""));
}

TEST(GMDictionaryDataTest, RepeatedKeysInTheStoredListKeepTheLaterValue) {
  test::TempDir dir;
  {
    ProfileEnv env(dir.Str());
    // Written straight into the settings, because the dictionary replaces an equal key and would
    // not produce such a list itself.
    env.setting->SetString("GMDictionaryData",
                           R"({"mList":[{"mKey":"a","mValue":"1"},{"mKey":"b","mValue":"2"},{"mKey":"a","mValue":"3"}]})");
  }
  ProfileEnv env(dir.Str());
  auto& d = GMDictionaryData::Instance();
  EXPECT_EQ(d.GetValue("a", ""), "3");
  // Three stored entries become two: the later "a" takes over from the first one.
  ASSERT_EQ(d.List().size(), 2u);
  d.AddData(GMDictionary("b", "9"), true);  // replaces rather than adding a second "b"
  EXPECT_EQ(d.List().size(), 2u);
  EXPECT_EQ(d.GetDictionary("b")->Value(), "9");
}

TEST(GMDictionaryDataTest, ADamagedStoredDictionaryIsKeptAside) {
  test::TempDir dir;
  // Cut off in the middle of a value, so it cannot be parsed as JSON.
  const std::string damaged = R"({"mList":[{"mKey":"TD_UserID","mValue":"User_1)";
  {
    ProfileEnv env(dir.Str());
    env.setting->SetString("GMDictionaryData", damaged);
  }
  ProfileEnv env(dir.Str());
  // Has to exist before the first Instance call, which reads the damaged text and logs the error.
  LogCapture log;
  EXPECT_EQ(GMDictionaryData::Instance().List().size(), 0u);
  env.Step();
  auto disk = env.Disk();
  // The old text moves to a key of its own, so saving the new empty list under the usual key does
  // not destroy it.
  EXPECT_EQ(disk.GetString("GMDictionaryData.damaged", ""), damaged);
  EXPECT_EQ(disk.GetString("GMDictionaryData", ""), R"({"mList":[]})");
  EXPECT_TRUE(AnyLineContains(log, LogLevel::Error, "GMDictionaryData.damaged"));
}

TEST(StatisticsLoginTest, StoresOneAnalyticsUserIdAndKeepsIt) {
  test::TempDir dir;
  std::string first;
  {
    ProfileEnv env(dir.Str());
    env.clock.SetUtc(DateTime::FromCivil(2021, 3, 6, 20, 30, 0, 123));
    // Takes over the time set on the clock, so that the id and the check below use the same
    // milliseconds.
    GMTimeUtils::CheckNowTime();
    StatisticsService::Instance().Login();
    first = GMDictionaryData::Instance().GetValue("TD_UserID", "");
    // "User_" + the milliseconds + a five-digit draw.
    const std::string millis = std::to_string(GMTimeUtils::CurrentTimeMillis());
    // "User_" has 5 characters, the milliseconds 13 and the draw 5, which makes 23.
    ASSERT_EQ(first.size(), 5 + millis.size() + 5) << first;
    EXPECT_EQ(first.substr(0, 5 + millis.size()), "User_" + millis);
    int draw = std::stoi(first.substr(5 + millis.size()));
    EXPECT_GE(draw, 10000);
    EXPECT_LT(draw, 99999);
    env.Step();
  }
  ProfileEnv env(dir.Str());
  // A login on the next start has to find the stored id instead of drawing a new one.
  StatisticsService::Instance().Login();
  EXPECT_EQ(GMDictionaryData::Instance().GetValue("TD_UserID", ""), first);
}

// name() is the key the record is stored under, and Fields lists the members that go into its
// JSON.
struct TestProgress : Data<TestProgress> {
  int stars = 0;
  std::string name() const override { return "TestProgress"; }
  static constexpr auto Fields = std::tuple{vk::engine::Field("stars", &TestProgress::stars)};
};

TEST(DataManagerTest, SelfSavingRecordsLiveInTheSettingStoreAndThePauseHookWritesThem) {
  test::TempDir dir;
  {
    ProfileEnv env(dir.Str());
    env.engine.GetScene().CreateObject("Player")->AddComponent<GamePlayerData>();
    auto& progress = TestProgress::Instance();
    // The first Instance call also registers the record with the DataManager, which is how the
    // pause reaches it.
    ASSERT_EQ(DataManager::Instance().datas.size(), 1u);
    progress.stars = 3;  // not saved by itself
    env.engine.NotifyPause(true);
    // The pause writes the records and also flushes the settings, so nothing is left pending.
    EXPECT_FALSE(env.setting->Dirty());
    EXPECT_EQ(env.Disk().GetString("TestProgress", ""), R"({"stars":3})");
    // Drops the instance and its registration, so the next Instance call has to load the record
    // again.
    TestProgress::Reset();
    EXPECT_TRUE(DataManager::Instance().datas.empty());
    EXPECT_EQ(TestProgress::Instance().stars, 3);  // read again from the store
  }
  ProfileEnv env(dir.Str());
  EXPECT_EQ(TestProgress::Instance().stars, 3);
}

TEST(FileUtilsTest, PathsAreJoinedWithSingleSeparatorsAndTheFoldersMade) {
  struct Case {
    const char* root;
    const char* path;
    const char* joined;
  };
  // A missing separator is added and a doubled one dropped; an empty path gives the root with a
  // single slash at the end.
  for (auto c : {Case{"/a/b", "c", "/a/b/c/"}, Case{"/a/b/", "/c/", "/a/b/c/"}, Case{"/a", "", "/a/"},
                 Case{"/a", "c/d", "/a/c/d/"}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileUtils::JoinPath(c.root, c.path), c.joined);
  }

  ProfileEnv env;
  auto* resources = env.engine.GetScene().CreateObject("Resources")->AddComponent<vk::fw::ResourceComponent>();
  resources->SetReadWritePath(env.DataDir() + "/rw");
  // GetReadWritePath takes its root from the registered component, so this comes before the call.
  GameEntryBase::SetResource(resources);
  std::string shots = FileUtils::GetReadWritePath("Screenshots");
  EXPECT_EQ(shots, env.DataDir() + "/rw/Screenshots/");
  EXPECT_TRUE(std::filesystem::is_directory(shots));

  // The custom root is a setting that starts with the phone's storage folder.
  EXPECT_FALSE(env.setting->HasSetting(FileUtils::CustomRootKey));
  // Called for its side effect: the first use stores the default root in the settings.
  FileUtils::GetCustomPath("x");
  EXPECT_EQ(env.setting->GetString(FileUtils::CustomRootKey, ""), "/storage/emulated/0");
  // Points the root into the test's own folder, where the directory can be made.
  env.setting->SetString(FileUtils::CustomRootKey, env.DataDir() + "/custom");
  std::string downloads = FileUtils::GetCustomPath("Download");
  EXPECT_EQ(downloads, env.DataDir() + "/custom/Download/");
  EXPECT_TRUE(std::filesystem::is_directory(downloads));
}

TEST(SerializableDictionaryTest, TwoListFormRoundTripsAndALaterEqualKeyWins) {
  GMSerializableDictionary<int, std::string> d;
  d.dictionary = {{2, "b"}, {1, "a"}};
  // Copies the map into the two lists that the JSON is made from, so it must run before
  // ToJsonText. The keys come out sorted, and the value at the same index belongs to each.
  d.OnBeforeSerialize();
  EXPECT_EQ(vk::engine::ToJsonText(d), R"({"mKeys":[1,2],"mValues":["a","b"]})");

  SerializableDictionary<std::string, int> s;
  std::string error;
  ASSERT_TRUE(vk::engine::FromJsonText(R"({"_keys":["x","y","x"],"_values":[1,2,3]})", s, error)) << error;
  // Rebuilds the map from the lists in order: "x" first gets 1 and then 3, so 3 stays.
  s.OnAfterDeserialize();
  EXPECT_EQ(s.dictionary, (std::map<std::string, int>{{"x", 3}, {"y", 2}}));
}

}  // namespace
