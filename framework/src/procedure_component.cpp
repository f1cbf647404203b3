#include "framework/procedure.h"

#include "engine/engine.h"

namespace vk::fw {

ProcedureComponent::~ProcedureComponent() = default;

bool ProcedureComponent::AddProcedure(std::unique_ptr<ProcedureBase> procedure) {
  if (!procedure) {
    engine::Log::Error("ProcedureComponent: AddProcedure was given no procedure");
    return false;
  }
  if (startTried_) {
    engine::Log::Error("ProcedureComponent: procedure '" + procedure->Name() +
                       "' added after the machine started; it is dropped");
    return false;
  }
  // The exact runtime type identifies a procedure, as the entrance is also chosen by type; two
  // objects of one class clash even if their names differ.
  for (auto& p : pending_)
    if (typeid(*p) == typeid(*procedure)) {
      engine::Log::Error("ProcedureComponent: procedure '" + procedure->Name() + "' added twice; the second is dropped");
      return false;
    }
  pending_.push_back(std::move(procedure));
  return true;
}

void ProcedureComponent::SetOnProcedureChanged(std::function<void(const std::string&)> fn) {
  onChanged_ = std::move(fn);
  if (fsm_) {
    // The lambda reads onChanged_ when it is called, so it must be detached when the callback is
    // emptied.
    if (onChanged_)
      fsm_->SetOnStateChanged([this](const FsmState<ProcedureComponent>& s) { onChanged_(s.Name()); });
    else
      fsm_->SetOnStateChanged(nullptr);
  }
}

ProcedureBase* ProcedureComponent::CurrentProcedure() const {
  return fsm_ ? static_cast<ProcedureBase*>(fsm_->CurrentState()) : nullptr;
}

std::string ProcedureComponent::CurrentProcedureName() const { return fsm_ ? fsm_->CurrentStateName() : ""; }

void ProcedureComponent::StartMachine() {
  // Set before the checks, so a failed start is logged once and not tried again on each frame.
  startTried_ = true;
  if (pending_.empty()) {
    engine::Log::Error("ProcedureComponent: no procedures were added; the game flow does not start");
    return;
  }
  if (entrance_ == std::type_index(typeid(void))) {
    engine::Log::Error("ProcedureComponent: no entrance procedure was set; the game flow does not start");
    return;
  }
  std::vector<std::unique_ptr<FsmState<ProcedureComponent>>> states;
  for (auto& p : pending_) states.push_back(std::move(p));
  pending_.clear();
  fsm_ = std::make_unique<ProcedureFsm>("Procedure", *this, std::move(states));
  // A callback given before the machine existed was only stored; attaching it here, ahead of
  // Start, lets it be in place for the entrance state.
  SetOnProcedureChanged(std::move(onChanged_));
  fsm_->Start(entrance_, entranceName_);
}

void ProcedureComponent::Update() {
  if (!fsm_) return;
  const auto& clock = GetEngine().GetClock();
  const auto* before = fsm_->CurrentState();
  fsm_->Update(clock.deltaTime, clock.unscaledDeltaTime);
  // A procedure just entered looks around in its first update.
  if (fsm_->CurrentState() != before) GetEngine().RequestFrame();
}

void ProcedureComponent::LateUpdate() {
  if (!startTried_) {
    StartMachine();
    GetEngine().RequestFrame();
  }
}

void ProcedureComponent::OnDestroy() {
  if (fsm_) fsm_->Shutdown();
  FrameworkComponent::OnDestroy();
}

}  // namespace vk::fw
