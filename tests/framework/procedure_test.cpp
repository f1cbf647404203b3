/*
 * Runs procedures and plain state machines frame by frame and compares the exact order of their
 * hooks. Procedures are added to a component, one is named as the entrance, and the first tick
 * initialises them and enters that one. From then on a state may ask for a change, which runs
 * leave on the old state and enter on the new one. The logging procedures write through a global
 * pointer that the fixture must set first. The later tests cover data passed between procedures, a
 * state that destroys its own machine, and state names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "framework/fsm.h"
#include "framework/procedure.h"

using namespace vk;
using namespace vk::fw;

namespace {

constexpr double kStep = 1.0 / 60;

// Step and Entry write through this without a null check, so they need the ProcedureTest fixture,
// whose SetUp points it at the log.
std::vector<std::string>* gLog = nullptr;

// Records every hook with its procedure's name; `next` procedures change on the first
// update, or at once on entry when `changeOnEnter` is set.
template <class Next>
struct Step : ProcedureBase {
  bool changeOnEnter = false;
  explicit Step(bool onEnter = false) : changeOnEnter(onEnter) {}
  void OnInit(ProcedureFsm&) override { gLog->push_back(Name() + ":init"); }
  void OnEnter(ProcedureFsm& owner) override {
    gLog->push_back(Name() + ":enter");
    // A void Next marks the end of a chain: the branch is dropped at compile time and the
    // procedure stays current.
    if constexpr (!std::is_void_v<Next>)
      if (changeOnEnter) ChangeState<Next>(owner);
  }
  void OnUpdate(ProcedureFsm& owner, double, double) override {
    gLog->push_back(Name() + ":update");
    // Logged before the change, so that "update" precedes the leave and enter entries it causes.
    if constexpr (!std::is_void_v<Next>) ChangeState<Next>(owner);
  }
  void OnLeave(ProcedureFsm&, bool isShutdown) override {
    gLog->push_back(Name() + (isShutdown ? ":leave(shutdown)" : ":leave"));
  }
  void OnDestroy(ProcedureFsm&) override { gLog->push_back(Name() + ":destroy"); }
};

// Declared ahead because ProcedureLaunch names it as its next procedure.
struct ProcedureMain;
// Takes over the constructor of Step, so a test can pass true to make it change on entry.
struct ProcedureLaunch : Step<ProcedureMain> {
  using Step::Step;
};
struct ProcedureMain : Step<void> {};

// Stands in for the game's entry object: its Start runs in the first frame, before the
// machine enters the first procedure, and fills what that procedure reads.
struct Entry : engine::Component {
  void Start() override { gLog->push_back("entry:start"); }
};

struct ProcedureTest : ::testing::Test {
  // Declared before the engine: the machine's shutdown hooks still write to it.
  std::vector<std::string> log;
  engine::Engine engine;
  engine::SceneObject* root = nullptr;
  ProcedureComponent* procedures = nullptr;
  void SetUp() override {
    gLog = &log;
    root = engine.GetScene().CreateObject("Entry");
    procedures = root->AddComponent<ProcedureComponent>();
    // Added after the procedure component, yet the first test expects its Start ahead of the
    // machine's hooks, so that order cannot come from the order of adding.
    root->AddComponent<Entry>();
  }
};

TEST_F(ProcedureTest, StartsAfterFirstFrameStartsAndChangesOnUpdate) {
  procedures->AddProcedure(std::make_unique<ProcedureLaunch>());
  procedures->AddProcedure(std::make_unique<ProcedureMain>());
  procedures->SetEntranceProcedure<ProcedureLaunch>();
  std::vector<std::string> changes;
  procedures->SetOnProcedureChanged([&](const std::string& n) { changes.push_back(n); });

  engine.Tick(kStep);
  // Both procedures are initialised in the order they were added, before the entrance is entered.
  // No update follows in this frame.
  EXPECT_EQ(log, (std::vector<std::string>{"entry:start", "ProcedureLaunch:init", "ProcedureMain:init",
                                           "ProcedureLaunch:enter"}));
  EXPECT_EQ(procedures->CurrentProcedureName(), "ProcedureLaunch");
  log.clear();
  engine.Tick(kStep);
  // ProcedureMain is entered in this tick but gets its first update only in a later one.
  EXPECT_EQ(log, (std::vector<std::string>{"ProcedureLaunch:update", "ProcedureLaunch:leave", "ProcedureMain:enter"}));
  // The callback also reports the entrance procedure, not just later changes.
  EXPECT_EQ(changes, (std::vector<std::string>{"ProcedureLaunch", "ProcedureMain"}));
  EXPECT_NE(dynamic_cast<ProcedureMain*>(procedures->CurrentProcedure()), nullptr);

  // The time of the current procedure counts scaled seconds from its entry.
  EXPECT_DOUBLE_EQ(procedures->CurrentProcedureTime(), 0);
  // Two steps at half speed add up to one kStep of scaled time.
  engine.GetClock().timeScale = 0.5;
  engine.Tick(kStep);
  engine.Tick(kStep);
  EXPECT_NEAR(procedures->CurrentProcedureTime(), kStep, 1e-9);

  log.clear();
  engine.GetScene().Destroy(root);
  engine.Tick(kStep);
  // Only the current procedure leaves, flagged as shutdown; then both are destroyed in the order
  // they were added.
  EXPECT_EQ(log, (std::vector<std::string>{"ProcedureMain:leave(shutdown)", "ProcedureLaunch:destroy",
                                           "ProcedureMain:destroy"}));
}

TEST_F(ProcedureTest, ChangeRequestedOnEnterTakesEffectAtOnce) {
  procedures->AddProcedure(std::make_unique<ProcedureLaunch>(true));
  procedures->AddProcedure(std::make_unique<ProcedureMain>());
  procedures->SetEntranceProcedure<ProcedureLaunch>();
  std::vector<std::string> changes;
  procedures->SetOnProcedureChanged([&](const std::string& n) { changes.push_back(n); });
  engine.Tick(kStep);
  // One tick is enough for both entries, as the change does not wait for an update.
  EXPECT_EQ(changes, (std::vector<std::string>{"ProcedureLaunch", "ProcedureMain"}));
  EXPECT_EQ(procedures->CurrentProcedureName(), "ProcedureMain");
  // Leaves out the start and init entries, which the previous test checks.
  std::vector<std::string> tail(log.end() - 3, log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"ProcedureLaunch:enter", "ProcedureLaunch:leave", "ProcedureMain:enter"}));
}

TEST_F(ProcedureTest, MisconfiguredMachineLogsAndStaysStopped) {
  std::vector<std::string> errors;
  // The sink holds a reference to errors, so it must be removed before that vector goes out of
  // scope.
  int sink = engine::Log::AddSink([&](engine::LogLevel l, std::string_view m) {
    if (l == engine::LogLevel::Error) errors.emplace_back(m);
  });
  procedures->AddProcedure(std::make_unique<ProcedureMain>());
  EXPECT_FALSE(procedures->AddProcedure(std::make_unique<ProcedureMain>()));  // same type twice
  procedures->SetEntranceProcedure<ProcedureLaunch>();                        // never added
  // Ticked twice to show that the missing entrance is reported once and not in each frame.
  engine.Tick(kStep);
  engine.Tick(kStep);
  // Done ahead of the ASSERT below, which would leave the function early on failure.
  engine::Log::RemoveSink(sink);
  EXPECT_FALSE(procedures->Started());
  EXPECT_EQ(procedures->CurrentProcedure(), nullptr);
  // One error for the duplicate procedure and one for the entrance that was never added, in that
  // order.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("ProcedureMain"), std::string::npos);
  EXPECT_NE(errors[1].find("ProcedureLaunch"), std::string::npos);
  // Nothing runs: the only procedure was initialised and never entered.
  EXPECT_EQ(std::count(log.begin(), log.end(), "ProcedureMain:enter"), 0);
}

}  // namespace

namespace {

// Procedure data outlives the procedure that wrote it: the replay procedure stores the
// mode, the battle procedure reads it on entry.
struct ProcedureBattle;
struct ProcedureOnceAgain : ProcedureBase {
  void OnUpdate(ProcedureFsm& owner, double, double) override {
    // Stored on the machine before the change, because the next procedure reads it as soon as it
    // is entered.
    owner.SetData("GameMode", 3);
    // Given as a literal but read back as std::string, so the type used for reading is not the
    // literal's own.
    owner.SetData("Label", "verse");
    ChangeState<ProcedureBattle>(owner);
  }
};
struct ProcedureBattle : ProcedureBase {
  // The three results stay empty when a key is missing or its value has another type, so a failed
  // read cannot pass for a stored value.
  std::optional<int> mode;
  std::optional<std::string> label;
  std::optional<float> wrongType;
  void OnEnter(ProcedureFsm& owner) override {
    mode = owner.GetData<int>("GameMode");
    label = owner.GetData<std::string>("Label");
    wrongType = owner.GetData<float>("GameMode");
  }
};

TEST(ProcedureData, WrittenByOneProcedureReadByTheNext) {
  engine::Engine engine;
  auto* root = engine.GetScene().CreateObject("Entry");
  auto* procedures = root->AddComponent<ProcedureComponent>();
  procedures->AddProcedure(std::make_unique<ProcedureOnceAgain>());
  procedures->AddProcedure(std::make_unique<ProcedureBattle>());
  procedures->SetEntranceProcedure<ProcedureOnceAgain>();
  engine.Tick(kStep);
  // The first tick enters ProcedureOnceAgain; the second runs its update, which stores the data
  // and enters ProcedureBattle.
  engine.Tick(kStep);
  auto* battle = procedures->GetProcedure<ProcedureBattle>();
  ASSERT_EQ(procedures->CurrentProcedure(), battle);
  EXPECT_EQ(battle->mode, 3);
  EXPECT_EQ(battle->label, "verse");
  EXPECT_EQ(battle->wrongType, std::nullopt);  // stored as int, not float
  auto* fsm = procedures->Machine();
  EXPECT_TRUE(fsm->HasData("GameMode"));
  EXPECT_TRUE(fsm->RemoveData("GameMode"));
  EXPECT_FALSE(fsm->HasData("GameMode"));
  // Removing reports whether there was anything to remove, so the second call gives false.
  EXPECT_FALSE(fsm->RemoveData("GameMode"));
}

// A state may destroy its own machine from its update; the leave hook that follows
// cannot change state any more, since the machine is between two states then.
struct Door;
struct Open;
struct Closed : FsmState<Door> {
  void OnUpdate(Fsm<Door>& fsm, double, double) override { ChangeState<Open>(fsm); }
};
struct Door {
  // Lets a state reach the component that holds its machine, which Open needs to destroy it.
  FsmComponent* fsms = nullptr;
  std::vector<std::string> log;
};
struct Open : FsmState<Door> {
  void OnUpdate(Fsm<Door>& fsm, double, double) override {
    fsm.Owner().log.push_back("open:update");
    // The leave and destroy hooks run inside this call. The machine object itself must last until
    // the update returns, since fsm is still used on the next line.
    fsm.Owner().fsms->DestroyFsm("door");
    fsm.Owner().log.push_back(fsm.IsDestroyed() ? "destroyed" : "alive");
  }
  void OnLeave(Fsm<Door>& fsm, bool isShutdown) override {
    // Tries a change in the middle of leaving. The machine must return false and not enter Closed.
    bool changed = ChangeState<Closed>(fsm);
    fsm.Owner().log.push_back(std::string(isShutdown ? "leave(shutdown)" : "leave") + (changed ? " changed" : " refused"));
  }
  void OnDestroy(Fsm<Door>& fsm) override { fsm.Owner().log.push_back("open:destroy"); }
};

TEST(FsmComponent, UpdatesNamedMachinesAndLetsAStateDestroyItsMachine) {
  engine::Engine engine;
  auto* root = engine.GetScene().CreateObject("Entry");
  auto* fsms = root->AddComponent<FsmComponent>();
  // The machine refers to this object and does not copy it, as the states' entries are read from
  // door.log below. It must therefore live until the machine is destroyed, here in the second
  // tick.
  Door door{fsms, {}};
  std::vector<std::unique_ptr<FsmState<Door>>> states;
  states.push_back(std::make_unique<Closed>());
  states.push_back(std::make_unique<Open>());
  auto* fsm = fsms->CreateFsm("door", door, std::move(states));
  ASSERT_NE(fsm, nullptr);
  EXPECT_EQ(fsms->CreateFsm("door", door, {}), nullptr);  // names are unique
  EXPECT_FALSE(fsm->ChangeState<Open>());                 // not started yet
  ASSERT_TRUE(fsm->Start<Closed>());
  EXPECT_FALSE(fsm->Start<Open>());                        // already running
  engine.Tick(kStep);
  // Closed changed state in its update, but Open is not updated until the next tick.
  EXPECT_EQ(fsm->CurrentStateName(), "Open");
  engine.Tick(kStep);
  // "destroyed" comes last because Open logs it after DestroyFsm has returned, by which time both
  // hooks have run.
  EXPECT_EQ(door.log, (std::vector<std::string>{"open:update", "leave(shutdown) refused", "open:destroy", "destroyed"}));
  EXPECT_FALSE(fsms->HasFsm("door"));
  EXPECT_EQ(fsms->Count(), 0u);
  engine.Tick(kStep);  // nothing left to update
}

TEST(FsmState, DefaultNameIsTheUnqualifiedTypeName) {
  // The type sits in an unnamed namespace, which must not show up in the name.
  EXPECT_EQ(ProcedureBattle().Name(), "ProcedureBattle");
  // With start position 0, rfind can match only at the very beginning, so a result of 0 means the
  // name starts with "vector<". The rest is left open because the spelling of template arguments
  // differs between standard libraries.
  EXPECT_EQ(ShortTypeName(typeid(std::vector<std::string>)).rfind("vector<", 0), 0u);
}

}  // namespace
