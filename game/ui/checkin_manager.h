#pragma once
#include "util/singleton.h"

namespace Vaskel {

// The daily check-in's one question from the home screen. The calendar is not kept
// yet, so no check-in is ever due and the home screen opens nothing by itself.
class CheckinManager : public VKInstance<CheckinManager> {
 public:
  void InitData() override {}
  bool CouldCheckin() const { return false; }
};

}  // namespace Vaskel
