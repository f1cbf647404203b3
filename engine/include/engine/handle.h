#pragma once
#include <cstdint>

namespace vk::engine {

// A value that names a slot and the generation it was issued for. A freed slot
// bumps its generation, so a stale handle is caught rather than dereferenced.
// The default handle (0, 0) is null.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(Handle a, Handle b) = default;
};

}  // namespace vk::engine
