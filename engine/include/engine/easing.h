#pragma once

namespace vk::engine {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,
  OutBounce,
  OutElastic,
};

// Maps progress t in [0, 1] (clamped) to eased progress. Every curve starts at exactly 0
// and ends at exactly 1; the back and elastic curves leave [0, 1] in between.
float Evaluate(Ease ease, float t);

// "OutBack", "InOutQuad", ...; false when the name is unknown.
bool ParseEase(const char* name, Ease& out);

}  // namespace vk::engine
