#pragma once
#include "framework/procedure.h"

namespace Vaskel {

using ProcedureOwner = vk::fw::ProcedureFsm;

// Base of every procedure of the game.
class ProcedureBase : public vk::fw::ProcedureBase {
 public:
  virtual bool UseNativeDialog() const = 0;
};

}  // namespace Vaskel
