#pragma once
#include <cstdint>

namespace Vaskel {

// The child's school stage in the growth mode; stored as its integer.
enum class GrowStage : int32_t {
  Kindergarten = 1,
  PrimarySchool = 2,
  MiddleSchool = 3,
  HighSchool = 4,
  University = 5,
};

}  // namespace Vaskel
