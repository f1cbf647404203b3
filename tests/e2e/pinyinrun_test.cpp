#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/preference_store.h"
#include "harness/game_harness.h"
#include "harness/run_game.h"

using Vaskel::test::AnyLineHas;
using Vaskel::test::RunGame;
using Vaskel::test::TempDir;

namespace {

TEST(Executable, HeadlessRunWalksTheStartUpAndStoresTheSoundSettings) {
  TempDir dir;
  auto r = RunGame({"--headless", "--trace", "--frames", "10", "--data-dir", dir.Str()});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"procedure: ProcedureLaunch", "procedure: ProcedureSplash",
                                               "procedure: ProcedureCheckVersion", "procedure: ProcedurePreload",
                                               "preload: 35 tables, 2 fonts, 308 entity assets, 2 forms",
                                               "procedure: ProcedureMain", "procedure: ProcedureOnceAgain"}));
  vk::engine::PreferenceStore store(dir.Str() + "/settings.json");
  auto report = store.Load();
  ASSERT_TRUE(report.ok && !report.damaged) << report.message;
  for (const char* group : {"Music", "Sound", "UISound"}) {
    SCOPED_TRACE(group);
    EXPECT_TRUE(store.HasKey(std::string("Setting.") + group + "Muted"));
    // The fallback is the opposite of the expected value, so a missing key fails instead of
    // passing by default; the volume below uses 0 against 0.7 for the same reason.
    EXPECT_FALSE(store.GetBool(std::string("Setting.") + group + "Muted", true));
    EXPECT_FLOAT_EQ(store.GetFloat(std::string("Setting.") + group + "Volume", 0), 0.7f);
  }
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "pinyinrun.log"));
}

TEST(Executable, AnUnsupportedStoredLanguageIsCorrected) {
  TempDir dir;
  {
    vk::engine::PreferenceStore store(dir.Str() + "/settings.json");
    store.SetString("Setting.Language", "French");
    ASSERT_TRUE(store.Save());
  }
  auto r = RunGame({"--headless", "--frames", "3", "--data-dir", dir.Str()});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(AnyLineHas(r, "procedure:"));  // no --trace, no trace
  vk::engine::PreferenceStore store(dir.Str() + "/settings.json");
  store.Load();
  EXPECT_EQ(store.GetString("Setting.Language", ""), "English");
}

TEST(Executable, BadFlagsPrintTheUsageAndExitWithTwo) {
  TempDir dir;
  for (std::vector<std::string> bad : {std::vector<std::string>{"--window"}, {"--frames"}, {"--frames", "ten"},
                                       {"--frames", "-1"}, {"--data-dir"}}) {
    SCOPED_TRACE(bad[0]);
    std::vector<std::string> args = {"--headless", "--data-dir", dir.Str()};
    // The bad flag goes last, so a bare --frames or --data-dir really ends the command line
    // without a value.
    args.insert(args.end(), bad.begin(), bad.end());
    EXPECT_EQ(RunGame(args).exitCode, 2);
  }
  // Nothing was started, so nothing was written.
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(Executable, HelpPrintsTheUsageAndNoFramesOnANewFolderIsACleanRun) {
  TempDir dir;
  auto help = RunGame({"--help", "--data-dir", dir.Str()});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(AnyLineHas(help, "usage: pinyinrun"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

  auto none = RunGame({"--headless", "--frames", "0", "--data-dir", dir.Str() + "/new"}, true);
  EXPECT_EQ(none.exitCode, 0) << ::testing::PrintToString(none.lines);
  EXPECT_FALSE(AnyLineHas(none, "could not be written"));
}

TEST(Executable, ADataDirectoryThatCannotBeMadeIsAnErrorNotACrash) {
  TempDir dir;
  // A plain file stands where a parent directory is needed, so creating sub beneath it fails
  // whatever the user's permissions.
  std::string file = dir.Str() + "/plain-file";
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  auto r = RunGame({"--headless", "--frames", "2", "--data-dir", file + "/sub"});
  EXPECT_EQ(r.exitCode, 1);
}

}  // namespace
