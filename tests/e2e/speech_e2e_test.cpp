#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "harness/game_harness.h"
#include "harness/run_game.h"

using Vaskel::test::AnyLineHas;
using Vaskel::test::RunGame;
using Vaskel::test::TempDir;

namespace {

// espeak-ng keeps its voice for the whole process, so a missing voice is shown in a
// process of its own: the executable with its data pointed at an empty folder.
TEST(SpeechE2E, WithoutTheVoiceDataABattleRunsSilentWithOneLogLine) {
  TempDir dir, empty;
  std::filesystem::create_directories(empty.Path() / "espeak-ng-data");
  auto r = RunGame({"--headless", "--trace", "--battle", "1", "--frames", "900", "--data-dir", dir.Str()}, true,
                   "env ESPEAK_DATA_PATH=" + empty.Str());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(AnyLineHas(r, "state: Resume")) << "the battle goes on";
  const auto silent = std::count_if(r.lines.begin(), r.lines.end(), [](const std::string& l) {
    return l.find("SpeechService: the game stays silent") != std::string::npos;
  });
  EXPECT_EQ(silent, 1);
}

}  // namespace
