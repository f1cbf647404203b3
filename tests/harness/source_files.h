#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace Vaskel::test {

// The whole file as bytes; a missing file fails the test that asked and reads as empty.
inline std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One of the authored package's text assets read into its reader (LevelTones,
// SpokenSentences, …), once per test program.
template <class Reader>
const Reader& AuthoredAsset() {
  static const Reader reader = [] {
    Reader r;
    std::string error;
    EXPECT_TRUE(r.LoadFromText(
        ReadFileText(std::filesystem::path(PINYINRUN_SOURCE_DIR) / "assets/package" / Reader::Asset), error))
        << error;
    return r;
  }();
  return reader;
}

}  // namespace Vaskel::test
