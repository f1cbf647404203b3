/*
 * Moves on at its first update, to the preload with editor resources or otherwise to the version
 * check.
 */
#pragma once
#include "startup/procedure_base.h"

namespace Vaskel {

class ProcedureSplash : public ProcedureBase {
 public:
  bool UseNativeDialog() const override { return true; }

 protected:
  void OnUpdate(ProcedureOwner& owner, double elapsedSeconds, double realElapsedSeconds) override;
};

}  // namespace Vaskel
