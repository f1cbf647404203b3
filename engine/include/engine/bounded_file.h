#pragma once
#include <cstdint>
#include <string>

namespace vk::engine {

// Files the game only appends to (the log, the analytics record) are kept bounded: once
// one reaches the limit it becomes "<path>.1", replacing the older copy, and a new file
// is started. At most twice the limit is ever kept.
inline constexpr std::uintmax_t kBoundedFileLimit = 1024 * 1024;

// Moves `path` to "<path>.1" when it holds `limit` bytes or more. True when it did.
bool RotateWhenFull(const std::string& path, std::uintmax_t limit = kBoundedFileLimit);

}  // namespace vk::engine
