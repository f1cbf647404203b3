/*
 * Returns early on an empty range, without drawing from the engine's generator.
 */
#include "util/math_utils.h"

#include "engine/random.h"

namespace Vaskel {

int MathUtils::GetRandNumber(int min, int max) {
  if (max <= min) return min;
  return vk::engine::Random::Range(min, max);
}

}  // namespace Vaskel
