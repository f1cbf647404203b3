/*
 * Checks SettingComponent against a real file in a temporary directory made for each test. Values
 * set on the component stay in memory and reach the disk when a frame ends, on an explicit Save,
 * on quit or pause, or when the engine is destroyed. Reread loads the same file into a separate
 * PreferenceStore, so it shows what is stored and not what the component remembers. LogCapture
 * counts messages, which is how the tests tell one reported failure from a flood of them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/preference_store.h"
#include "engine/scene_object.h"
#include "framework/setting.h"

using namespace vk;
using namespace vk::fw;
namespace fs = std::filesystem;

namespace {

// Sixty frames make a second, so 120 ticks stand for two seconds and 600 for ten.
constexpr double kStep = 1.0 / 60;

// Collects what is logged between its construction and destruction, so the place where a test
// declares it decides which messages count. The sink holds `this`: the object must stay where it
// was built, and the destructor has to remove the sink before `lines` goes away.
struct LogCapture {
  std::vector<std::pair<engine::LogLevel, std::string>> lines;
  int id;
  LogCapture() {
    id = engine::Log::AddSink([this](engine::LogLevel l, std::string_view m) { lines.emplace_back(l, m); });
  }
  ~LogCapture() { engine::Log::RemoveSink(id); }
  int Count(engine::LogLevel level) const {
    int n = 0;
    for (auto& [l, m] : lines) n += l == level;
    return n;
  }
};

struct SettingTest : ::testing::Test {
  fs::path dir;
  std::string file;
  void SetUp() override {
    // Process id plus test name keeps parallel runs and neighbouring tests out of each other's
    // files.
    dir = fs::temp_directory_path() / ("setting_test_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so an aborted earlier run may have left a directory of this name,
    // whose settings would leak into the test.
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = (dir / "settings.json").string();
  }
  void TearDown() override {
    // Owner rights are added back first, since the contents of a directory cannot be deleted
    // without write access to it.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  // What a later run of the game would read from the device.
  engine::PreferenceStore Reread() {
    // A fresh store shares no memory with the component under test. The result of Load is ignored
    // because tests also call this before a file has been written, and then expect to find no
    // keys.
    engine::PreferenceStore s(file);
    s.Load();
    return s;
  }
};

TEST_F(SettingTest, ChangesAreOnDiskAtTheEndOfTheFrame) {
  engine::Engine engine;
  auto* setting = engine.GetScene().CreateObject("Entry")->AddComponent<SettingComponent>();
  ASSERT_TRUE(setting->Open(file));
  setting->SetBool("Setting.MusicMuted", true);
  setting->SetFloat("Setting.MusicVolume", 0.25f);
  setting->SetInt("GameWinTimes", 4);
  setting->SetString("Setting.Language", "Korean");
  EXPECT_FALSE(Reread().HasKey("GameWinTimes"));  // held in memory within the frame
  engine.Tick(kStep);
  EXPECT_FALSE(setting->Dirty());
  auto stored = Reread();
  EXPECT_TRUE(stored.GetBool("Setting.MusicMuted", false));
  EXPECT_FLOAT_EQ(stored.GetFloat("Setting.MusicVolume", 0), 0.25f);
  EXPECT_EQ(stored.GetInt("GameWinTimes", 0), 4);
  EXPECT_EQ(stored.GetString("Setting.Language", ""), "Korean");

  setting->RemoveSetting("GameWinTimes");
  // A removal is a change like any other: it reaches the file at the end of the frame, and the
  // other keys stay.
  engine.Tick(kStep);
  EXPECT_FALSE(Reread().HasKey("GameWinTimes"));
  EXPECT_TRUE(Reread().HasKey("Setting.Language"));
  setting->RemoveAllSettings();
  engine.Tick(kStep);
  EXPECT_TRUE(Reread().Keys().empty());
}

TEST_F(SettingTest, DefaultsAndObjects) {
  engine::Engine engine;
  auto* setting = engine.GetScene().CreateObject("Entry")->AddComponent<SettingComponent>();
  ASSERT_TRUE(setting->Open(file));
  EXPECT_FALSE(setting->HasSetting("Setting.SoundMuted"));
  EXPECT_FLOAT_EQ(setting->GetFloat("Setting.SoundVolume", 0.7f), 0.7f);
  EXPECT_EQ(setting->GetString("play.offlineTime", "none"), "none");
  EXPECT_EQ(setting->GetObjectText("UsetData"), "");
  // A missing object reads as empty text in one form and as nullopt in the other.
  EXPECT_EQ(setting->GetObject("UsetData"), std::nullopt);

  // The text form keeps member order, which stored profiles depend on.
  ASSERT_TRUE(setting->SetObjectText("UsetData", R"({"mGold":5,"mDiamond":1,"mName":"a"})"));
  EXPECT_EQ(setting->GetObjectText("UsetData"), R"({"mGold":5,"mDiamond":1,"mName":"a"})");
  auto obj = setting->GetObject("UsetData");
  ASSERT_TRUE(obj.has_value());
  // An object sorted by key would begin with "mDiamond"; "mGold" comes first only if the order of
  // the text is kept.
  EXPECT_EQ(obj->begin().key(), "mGold");
  EXPECT_EQ((*obj)["mName"], "a");

  nlohmann::ordered_json dict;
  dict["mList"] = nlohmann::ordered_json::array();
  setting->SetObject("GMDictionaryData", dict);
  EXPECT_EQ(setting->GetObjectText("GMDictionaryData"), R"({"mList":[]})");

  LogCapture log;
  // Text that does not parse is refused before anything is stored, so the key stays absent and one
  // error is logged.
  EXPECT_FALSE(setting->SetObjectText("HeroAndTrackData", "{not json"));
  EXPECT_FALSE(setting->HasSetting("HeroAndTrackData"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(SettingTest, QuitAndDestroyMakeTheStoreDurable) {
  {
    // The inner scope is part of the test: its closing brace destroys the engine, and that has to
    // write the value set after NotifyQuit.
    engine::Engine engine;
    auto* setting = engine.GetScene().CreateObject("Entry")->AddComponent<SettingComponent>();
    ASSERT_TRUE(setting->Open(file));
    setting->SetObjectText("UsetData", R"({"mGold":9})");
    engine.NotifyQuit();
    EXPECT_FALSE(setting->Dirty());
    EXPECT_EQ(Reread().GetString("UsetData", ""), R"({"mGold":9})");
    setting->SetInt("GameModeLevel1", 7);
    // No frame ends: the engine goes down with the change pending.
  }
  EXPECT_EQ(Reread().GetInt("GameModeLevel1", 0), 7);

  // A second run sees what the first left.
  engine::Engine engine;
  auto* setting = engine.GetScene().CreateObject("Entry")->AddComponent<SettingComponent>();
  ASSERT_TRUE(setting->Open(file));
  EXPECT_EQ(setting->GetInt("GameModeLevel1", 0), 7);
  setting->SetBool("Guide1", true);
  // No Tick follows the change, so the pause alone must bring it to disk.
  engine.NotifyPause(true);
  EXPECT_TRUE(Reread().GetBool("Guide1", false));
}

TEST_F(SettingTest, DamagedFileIsReportedOnceAndRecoveredEntriesKept) {
  {
    std::ofstream out(file);
    // The text breaks off after "broken":, so the document as a whole does not parse, but the two
    // entries before the break are complete.
    out << R"({"GameWinTimes": {"int": 3}, "Setting.Language": {"string": "English"}, "broken": )";
  }
  engine::Engine engine;
  auto* setting = engine.GetScene().CreateObject("Entry")->AddComponent<SettingComponent>();
  LogCapture log;
  // Damage does not make Open fail. The report and the warning tell of it, and the warning has to
  // name the path where the damaged copy was put.
  EXPECT_TRUE(setting->Open(file));
  EXPECT_TRUE(setting->OpenReport().damaged);
  ASSERT_FALSE(setting->OpenReport().damagedCopyPath.empty());
  EXPECT_TRUE(fs::exists(setting->OpenReport().damagedCopyPath));
  ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1);
  for (auto& [l, m] : log.lines)
    if (l == engine::LogLevel::Warning) {
      EXPECT_NE(m.find(setting->OpenReport().damagedCopyPath), std::string::npos);
    }
  EXPECT_EQ(setting->GetInt("GameWinTimes", 0), 3);
  engine.Tick(kStep);  // the recovered entries are written back
  EXPECT_EQ(Reread().GetString("Setting.Language", ""), "English");
}

// A directory standing where the file goes makes the final rename fail, for root too.
TEST_F(SettingTest, FailedWriteStaysUnsavedAndIsRetriedUntilItWorks) {
  engine::Engine engine;
  auto* setting = engine.GetScene().CreateObject("Entry")->AddComponent<SettingComponent>();
  ASSERT_TRUE(setting->Open(file));
  setting->SetInt("GameWinTimes", 1);
  // Made after Open, which therefore succeeds; from here on the path is a directory with something
  // in it, and saving cannot replace it with a file.
  fs::create_directories(fs::path(file) / "blocker");
  {
    LogCapture log;
    EXPECT_FALSE(setting->Save());
    engine.Tick(kStep);
    EXPECT_TRUE(setting->Dirty());
    // A failed write costs nothing in memory: the value can still be read and stays marked as
    // unsaved.
    EXPECT_EQ(setting->GetInt("GameWinTimes", 0), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);  // the explicit save and the end of the frame
    // While it keeps failing the retries thin out instead of filling the log.
    for (int i = 0; i < 600; ++i) engine.Tick(kStep);
    EXPECT_TRUE(setting->Dirty());
    // One error per frame would give about 600 over these ten seconds. The bounds include the two
    // errors counted above, so they allow 3 to 10 further attempts.
    EXPECT_LE(log.Count(engine::LogLevel::Error), 12);
    EXPECT_GE(log.Count(engine::LogLevel::Error), 5);
  }
  // With the directory gone the next retry can succeed. The loop below runs for at most 360
  // frames, six seconds, which is one more than the longest wait, and stops as soon as the change
  // is saved.
  fs::remove_all(file);
  // The longest wait between retries is five seconds.
  for (int i = 0; i < 6 * 60 && setting->Dirty(); ++i) engine.Tick(kStep);
  EXPECT_FALSE(setting->Dirty());
  EXPECT_EQ(Reread().GetInt("GameWinTimes", 0), 1);
}

TEST_F(SettingTest, UnreadableFileIsNeverWrittenOver) {
  fs::create_directories(file);  // exists, but not as a file the store can read
  engine::Engine engine;
  auto* setting = engine.GetScene().CreateObject("Entry")->AddComponent<SettingComponent>();
  LogCapture log;
  EXPECT_FALSE(setting->Open(file));
  setting->SetInt("GameWinTimes", 2);
  EXPECT_FALSE(setting->Save());
  // After a failed Open the frames make no attempts that log: two seconds of ticking leave the
  // error count at 3 and the directory in place.
  for (int i = 0; i < 120; ++i) engine.Tick(kStep);
  EXPECT_TRUE(setting->Dirty());
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);  // store, open and the one explicit save
}

TEST_F(SettingTest, WithoutAFileValuesStayInMemoryAndSaveFails) {
  engine::Engine engine;
  auto* setting = engine.GetScene().CreateObject("Entry")->AddComponent<SettingComponent>();
  setting->SetInt("GameWinTimes", 2);
  EXPECT_EQ(setting->GetInt("GameWinTimes", 0), 2);
  LogCapture log;
  EXPECT_FALSE(setting->Save());
  // The end of a frame adds no error when no file was opened; the one counted below comes from the
  // explicit Save.
  engine.Tick(kStep);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
