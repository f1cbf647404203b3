#pragma once
// Finite state machines of state objects. The game's procedure machine is one of them
// (procedure.h); the FSM component owns any other named machines and updates them
// every frame. What the game relies on: init/enter/update/leave/destroy hooks in that
// order, change of state by type, named data that outlives the state that wrote it.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/log.h"

#include "engine/log.h"
#include "framework/framework_component.h"
#include "framework/type_name.h"

namespace vk::fw {

template <class TOwner>
class Fsm;

// One state of a machine owned by a TOwner. Hooks receive the machine so a state can
// read its data and change state without keeping a pointer of its own.
template <class TOwner>
class FsmState {
 public:
  virtual ~FsmState() = default;
  // The name shown in logs and to observers; by default the unqualified type name.
  virtual std::string Name() const { return ShortTypeName(typeid(*this)); }

 protected:
  friend class Fsm<TOwner>;
  virtual void OnInit(Fsm<TOwner>& /*owner*/) {}
  virtual void OnEnter(Fsm<TOwner>& /*owner*/) {}
  virtual void OnUpdate(Fsm<TOwner>& /*owner*/, double /*elapsedSeconds*/, double /*realElapsedSeconds*/) {}
  virtual void OnLeave(Fsm<TOwner>& /*owner*/, bool /*isShutdown*/) {}
  virtual void OnDestroy(Fsm<TOwner>& /*owner*/) {}

  template <class T>
  bool ChangeState(Fsm<TOwner>& owner) {
    return owner.template ChangeState<T>();
  }
};

// What every machine offers, whatever its owner type; the FSM component holds these.
class FsmBase {
 public:
  explicit FsmBase(std::string name) : name_(std::move(name)) {}
  virtual ~FsmBase() = default;
  FsmBase(const FsmBase&) = delete;
  FsmBase& operator=(const FsmBase&) = delete;

  const std::string& Name() const { return name_; }
  virtual bool IsRunning() const = 0;
  virtual bool IsDestroyed() const = 0;
  virtual std::string CurrentStateName() const = 0;
  virtual double CurrentStateTime() const = 0;
  virtual void Update(double elapsedSeconds, double realElapsedSeconds) = 0;
  // Leaves the current state (isShutdown = true) and destroys every state.
  virtual void Shutdown() = 0;

  // Named data shared by the states. Text literals are stored as std::string so that
  // GetData<std::string> finds them.
  template <class T>
  void SetData(const std::string& name, T value) {
    using V = std::decay_t<T>;
    if constexpr (std::is_convertible_v<V, std::string_view> && !std::is_same_v<V, std::string>)
      data_[name] = std::string(std::string_view(value));
    else
      data_[name] = std::any(std::move(value));
  }
  // Empty when the name is unknown or holds another type.
  template <class T>
  std::optional<T> GetData(const std::string& name) const {
    auto it = data_.find(name);
    if (it == data_.end()) return std::nullopt;
    if (const T* v = std::any_cast<T>(&it->second)) return *v;
    return std::nullopt;
  }
  const std::any* GetDataAny(const std::string& name) const {
    auto it = data_.find(name);
    return it == data_.end() ? nullptr : &it->second;
  }
  bool HasData(const std::string& name) const { return data_.count(name) != 0; }
  bool RemoveData(const std::string& name) { return data_.erase(name) != 0; }

 protected:
  std::string name_;
  std::unordered_map<std::string, std::any> data_;
};

// A machine over states of one owner type. States are given at creation and receive
// OnInit at once, in the order given.
//
// A change of state requested from OnEnter or OnUpdate (or from an event handler)
// takes effect at once: the current state leaves, the new one enters before
// ChangeState returns. The caller's hook still runs to its end afterwards, so a state
// should return right after asking for a change. A change requested while a state is
// leaving is refused, because the machine is between two states then.
template <class TOwner>
class Fsm final : public FsmBase {
 public:
  using State = FsmState<TOwner>;
  using StateChangedFn = std::function<void(const State& entered)>;

  Fsm(std::string name, TOwner& owner, std::vector<std::unique_ptr<State>> states)
      : FsmBase(std::move(name)), owner_(owner) {
    for (auto& s : states) {
      if (!s) continue;
      std::type_index key(typeid(*s));
      if (Find(key)) {
        engine::Log::Error("FSM '" + name_ + "': state '" + s->Name() + "' given twice; the second is dropped");
        continue;
      }
      states_.push_back(std::move(s));
    }
    for (auto& s : states_) s->OnInit(*this);
  }
  ~Fsm() override { Shutdown(); }

  TOwner& Owner() const { return owner_; }
  size_t StateCount() const { return states_.size(); }
  bool IsRunning() const override { return current_ != nullptr; }
  bool IsDestroyed() const override { return destroyed_; }
  State* CurrentState() const { return current_; }
  std::string CurrentStateName() const override { return current_ ? current_->Name() : std::string(); }
  double CurrentStateTime() const override { return currentTime_; }

  // Observer of every entered state, called before the state's OnEnter so that a
  // change made inside OnEnter is reported after the state that made it.
  void SetOnStateChanged(StateChangedFn fn) { onChanged_ = std::move(fn); }

  template <class T>
  T* GetState() const {
    return dynamic_cast<T*>(Find(std::type_index(typeid(T))));
  }
  template <class T>
  bool HasState() const {
    return GetState<T>() != nullptr;
  }

  template <class T>
  bool Start() {
    return Start(std::type_index(typeid(T)), ShortTypeName(typeid(T)));
  }
  bool Start(std::type_index type, const std::string& typeName) {
    if (destroyed_) return Fail("can not start a destroyed machine");
    if (current_) return Fail("already running in state '" + current_->Name() + "'");
    State* s = Find(type);
    if (!s) return Fail("can not start with state '" + typeName + "': it is not one of its states");
    Enter(s);
    return true;
  }

  template <class T>
  bool ChangeState() {
    return ChangeState(std::type_index(typeid(T)), ShortTypeName(typeid(T)));
  }
  bool ChangeState(std::type_index type, const std::string& typeName) {
    if (destroyed_) return Fail("can not change state of a destroyed machine");
    if (!current_) return Fail("can not change to '" + typeName + "' before the machine is started");
    if (leaving_) return Fail("can not change to '" + typeName + "' while '" + current_->Name() + "' is leaving");
    State* s = Find(type);
    if (!s) return Fail("can not change to state '" + typeName + "': it is not one of its states");
    leaving_ = true;
    current_->OnLeave(*this, false);
    leaving_ = false;
    Enter(s);
    return true;
  }

  void Update(double elapsedSeconds, double realElapsedSeconds) override {
    if (!current_ || destroyed_) return;
    currentTime_ += elapsedSeconds;
    current_->OnUpdate(*this, elapsedSeconds, realElapsedSeconds);
  }

  void Shutdown() override {
    if (destroyed_) return;
    destroyed_ = true;
    if (current_) {
      leaving_ = true;
      current_->OnLeave(*this, true);
      leaving_ = false;
      current_ = nullptr;
    }
    for (auto& s : states_) s->OnDestroy(*this);
    currentTime_ = 0;
    data_.clear();
  }

 private:
  State* Find(std::type_index type) const {
    for (auto& s : states_)
      if (std::type_index(typeid(*s)) == type) return s.get();
    return nullptr;
  }
  void Enter(State* s) {
    current_ = s;
    currentTime_ = 0;
    if (onChanged_) onChanged_(*s);
    s->OnEnter(*this);
  }
  bool Fail(const std::string& why) const {
    engine::Log::Error("FSM '" + name_ + "': " + why);
    return false;
  }

  TOwner& owner_;
  std::vector<std::unique_ptr<State>> states_;
  State* current_ = nullptr;
  double currentTime_ = 0;
  bool leaving_ = false;
  bool destroyed_ = false;
  StateChangedFn onChanged_;
};

// Owns named machines and updates the running ones every frame with the clock's
// scaled and real frame times. Machine names are unique.
class FsmComponent : public FrameworkComponent {
 public:
  ~FsmComponent() override;

  template <class TOwner>
  Fsm<TOwner>* CreateFsm(const std::string& name, TOwner& owner, std::vector<std::unique_ptr<FsmState<TOwner>>> states) {
    if (HasFsm(name)) {
      engine::Log::Error("FsmComponent: an FSM named '" + name + "' already exists");
      return nullptr;
    }
    auto fsm = std::make_unique<Fsm<TOwner>>(name, owner, std::move(states));
    auto* raw = fsm.get();
    fsms_.push_back(std::move(fsm));
    return raw;
  }
  template <class TOwner>
  Fsm<TOwner>* GetFsm(const std::string& name) const {
    return dynamic_cast<Fsm<TOwner>*>(FindFsm(name));
  }
  FsmBase* FindFsm(const std::string& name) const;
  bool HasFsm(const std::string& name) const { return FindFsm(name) != nullptr; }
  size_t Count() const { return fsms_.size(); }
  // Shuts the machine down at once; its memory is kept until the frame's update is
  // over, so a state may destroy its own machine.
  bool DestroyFsm(const std::string& name);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<std::unique_ptr<FsmBase>> fsms_;
  std::vector<std::unique_ptr<FsmBase>> retired_;
  bool updating_ = false;
};

}  // namespace vk::fw
