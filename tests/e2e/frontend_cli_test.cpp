/*
 * Launches the game through RunGame and judges it by its exit code, its output lines and the
 * picture it leaves behind. Each test works in its own TempDir, passed as --data-dir, so the runs
 * share no stored state. Three of the tests first write a small input script there, whose commands
 * are led by a number, and pass it with --input. The windowed test needs a display and skips
 * itself without one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "harness/game_harness.h"
#include "harness/run_game.h"

using Vaskel::test::AnyLineHas;
using Vaskel::test::RunGame;
using Vaskel::test::TempDir;

namespace {

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

bool IsPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  // A file shorter than eight bytes sets the fail bit in read, so a missing, empty or cut-off file
  // gives false before the signature is compared.
  return in && std::string(sig, 8) == "\x89PNG\r\n\x1a\n";
}

TEST(FrontEnds, WithoutADisplayTheGameSaysSoAndRunsHeadless) {
  TempDir dir;
  auto r = RunGame({"--trace", "--frames", "10", "--data-dir", dir.Str()}, false, "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_FALSE(r.lines.empty());
  EXPECT_NE(r.lines[0].find("no display"), std::string::npos) << r.lines[0];
  EXPECT_NE(r.lines[0].find("running headless"), std::string::npos);
  EXPECT_TRUE(AnyLineHas(r, "procedure: ProcedurePreload"));
}

TEST(FrontEnds, MalformedInputScriptStopsBeforeTheFirstFrame) {
  TempDir dir;
  std::string script = dir.Str() + "/play.txt";
  WriteFile(script, "# start\n5 tap Builtin/UI\n7 dance\n");
  auto r = RunGame({"--headless", "--trace", "--input", script, "--data-dir", dir.Str()}, true);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(AnyLineHas(r, script + ":3: unknown command \"dance\"")) << (r.lines.empty() ? "" : r.lines[0]);
  EXPECT_FALSE(AnyLineHas(r, "procedure:"));
}

TEST(FrontEnds, HeadlessScreenshotNeedsADisplay) {
  TempDir dir;
  std::string script = dir.Str() + "/shot.txt";
  WriteFile(script, "3 screenshot " + dir.Str() + "/a.png\n");
  auto r = RunGame({"--headless", "--input", script, "--frames", "20", "--data-dir", dir.Str()}, true);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(AnyLineHas(r, script + ":1: a screenshot needs a display"));
}

TEST(FrontEnds, ScriptQuitEndsTheRunCleanly) {
  TempDir dir;
  std::string script = dir.Str() + "/quit.txt";
  WriteFile(script, "1 quit\n");
  // The limit of 1000 frames ends the run even if the script's quit does nothing; the absent
  // splash trace is what shows that quit worked.
  auto r = RunGame({"--headless", "--trace", "--input", script, "--frames", "1000", "--data-dir", dir.Str()});
  EXPECT_EQ(r.exitCode, 0);
  // Quit before the second frame: the launch procedure never hands over.
  EXPECT_TRUE(AnyLineHas(r, "procedure: ProcedureLaunch"));
  EXPECT_FALSE(AnyLineHas(r, "procedure: ProcedureSplash"));
}

TEST(FrontEnds, WindowRunWritesTheLastFrameAsPng) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test script runs it under Xvfb)";
  TempDir dir;
  std::string png = dir.Str() + "/out.png";
  // Leaks are not checked in the windowed run: the software OpenGL driver is unloaded
  // with the window, and what it keeps can no longer be named.
  auto r = RunGame({"--frames", "120", "--screenshot", png, "--data-dir", dir.Str()}, false,
                   "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(IsPng(png));
}

}  // namespace
