#pragma once

namespace Vaskel {

class MathUtils {
 public:
  // Uniform in [min, max) from the engine's one generator. max <= min answers min:
  // one-row tables and single candidates reach here with an empty range.
  static int GetRandNumber(int min, int max);
};

}  // namespace Vaskel
