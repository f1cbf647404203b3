#include "ui/parents/word_list_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "harness/game_harness.h"
#include "learning/word_list_importer.h"

namespace Vaskel {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text, int ageSeconds) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
  fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
}

// What the corner offers: word list files of the usual folders, newest first; not
// pictures, not empty or oversized files, not what lies deeper down.
TEST(WordListFiles, FindsTheUsualFoldersWordListsNewestFirst) {
  test::TempDir dir;
  const fs::path home = dir.Path();
  Write(home / "Downloads" / "二年级.CSV", "苹果,ping|guo\n", 10);
  Write(home / "Documents" / "一年级.txt", "小花\n", 100);
  Write(home / "桌面" / "古诗.txt", "太阳\n", 50);
  Write(home / "家里.txt", "月亮\n", 400);
  Write(home / "Documents" / "photo.png", "png", 1);
  Write(home / "Documents" / "empty.txt", "", 1);
  Write(home / "Documents" / "deeper" / "hidden.txt", "苹果\n", 1);
  Write(home / "Desktop" / "huge.csv", std::string(WordListImporter::MaxBytes + 1, 'a'), 1);

  const auto found = WordListFiles::Find(home, 10);
  std::vector<std::string> names;
  for (const auto& f : found) names.push_back(f.filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"二年级.CSV", "古诗.txt", "一年级.txt", "家里.txt"}));
  EXPECT_EQ(WordListFiles::Find(home).size(), WordListFiles::MostShown);
  EXPECT_TRUE(WordListFiles::Find(home / "nowhere").empty());
  EXPECT_TRUE(WordListFiles::Find({}).empty());
}

}  // namespace
}  // namespace Vaskel
