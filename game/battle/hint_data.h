#pragma once
#include <string>

#include "engine/math.h"

namespace Vaskel {

enum class HintType { Combo = 0, Info = 1, AddGold = 2 };

// The user data of the floating hint form. A preload open only warms the form up, so
// the form hides itself when IsPreload is set.
struct HintData {
  HintType hintType = HintType::Combo;
  std::string comboNum;
  std::string hintStr;
  vk::engine::Vec3 position{};
  bool IsPreload = false;

  HintData() = default;
  HintData(HintType type, std::string combo, vk::engine::Vec3 pos, bool preload)
      : hintType(type), comboNum(combo), hintStr(std::move(combo)), position(pos), IsPreload(preload) {}
};

}  // namespace Vaskel
