#include "ui/parents/word_list_files.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "learning/word_list_importer.h"

namespace Vaskel {

namespace {
bool IsWordListName(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".txt" || ext == ".csv";
}
}  // namespace

std::filesystem::path WordListFiles::Home() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::filesystem::path(home) : std::filesystem::path();
}

std::vector<std::filesystem::path> WordListFiles::Find(const std::filesystem::path& home, size_t most) {
  namespace fs = std::filesystem;
  std::vector<std::pair<fs::file_time_type, fs::path>> found;
  if (home.empty()) return {};
  std::set<fs::path> seen;
  for (const char* folder : {"Documents", "Downloads", "Desktop", "文档", "下载", "桌面", ""}) {
    std::error_code ec;
    const fs::path dir = *folder ? home / fs::path(folder) : home;
    if (!fs::is_directory(dir, ec)) continue;
    for (fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
      const fs::path& file = it->path();
      if (!IsWordListName(file) || !it->is_regular_file(ec)) continue;
      const auto size = it->file_size(ec);
      if (ec || size == 0 || size > WordListImporter::MaxBytes) continue;
      const fs::path canonical = fs::weakly_canonical(file, ec);
      if (!seen.insert(ec ? file : canonical).second) continue;
      found.emplace_back(it->last_write_time(ec), file);
    }
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  std::vector<fs::path> out;
  for (size_t i = 0; i < found.size() && i < most; ++i) out.push_back(found[i].second);
  return out;
}

}  // namespace Vaskel
