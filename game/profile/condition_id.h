#pragma once

namespace Vaskel {

// Server-side switches a server command can fill.
enum class ConditionId : int {
  CID_1 = 1,
  CID_2 = 2,
  CID_3 = 3,
  CID_4 = 4,
  CID_5 = 5,
  CID_6 = 6,
};

}  // namespace Vaskel
