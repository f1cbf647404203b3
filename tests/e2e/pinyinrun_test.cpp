#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/preference_store.h"
#include "harness/game_harness.h"

using Vaskel::test::TempDir;

namespace {

struct RunResult {
  int exitCode = -1;
  std::vector<std::string> lines;  // stdout
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs the built executable; stderr (the log) is dropped.
RunResult RunGame(const std::vector<std::string>& args) {
  std::string cmd = Quote(std::string(PINYINRUN_BINARY_DIR) + "/app/pinyinrun");
  for (const auto& a : args) cmd += " " + Quote(a);
  cmd += " 2>/dev/null";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::string out;
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    r.lines.push_back(out.substr(start, end - start));
    start = end + 1;
  }
  return r;
}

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
  EXPECT_TRUE(r.lines.empty());  // no --trace, nothing on stdout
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
    args.insert(args.end(), bad.begin(), bad.end());
    EXPECT_EQ(RunGame(args).exitCode, 2);
  }
  // Nothing was started, so nothing was written.
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(Executable, ADataDirectoryThatCannotBeMadeIsAnErrorNotACrash) {
  TempDir dir;
  std::string file = dir.Str() + "/plain-file";
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  auto r = RunGame({"--headless", "--frames", "2", "--data-dir", file + "/sub"});
  EXPECT_EQ(r.exitCode, 1);
}

}  // namespace
