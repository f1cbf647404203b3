#pragma once

namespace Vaskel {

// What the old score screen is opened with.
struct CountingData {
  int Score = 0;
  int Rank = 0;
  float Speed = 0;
  float Accuracy = 0;
};

}  // namespace Vaskel
