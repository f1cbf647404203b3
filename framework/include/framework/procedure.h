#pragma once
// The procedure machine that runs the game's flow. What the game relies on: it
// registers its procedure instances and the entrance type before the first frame; the
// machine starts in the component's first LateUpdate, after every component's Start of
// that frame (the entry object fills the game's registry in its Start, and the first
// procedure may use it); from the next frame on the current procedure's OnUpdate runs
// in every Update; a procedure changes to the next by type; procedures share named
// data ("GameMode"); the component's destruction leaves the current procedure with
// isShutdown = true and destroys them all.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/fsm.h"

namespace vk::fw {

class ProcedureComponent;
using ProcedureFsm = Fsm<ProcedureComponent>;

// Base of every procedure; hooks and ChangeState<T>(owner) as for any FSM state.
class ProcedureBase : public FsmState<ProcedureComponent> {};

class ProcedureComponent : public FrameworkComponent {
 public:
  ~ProcedureComponent() override;

  // Procedures are given before the machine starts; one instance per type.
  bool AddProcedure(std::unique_ptr<ProcedureBase> procedure);
  template <class T>
  void SetEntranceProcedure() {
    entrance_ = std::type_index(typeid(T));
    entranceName_ = ShortTypeName(typeid(T));
  }
  // Called with the name of each procedure as it becomes current.
  void SetOnProcedureChanged(std::function<void(const std::string& name)> fn);

  bool Started() const { return fsm_ != nullptr && fsm_->IsRunning(); }
  ProcedureBase* CurrentProcedure() const;
  std::string CurrentProcedureName() const;
  // Scaled seconds the current procedure has been current.
  double CurrentProcedureTime() const { return fsm_ ? fsm_->CurrentStateTime() : 0; }
  // The machine; null until the component's first LateUpdate.
  ProcedureFsm* Machine() const { return fsm_.get(); }

  template <class T>
  T* GetProcedure() const {
    if (fsm_) return fsm_->GetState<T>();
    for (auto& p : pending_)
      if (auto* t = dynamic_cast<T*>(p.get())) return t;
    return nullptr;
  }
  template <class T>
  bool HasProcedure() const {
    return GetProcedure<T>() != nullptr;
  }

 protected:
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void StartMachine();

  std::vector<std::unique_ptr<ProcedureBase>> pending_;
  std::unique_ptr<ProcedureFsm> fsm_;
  std::type_index entrance_ = std::type_index(typeid(void));
  std::string entranceName_;
  std::function<void(const std::string&)> onChanged_;
  bool startTried_ = false;
};

}  // namespace vk::fw
