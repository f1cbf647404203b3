#include "startup/procedure_splash.h"

#include "framework/base.h"
#include "startup/game_entry.h"
#include "startup/procedure_check_version.h"
#include "startup/procedure_preload.h"

namespace Vaskel {

void ProcedureSplash::OnUpdate(ProcedureOwner& owner, double elapsedSeconds, double realElapsedSeconds) {
  ProcedureBase::OnUpdate(owner, elapsedSeconds, realElapsedSeconds);
  // Resources read straight from the project need no package initialisation.
  if (GameEntry::Base()->EditorResourceMode())
    ChangeState<ProcedurePreload>(owner);
  else
    ChangeState<ProcedureCheckVersion>(owner);
}

}  // namespace Vaskel
