#pragma once
#include "startup/procedure_base.h"

namespace Vaskel {

// The entrance: applies the stored settings and logs the player in to analytics.
class ProcedureLaunch : public ProcedureBase {
 public:
  bool UseNativeDialog() const override { return true; }

 protected:
  void OnEnter(ProcedureOwner& owner) override;
  void OnUpdate(ProcedureOwner& owner, double elapsedSeconds, double realElapsedSeconds) override;

 private:
  void InitLanguageSettings();
  void InitCurrentVariant();
  void InitQualitySettings();
  void InitSoundSettings();
};

}  // namespace Vaskel
