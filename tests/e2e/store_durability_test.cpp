#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/preference_store.h"
#include "harness/game_harness.h"
#include "profile/player_service.h"
#include "startup/game_bootstrap.h"
#include "startup/game_entry.h"
#include "ui/ui_extension.h"

using Vaskel::test::TempDir;

namespace {

int RunGameQuietly(const std::string& dataDir, int frames) {
  std::string cmd = std::string("'") + PINYINRUN_BINARY_DIR + "/app/pinyinrun' --headless --frames " +
                    std::to_string(frames) + " --data-dir '" + dataDir + "' >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  // A status that is not a normal exit becomes -1, which cannot pass for the 0 the tests expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string DictionaryText(const std::string& dir) {
  vk::engine::PreferenceStore store(dir + "/settings.json");
  store.Load();
  return store.GetString("GMDictionaryData", "");
}

TEST(StoreDurability, ATruncatedStoreIsKeptAsideAndTheGameRunsOn) {
  TempDir dir;
  const std::string store = dir.Str() + "/settings.json";
  ASSERT_EQ(RunGameQuietly(dir.Str(), 5), 0);
  std::string whole;
  {
    std::ifstream in(store, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(whole.size(), 20u);
  // The size check above guarantees that the half still holds some bytes, so an empty file is not
  // what gets tested.
  const std::string truncated = whole.substr(0, whole.size() / 2);
  {
    std::ofstream out(store, std::ios::binary | std::ios::trunc);
    out << truncated;
  }
  EXPECT_EQ(RunGameQuietly(dir.Str(), 5), 0);
  // The damaged file is kept byte for byte beside the new store.
  bool kept = false;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    // The name of the kept copy is left open: another file in the directory with exactly these
    // bytes will do.
    if (entry.path().filename() == "settings.json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    kept = kept || text == truncated;
  }
  EXPECT_TRUE(kept);
  // The game went on and wrote a readable store again.
  vk::engine::PreferenceStore reread(store);
  EXPECT_FALSE(reread.Load().damaged);
  EXPECT_NE(DictionaryText(dir.Str()).find("TD_UserID"), std::string::npos);
}

TEST(StoreDurability, WhatAFinishedRunStoredIsReadUnchangedByTheNext) {
  TempDir dir;
  ASSERT_EQ(RunGameQuietly(dir.Str(), 5), 0);
  const std::string first = DictionaryText(dir.Str());
  ASSERT_NE(first.find("TD_UserID"), std::string::npos);
  ASSERT_EQ(RunGameQuietly(dir.Str(), 5), 0);
  EXPECT_EQ(DictionaryText(dir.Str()), first);
}

TEST(StoreDurability, StartsLeaveNoTemporaryFilesAndTheLogStaysBounded) {
  TempDir dir;
  ASSERT_EQ(RunGameQuietly(dir.Str(), 300), 0);
  const auto log = dir.Path() / "pinyinrun.log";
  const auto oneStart = std::filesystem::file_size(log);
  // A start writes a page, not a line per asset: 500 starts fit in the two files kept.
  EXPECT_LT(oneStart, 4096u);

  // Saves cut off by a kill left their temporary files; a log near its bound.
  for (const char* stale : {"settings.json.tmp-Ab12Cd", "settings.json.tmp-x9Y8z7"})
    std::ofstream(dir.Path() / stale) << "{\"UsetData\": {\"str";
  std::filesystem::resize_file(log, 1024 * 1024 - 2 * oneStart);
  for (int start = 0; start < 6; ++start) ASSERT_EQ(RunGameQuietly(dir.Str(), 300), 0);

  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // The day's check-in a new player's home opens is counted in the analytics file.
  EXPECT_EQ(names, (std::vector<std::string>{"analytics.jsonl", "pinyinrun.log", "pinyinrun.log.1", "settings.json"}))
      << "no temporary file and one old log";
  EXPECT_LT(std::filesystem::file_size(log), 8 * oneStart);
  EXPECT_LT(std::filesystem::file_size(dir.Path() / "pinyinrun.log.1"), 1024 * 1024 + 2 * oneStart);
}

TEST(StoreDurability, WhenTheDataFolderGoesAwayTheNoticeShowsOnceAndTheWritesGoOnTrying) {
  Vaskel::test::GameHarness game;
  ASSERT_TRUE(game.Ok());
  ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain", 1200));
  game.Step(300);  // the start-up's own notices have closed
  auto* ui = Vaskel::GameEntry::UI();
  ASSERT_FALSE(Vaskel::UIExtension::HasUIForm(*ui, Vaskel::UIFormId::MsgDialog));

  std::filesystem::remove_all(game.DataDir());
  Vaskel::PlayerService::Instance().ChangeGameMusic();
  game.Step(3);
  EXPECT_TRUE(game.Game().SaveNoticeShown());
  EXPECT_TRUE(Vaskel::UIExtension::HasUIForm(*ui, Vaskel::UIFormId::MsgDialog));
  game.Step(120);
  EXPECT_FALSE(Vaskel::UIExtension::HasUIForm(*ui, Vaskel::UIFormId::MsgDialog)) << "a small notice closes itself";

  Vaskel::PlayerService::Instance().ChangeGameSound();
  for (int i = 0; i < 60; ++i) {
    game.Step();
    ASSERT_FALSE(Vaskel::UIExtension::HasUIForm(*ui, Vaskel::UIFormId::MsgDialog)) << "once a run";
  }

  // The folder comes back: the next retry writes everything set meanwhile.
  std::filesystem::create_directories(game.DataDir());
  game.Step(6 * 60);
  vk::engine::PreferenceStore store(game.DataDir() + "/settings.json");
  ASSERT_FALSE(store.Load().damaged);
  auto profile = nlohmann::json::parse(store.GetString("UsetData", "{}"));
  EXPECT_FALSE(profile.value("mGameMusic", true));
  EXPECT_FALSE(profile.value("mGameSoundEffect", true));
}

}  // namespace
