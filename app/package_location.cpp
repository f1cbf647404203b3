#include "package_location.h"

#include <system_error>

namespace fs = std::filesystem;

std::vector<fs::path> PackageCandidates(const fs::path& executable) {
  const fs::path dir = executable.parent_path();
  return {
      dir.parent_path() / "package",
      (dir / PINYINRUN_INSTALLED_PACKAGE_FROM_EXE).lexically_normal(),
      fs::path(PINYINRUN_INSTALLED_PACKAGE_DIR),
  };
}

std::string FindPackageDirectory(const fs::path& executable) {
  std::error_code ec;
  for (const auto& candidate : PackageCandidates(executable))
    if (fs::is_directory(candidate / "Assets" / "GameMain", ec)) return candidate.string();
  return PINYINRUN_INSTALLED_PACKAGE_DIR;
}

fs::path RunningExecutable(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  return fs::absolute(argv0 ? argv0 : "pinyinrun", ec);
}
