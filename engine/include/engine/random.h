#pragma once
#include <cstdint>
#include <random>

namespace vk::engine {

// The one seedable generator of a run. Integer draws are [min, max); float draws are
// [0, 1] with both ends possible, as the game's tuning expects.
class Random {
 public:
  static void Seed(uint64_t seed) { Engine().seed(seed); }
  // max <= min answers min: an empty range never reaches the generator.
  static int Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Engine());
  }
  // Inclusive float range [min, max].
  static float Range(float min, float max) {
    if (max <= min) return min;
    return min + (max - min) * Value();
  }
  static float Value() {
    // 2^24 + 1 outcomes so that both 0 and 1 can be drawn.
    return static_cast<float>(std::uniform_int_distribution<uint32_t>(0, 1u << 24)(Engine())) /
           static_cast<float>(1u << 24);
  }
  static std::mt19937_64& Engine() {
    static std::mt19937_64 gen{0x5eed};
    return gen;
  }
};

}  // namespace vk::engine
