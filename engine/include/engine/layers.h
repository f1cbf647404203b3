#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vk::engine {

// The 32 object layers by name. Index 0..7 hold the built-in names; the game's own
// layers are defined from 8 upward before anything asks for them, so camera culling
// masks built from names at start-up are already right.
class LayerTable {
 public:
  static constexpr int kCount = 32;
  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Empty text for an unnamed or out-of-range index.
  static std::string LayerToName(int index);
  // False (and nothing changes) for an index outside 0..31, an empty name, or a name
  // another index already carries.
  static bool DefineLayer(int index, std::string_view name);
  // Bit mask of the named layers; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  // Back to the built-in and game names (for tests that redefine layers).
  static void ResetToDefaults();
};

constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

}  // namespace vk::engine
