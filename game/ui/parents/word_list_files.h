#pragma once
#include <filesystem>
#include <vector>

namespace Vaskel {

// The word list files a parent is likely to have on this computer: the .txt and .csv
// files in the home folder and its usual folders for documents, downloads and the
// desktop (by their English and Chinese names), newest first, none larger than the
// importer takes. The folders are read, not searched below, so a large home folder
// costs little.
class WordListFiles {
 public:
  static constexpr size_t MostShown = 3;
  static std::vector<std::filesystem::path> Find(const std::filesystem::path& home, size_t most = MostShown);
  // The home folder ($HOME); empty when there is none.
  static std::filesystem::path Home();
};

}  // namespace Vaskel
