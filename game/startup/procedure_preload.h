#pragma once
#include "startup/procedure_base.h"

namespace Vaskel {

// Loads the tables, fonts, entity assets, forms and the profile before the home screen.
class ProcedurePreload : public ProcedureBase {
 public:
  bool UseNativeDialog() const override { return true; }
};

}  // namespace Vaskel
