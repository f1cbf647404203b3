#pragma once
#include "util/singleton.h"

namespace Vaskel {

// The guide's questions from the home screen and the HUD. No guide steps are kept
// yet, so no guide is shown.
class GuideService : public VKInstance<GuideService> {
 public:
  void InitData() override {}
  bool IsShowSkin() const { return false; }
  bool OpenGuide() const { return false; }
};

}  // namespace Vaskel
