#include "ui/parents/play_time_counter.h"

#include <algorithm>

#include "engine/engine.h"
#include "framework/procedure.h"
#include "profile/parent_service.h"
#include "startup/game_entry.h"
#include "startup/procedure_battle.h"
#include "startup/procedure_main.h"
#include "startup/procedure_once_again.h"
#include "ui/ui_extension.h"

namespace Vaskel {

namespace {
bool InProcedure(bool battleOnly) {
  auto* procedures = GameEntry::Procedure();
  if (!procedures) return false;
  auto* current = procedures->CurrentProcedure();
  if (!current) return false;
  if (current == procedures->GetProcedure<ProcedureBattle>()) return true;
  if (battleOnly) return false;
  return current == procedures->GetProcedure<ProcedureMain>() ||
         current == procedures->GetProcedure<ProcedureOnceAgain>();
}

bool FormOpen(UIFormId id) {
  auto* ui = GameEntry::UI();
  return ui && (UIExtension::HasUIForm(*ui, id) || UIExtension::IsLoadingUIForm(*ui, id));
}
}  // namespace

bool RestIsDue() { return ParentService::Instance().LimitReached(); }

bool PlayTimeCounter::Counting() const {
  if (paused_ || !InProcedure(false)) return false;
  return !FormOpen(UIFormId::RestForm) && !FormOpen(UIFormId::ParentGateForm) &&
         !FormOpen(UIFormId::ParentCornerForm);
}

void PlayTimeCounter::OnEnable() {
  // A still screen lets the front end sleep; the count still needs a frame before a gap
  // grows too long to count, and the limit must be seen without waiting for a tap.
  wakeId_ = GetEngine().AddWakeSource([this] {
    if (!Counting() || last_ < 0) return vk::engine::Engine::kNever;
    return std::max(nextCheck_, last_ + ParentService::MaxCountedGap * 0.8);
  });
}

void PlayTimeCounter::OnDisable() {
  GetEngine().RemoveWakeSource(wakeId_);
  wakeId_ = 0;
}

void PlayTimeCounter::Update() {
  auto* engine = vk::engine::Engine::Current();
  if (!engine) return;
  const double now = engine->GetClock().realtimeSinceStartup;
  const double gap = last_ < 0 ? 0 : now - last_;
  last_ = now;
  if (Counting() && gap > 0) pending_ += std::min(gap, ParentService::MaxCountedGap);
  if (now < nextCheck_) return;
  nextCheck_ = now + CheckInterval;
  if (pending_ > 0) ParentService::Instance().AddPlaySeconds(pending_);
  pending_ = 0;
  EnforceLimit();
}

void PlayTimeCounter::EnforceLimit() {
  if (InProcedure(true) || !InProcedure(false) || !RestIsDue()) return;
  if (FormOpen(UIFormId::RestForm)) return;
  if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::RestForm);
}

void PlayTimeCounter::OnApplicationPause(bool paused) {
  paused_ = paused;
  if (paused) {
    ParentService::Instance().AddPlaySeconds(pending_);
    ParentService::Instance().Flush();
    pending_ = 0;
  }
  // The time spent in the background is not play.
  if (!paused) last_ = -1;
}

void PlayTimeCounter::OnApplicationQuit() {
  ParentService::Instance().AddPlaySeconds(pending_);
  ParentService::Instance().Flush();
  pending_ = 0;
}

}  // namespace Vaskel
