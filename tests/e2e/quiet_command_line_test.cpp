#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "harness/game_harness.h"
#include "harness/run_game.h"

using Vaskel::test::AnyLineHas;
using Vaskel::test::RunGame;
using Vaskel::test::RunResult;
using Vaskel::test::TempDir;

namespace {

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool AnyLogLine(const RunResult& r) {
  for (const auto& line : r.lines)
    if (line.rfind("[info]", 0) == 0 || line.rfind("[debug]", 0) == 0) return true;
  return false;
}

// A parent importing a word list reads the answer and nothing else; the start-up's log
// lines go to the log file, and --verbose brings them back to the terminal.
TEST(QuietCommandLine, ImportingWordsPrintsOnlyTheAnswer) {
  TempDir dir;
  const std::string list = dir.Str() + "/水果.txt";
  WriteFile(list, "苹果,ping|guo\n香蕉,xiang|jiao\n");
  const std::string data = dir.Str() + "/data";

  auto quiet = RunGame({"--import-words", list, "--data-dir", data}, true);
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.lines, (std::vector<std::string>{"已加入词表“水果”，共2个词语"}));
  const std::string log = ReadFile(data + "/pinyinrun.log");
  EXPECT_NE(log.find("[info] Init sound settings complete."), std::string::npos) << log;

  WriteFile(list, "苹果,ping|guo\n梨,xx\n");
  auto refused = RunGame({"--import-words", list, "--data-dir", data}, true);
  EXPECT_EQ(refused.exitCode, 1);
  ASSERT_FALSE(refused.lines.empty());
  EXPECT_EQ(refused.lines[0], "词表没有加入：");
  EXPECT_TRUE(AnyLineHas(refused, "第2行"));
  EXPECT_FALSE(AnyLogLine(refused));

  auto verbose = RunGame({"--verbose", "--import-words", list, "--data-dir", data}, true);
  EXPECT_TRUE(AnyLineHas(verbose, "[info] Init sound settings complete."));
  EXPECT_TRUE(AnyLineHas(verbose, "[info] seed: "));
}

// The headless demo tells what the game did, in its own time, and ends with where the
// player's data went; the procedure trace and the log stay out of it.
TEST(QuietCommandLine, TheHeadlessDemoReadsAsADemo) {
  TempDir dir;
  auto demo = RunGame({"--headless", "--frames", "600", "--data-dir", dir.Str()}, true);
  EXPECT_EQ(demo.exitCode, 0);
  ASSERT_FALSE(demo.lines.empty());
  EXPECT_EQ(demo.lines.front(), "Pinyin Run, headless: 600 frames on the virtual clock (10.0 s of play)");
  EXPECT_TRUE(AnyLineHas(demo, "loaded 35 tables"));
  EXPECT_TRUE(AnyLineHas(demo, "the home screen is open"));
  EXPECT_EQ(demo.lines.back(), "done after 600 frames; the player's data is kept in " + dir.Str());
  EXPECT_FALSE(AnyLogLine(demo));
  EXPECT_FALSE(AnyLineHas(demo, "procedure:"));
  EXPECT_FALSE(AnyLineHas(demo, "seed:"));

  // A warning still reaches the terminal: here the data folder's log cannot be opened.
  TempDir locked;
  std::filesystem::create_directories(locked.Path() / "pinyinrun.log");
  auto warned = RunGame({"--headless", "--frames", "1", "--data-dir", locked.Str()}, true);
  EXPECT_TRUE(AnyLineHas(warned, "[warning] log file in '" + locked.Str() + "' can not be opened"));
}

// A path that is not a script of reasonable size stops the run before its first frame,
// instead of reading without end or playing nothing.
TEST(QuietCommandLine, AnInputThatIsNoScriptIsRefusedWithExitTwo) {
  TempDir dir;
  struct Case {
    std::string path;
    std::string error;
  };
  const Case cases[] = {
      {dir.Str(), "pinyinrun: " + dir.Str() + ": is a folder, not an input script"},
      {"/dev/zero", "pinyinrun: /dev/zero: is not a regular file (a device or a pipe), not an input script"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = RunGame({"--headless", "--trace", "--input", c.path, "--data-dir", dir.Str() + "/data"}, true);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.lines, (std::vector<std::string>{c.error}));
  }
}

}  // namespace
