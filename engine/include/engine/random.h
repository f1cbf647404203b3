#pragma once
#include <cstdint>
#include <random>

namespace vk::engine {

// The one seedable generator of a run. Integer draws are [min, max); float draws are
// [0, 1] with both ends possible, as the game's tuning expects.
//
// The generator is the standard's fully specified mt19937_64, but the standard leaves
// how a distribution maps its numbers to a range to each library: the draws are made
// here (Lemire's nearly divisionless method, the mapping GCC's library uses), so a seed
// replays the same run in every build, the browser's included.
class Random {
 public:
  static void Seed(uint64_t seed) { Engine().seed(seed); }
  // max <= min answers min: an empty range never reaches the generator.
  static int Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(Below(span)));
  }
  // Inclusive float range [min, max].
  static float Range(float min, float max) {
    if (max <= min) return min;
    return min + (max - min) * Value();
  }
  static float Value() {
    // 2^24 + 1 outcomes so that both 0 and 1 can be drawn.
    return static_cast<float>(Below((uint64_t{1} << 24) + 1)) / static_cast<float>(1u << 24);
  }
  static std::mt19937_64& Engine() {
    static std::mt19937_64 gen{0x5eed};
    return gen;
  }
  // Uniform in [0, span), span > 0: the high half of a 128-bit product, with the few
  // products that would favour some results drawn again.
  static uint64_t Below(uint64_t span) {
    __extension__ typedef unsigned __int128 Wide;
    Wide product = static_cast<Wide>(Engine()()) * span;
    auto low = static_cast<uint64_t>(product);
    if (low < span) {
      const uint64_t threshold = (0 - span) % span;
      while (low < threshold) {
        product = static_cast<Wide>(Engine()()) * span;
        low = static_cast<uint64_t>(product);
      }
    }
    return static_cast<uint64_t>(product >> 64);
  }
};

}  // namespace vk::engine
