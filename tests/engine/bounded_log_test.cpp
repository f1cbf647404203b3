#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/bounded_file.h"
#include "engine/log.h"

using namespace vk::engine;
namespace fs = std::filesystem;

namespace {

class BoundedLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pinyinrun-log-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "game.log").string();
    Log::SetMinimumStderrLevel(LogLevel::Error);
  }
  void TearDown() override {
    Log::CloseFile();
    Log::SetFileLimit(kBoundedFileLimit);
    Log::SetMinimumStderrLevel(LogLevel::Info);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::string path_;
};

TEST_F(BoundedLogTest, AFullLogMovesAsideOnceAndTheDebugLevelStaysOutOfTheFile) {
  constexpr std::uintmax_t limit = 1000;
  Log::SetFileLimit(limit);
  ASSERT_TRUE(Log::SetFile(path_));
  const std::string line(90, 'x');  // about 100 bytes a line with its level
  for (int i = 0; i < 95; ++i) {
    Log::Info(line + std::to_string(i));
    Log::Debug("asset " + std::to_string(i));
  }
  Log::CloseFile();
  ASSERT_TRUE(fs::exists(path_ + ".1"));
  EXPECT_FALSE(fs::exists(path_ + ".2")) << "one old file only";
  EXPECT_GE(fs::file_size(path_ + ".1"), limit);
  EXPECT_LT(fs::file_size(path_ + ".1"), limit + 200);
  EXPECT_LT(fs::file_size(path_), limit);
  std::ifstream in(path_);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(all.find(line + "94"), std::string::npos) << "the newest lines are in the current file";
  EXPECT_EQ(all.find("asset"), std::string::npos);

  // A start that finds the log at its limit moves it aside before writing.
  std::ofstream(path_, std::ios::app) << std::string(limit, 'y');
  ASSERT_TRUE(Log::SetFile(path_));
  Log::Info("next start");
  Log::CloseFile();
  EXPECT_GE(fs::file_size(path_ + ".1"), limit);
  EXPECT_LT(fs::file_size(path_), 100u) << "the new start writes into a new file";
}

TEST_F(BoundedLogTest, RotateWhenFullLeavesSmallFilesAlone) {
  std::ofstream(path_) << "small";
  EXPECT_FALSE(RotateWhenFull(path_, 10));
  EXPECT_TRUE(RotateWhenFull(path_, 5));
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_FALSE(RotateWhenFull((dir_ / "missing").string(), 0));
}

}  // namespace
