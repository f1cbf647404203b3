#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/engine.h"

using namespace vk::engine;

namespace {

// Writes "name:hook" for the seven lifecycle hooks into a vector it does not own. The vector has
// to outlive the component, because OnDisable still pushes into it while the engine is torn down.
struct Recorder : Component {
  std::vector<std::string>* log;
  std::string name;
  Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void Awake() override { log->push_back(name + ":awake"); }
  void OnEnable() override { log->push_back(name + ":enable"); }
  void Start() override { log->push_back(name + ":start"); }
  void Update() override { log->push_back(name + ":update"); }
  void LateUpdate() override { log->push_back(name + ":late"); }
  void OnDisable() override { log->push_back(name + ":disable"); }
  void OnDestroy() override { log->push_back(name + ":destroy"); }
};

TEST(Scene, HooksRunInOrderAndDestroyIsDeferred) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs
  Engine engine;
  auto* o = engine.GetScene().CreateObject("A");
  o->AddComponent<Recorder>(&log, "a");
  engine.Tick(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "a:late"}));
  log.clear();
  Handle h = o->GetHandle();
  engine.GetScene().Destroy(o);
  EXPECT_EQ(engine.GetScene().Get(h), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"a:disable"}));
  engine.Tick(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:destroy"}));
  // The freed slot is reused with a new generation: the old handle stays dead.
  auto* b = engine.GetScene().CreateObject("B");
  EXPECT_EQ(b->GetHandle().index, h.index);
  EXPECT_EQ(engine.GetScene().Get(h), nullptr);
  EXPECT_EQ(engine.GetScene().Get(b->GetHandle()), b);
}

// Components without an Update or a LateUpdate of their own leave the frame's walks;
// the others keep their hooks and their order, also across a pause and a new sibling.
TEST(Scene, ComponentsWithoutFrameHooksLeaveTheWalkAndTheRestKeepTheirOrder) {
  struct StartOnly : Component {
    std::vector<std::string>* log;
    explicit StartOnly(std::vector<std::string>* l) : log(l) {}
    void Start() override { log->push_back("s:start"); }
  };
  struct LateOnly : Component {
    std::vector<std::string>* log;
    explicit LateOnly(std::vector<std::string>* l) : log(l) {}
    void LateUpdate() override { log->push_back("l:late"); }
  };
  struct UpdateOnly : Component {
    std::vector<std::string>* log;
    explicit UpdateOnly(std::vector<std::string>* l) : log(l) {}
    void Update() override { log->push_back("u:update"); }
  };
  std::vector<std::string> log;
  Engine engine;
  auto* o = engine.GetScene().CreateObject("A");
  o->AddComponent<StartOnly>(&log);
  o->AddComponent<UpdateOnly>(&log);
  auto* late = o->AddComponent<LateOnly>(&log);
  for (int i = 0; i < 3; ++i) engine.Tick(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"s:start", "u:update", "l:late", "u:update", "l:late", "u:update",
                                           "l:late"}));
  log.clear();
  late->SetEnabled(false);
  engine.Tick(1.0 / 60);
  late->SetEnabled(true);
  o->AddComponent<Recorder>(&log, "r");
  engine.Tick(1.0 / 60);
  engine.Tick(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"u:update", "r:awake", "r:enable", "u:update", "r:start", "r:update",
                                           "l:late", "r:late", "u:update", "r:update", "l:late", "r:late"}));
}

TEST(Scene, ObjectsMadeAndDestroyedFrameAfterFrameDoNotLengthenTheUpdateOrder) {
  std::vector<std::string> log;
  Engine engine;
  auto& scene = engine.GetScene();
  for (int i = 0; i < 100; ++i) scene.CreateObject("Stays")->AddComponent<Recorder>(&log, "stays");
  // Each frame a few come and go, as a battle's cubes do; their slots are reused.
  for (int frame = 0; frame < 2000; ++frame) {
    for (int k = 0; k < 3; ++k) {
      auto* cube = scene.CreateObject("Cube");
      cube->AddComponent<Recorder>(&log, "cube");
      scene.Destroy(cube);
    }
    engine.Tick(1.0 / 60);
    log.clear();
  }
  EXPECT_LE(scene.UpdateOrderLength(), 2u * 100 + 64);
  engine.Tick(1.0 / 60);
  EXPECT_EQ(std::count(log.begin(), log.end(), "stays:update"), 100) << "the ones kept still update";
}

TEST(Scene, PathsAndActivation) {
  // Declared before the engine: its teardown still reports OnDisable into this log.
  std::vector<std::string> log;
  Engine engine;
  auto& scene = engine.GetScene();
  auto* builtin = scene.CreateObject("Builtin");
  auto* ui = scene.CreateObject("UI", builtin);
  auto* cam = scene.CreateObject("UICamera", ui);
  cam->AddComponent<Recorder>(&log, "cam");
  EXPECT_EQ(scene.Find("Builtin/UI/UICamera"), cam);
  EXPECT_EQ(scene.Find("Builtin/UI/Missing"), nullptr);
  EXPECT_EQ(cam->Path(), "Builtin/UI/UICamera");
  log.clear();
  builtin->SetActive(false);
  EXPECT_FALSE(cam->ActiveInHierarchy());
  EXPECT_EQ(log, (std::vector<std::string>{"cam:disable"}));
  engine.Tick(0.016);
  EXPECT_EQ(log.size(), 1u);  // no update while inactive
  builtin->SetActive(true);
  EXPECT_EQ(log.back(), "cam:enable");
}

TEST(Scene, WorldPoseFollowsParent) {
  Engine engine;
  auto& scene = engine.GetScene();
  auto* parent = scene.CreateObject("P");
  auto* child = scene.CreateObject("C", parent);
  parent->GetTransform().SetPosition({10, 0, 0});
  parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
  // The parent's yaw of 90 degrees turns local +Z into world +X, so the offset of 1 adds to the
  // parent's 10 and gives x = 11, z = 0.
  child->GetTransform().SetLocalPosition({0, 0, 1});
  Vec3 p = child->GetTransform().Position();
  EXPECT_NEAR(p.x, 11, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  // The true argument keeps the world pose when the parent goes: x stays 11 instead of falling
  // back to the local 0.
  child->SetParent(nullptr, true);
  p = child->GetTransform().Position();
  EXPECT_NEAR(p.x, 11, 1e-4);
}

TEST(Scene, ClockClampsLateFramesAndScalesGameTime) {
  Engine engine;
  engine.GetClock().timeScale = 0.5;
  // One 5 s frame: real time takes all of it, unscaled time is capped at 1/3 s, and game time is
  // that cap times 0.5, which is 1/6 s.
  engine.Tick(5.0);
  EXPECT_DOUBLE_EQ(engine.GetClock().realtimeSinceStartup, 5.0);
  EXPECT_NEAR(engine.GetClock().unscaledTime, 1.0 / 3.0, 1e-9);
  EXPECT_NEAR(engine.GetClock().time, 1.0 / 6.0, 1e-9);
  EXPECT_EQ(engine.GetClock().frameCount, 1);
}

}  // namespace
