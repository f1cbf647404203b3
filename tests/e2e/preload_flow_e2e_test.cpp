#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/preference_store.h"
#include "harness/game_harness.h"

using Vaskel::test::TempDir;
namespace fs = std::filesystem;

namespace {

struct Run {
  // Stays -1 if the shell cannot be started, and is set to -1 when the command does not exit
  // normally.
  int exitCode = -1;
  std::string out;  // stdout
  std::string log;  // stderr
};

// Runs the built executable with stdout and stderr kept apart.
Run RunGame(const std::string& args, const fs::path& scratch) {
  const fs::path err = scratch / "stderr.txt";
  std::string cmd = std::string(PINYINRUN_BINARY_DIR) + "/app/pinyinrun " + args + " 2>'" + err.string() + "'";
  Run r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // pclose waits for the command to end, so the stderr file is complete when it is read below.
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err);
  r.log.assign(std::istreambuf_iterator<char>(in), {});
  return r;
}

TEST(PreloadFlow, AFreshRunReachesTheReplayProcedureAndStoresANewProfile) {
  TempDir scratch;
  fs::create_directories(scratch.Path() / "data");
  auto r = RunGame("--headless --trace --frames 300 --data-dir '" + (scratch.Path() / "data").string() + "'",
                   scratch.Path());
  ASSERT_EQ(r.exitCode, 0) << r.log;
  const std::string expected =
      "procedure: ProcedureLaunch\nprocedure: ProcedureSplash\nprocedure: ProcedureCheckVersion\n"
      "procedure: ProcedurePreload\npreload: 35 tables, 2 fonts, 308 entity assets, 2 forms\n"
      "procedure: ProcedureMain\nprocedure: ProcedureOnceAgain\n";
  EXPECT_EQ(r.out, expected);
  vk::engine::PreferenceStore store((scratch.Path() / "data" / "settings.json").string());
  auto report = store.Load();
  ASSERT_TRUE(report.ok && !report.damaged) << report.message;
  // The entry is JSON kept as text inside the settings file, so it is searched as a string.
  EXPECT_NE(store.GetString("UsetData", "").find("\"mName\":\"Player\""), std::string::npos);
}

TEST(PreloadFlow, ADamagedOrEmptyTableEndsTheRunOnTheDamageScreenWithAFailingExit) {
  struct Case {
    const char* asset;
    const char* bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"Assets/GameMain/GMResources/DataTables/Bytes/LevelInfo.bytes", "\x05\x01", "failed to parse: row 1"},
      {"Assets/GameMain/GMResources/DataTables/Bytes/LevelInfo1.bytes", "", "the table has no rows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asset);
    TempDir scratch;
    const fs::path package = scratch.Path() / "package";
    fs::copy(PINYINRUN_PACKAGE_DIR, package, fs::copy_options::recursive);
    // The tables' own checks, without the manifest that would stop the preload first.
    fs::remove(package / "PackageManifest.sha256");
    std::ofstream(package / c.asset, std::ios::binary | std::ios::trunc) << c.bytes;
    // No frame limit: the run must end by itself rather than wait on the loading screen.
    auto r = RunGame("--headless --trace --package '" + package.string() + "' --data-dir '" +
                         (scratch.Path() / "data").string() + "'",
                     scratch.Path());
    EXPECT_EQ(r.exitCode, 3) << r.log;
    EXPECT_NE(r.out.find("procedure: ProcedurePreload\n"), std::string::npos);
    EXPECT_EQ(r.out.find("procedure: ProcedureMain"), std::string::npos) << r.out;
    const std::string stop = std::string("The preload stops: the game's files are damaged: please reinstall (") + c.asset;
    EXPECT_NE(r.log.find(stop), std::string::npos) << r.log;
    EXPECT_NE(r.log.find(c.reason), std::string::npos);
    EXPECT_NE(r.log.find("pinyinrun: the game's files are damaged: please reinstall"), std::string::npos);
  }
}

// A flipped bit, or a table cut on a row boundary, still parses: only the manifest
// tells that the file is not the one the package was built with.
TEST(PreloadFlow, AFileThatDiffersFromTheManifestStopsThePreloadNamingIt) {
  const std::string asset = "Assets/GameMain/GMResources/DataTables/Bytes/LevelInfo.bytes";
  struct Case {
    const char* name;
    void (*damage)(const fs::path&);
  };
  const Case cases[] = {
      {"one flipped bit",
       [](const fs::path& file) {
         std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
         f.seekg(static_cast<std::streamoff>(fs::file_size(file) / 2));
         char byte = 0;
         f.read(&byte, 1);
         f.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2));
         f.put(static_cast<char>(byte ^ 0x04));
       }},
      {"cut to a tenth", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 10); }},
      {"missing", [](const fs::path& file) { fs::remove(file); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir scratch;
    const fs::path package = scratch.Path() / "package";
    fs::copy(PINYINRUN_PACKAGE_DIR, package, fs::copy_options::recursive);
    c.damage(package / asset);
    auto r = RunGame("--headless --trace --package '" + package.string() + "' --data-dir '" +
                         (scratch.Path() / "data").string() + "'",
                     scratch.Path());
    EXPECT_EQ(r.exitCode, 3) << r.log;
    EXPECT_EQ(r.out.find("procedure: ProcedureMain"), std::string::npos) << r.out;
    EXPECT_NE(r.log.find("pinyinrun: the game's files are damaged: please reinstall (" + asset + ": "),
              std::string::npos)
        << r.log;
    EXPECT_EQ(r.log.find("Can not load data table"), std::string::npos) << "nothing is read from a damaged package";
  }
}

}  // namespace
