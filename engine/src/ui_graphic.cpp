#include "engine/ui_graphic.h"

#include <algorithm>
#include <cmath>

namespace vk::engine {

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0 : std::clamp(amount, 0.0f, 1.0f); }

}  // namespace vk::engine
