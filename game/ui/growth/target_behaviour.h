#pragma once

namespace Vaskel {

// The three places of the growth scene the child walks between.
enum class TargetBehaviour { Sleep = 1, PlayToy = 2, Study = 3 };

inline const char* TargetBehaviourName(TargetBehaviour t) {
  switch (t) {
    case TargetBehaviour::Sleep: return "Sleep";
    case TargetBehaviour::PlayToy: return "PlayToy";
    case TargetBehaviour::Study: return "Study";
  }
  return "?";
}

}  // namespace Vaskel
