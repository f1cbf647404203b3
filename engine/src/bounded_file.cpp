#include "engine/bounded_file.h"

#include <filesystem>
#include <system_error>

namespace vk::engine {

bool RotateWhenFull(const std::string& path, std::uintmax_t limit) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size < limit) return false;
  std::filesystem::rename(path, path + ".1", ec);
  return !ec;
}

}  // namespace vk::engine
