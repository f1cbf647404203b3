#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component_factory.h"
#include "engine/engine.h"
#include "engine/time_components.h"
#include "engine/trigger.h"

using namespace vk::engine;

namespace {

// Logs the receiver's name, a sign for enter or exit, and the other side's tag. "Runner+Prop"
// means Runner was told that something tagged Prop came in.
struct Catcher : Component, TriggerReceiver {
  std::vector<std::string>* log;
  explicit Catcher(std::vector<std::string>* l) : log(l) {}
  void OnTriggerEnter(TriggerCollider& other) override { log->push_back(Owner().Name() + "+" + other.Owner().Tag()); }
  void OnTriggerExit(TriggerCollider& other) override { log->push_back(Owner().Name() + "-" + other.Owner().Tag()); }
};

struct TriggerFixture : ::testing::Test {
  Engine engine;
  std::vector<std::string> log;
  // Adds the receiver but no collider, so that a test can choose the shape, or hold back the
  // collider, for itself.
  SceneObject* Make(const char* name, const char* tag, Vec3 pos) {
    auto* o = engine.GetScene().CreateObject(name);
    o->SetTag(tag);
    o->GetTransform().SetPosition(pos);
    o->AddComponent<Catcher>(&log);
    return o;
  }
};

TEST_F(TriggerFixture, EnterOnceWhileTouchingThenExitOnSeparation) {
  auto* runner = Make("Runner", "Player", {0, 0, 0});
  auto* prop = Make("Prop", "Prop", {3, 0, 0});
  auto* rc = runner->AddComponent<TriggerCollider>();
  prop->AddComponent<TriggerCollider>()->SetSphere({}, 0.5f);
  int hooks = 0;
  // An unexpected partner adds 100 instead of 1, so the total gives away both a repeated call and
  // a wrong collider.
  rc->onEnter = [&](TriggerCollider& other) { hooks += other.Owner().CompareTag("Prop") ? 1 : 100; };
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(log.empty());
  prop->GetTransform().SetPosition({0.9f, 0, 0});  // box half 0.5 + radius 0.5 reach 1.0
  for (int i = 0; i < 3; ++i) engine.Tick(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"Runner+Prop", "Prop+Player"}));
  EXPECT_EQ(hooks, 1);
  // 1.2 is beyond the reach of 1.0, so the pair separates and both sides get one exit.
  prop->GetTransform().SetPosition({1.2f, 0, 0});
  engine.Tick(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"Runner+Prop", "Prop+Player", "Runner-Prop", "Prop-Player"}));
}

// Pairs of still colliders keep their answer without being tested again; a parent's
// move, a disabled side or a changed shape is still seen at once.
TEST_F(TriggerFixture, StillPairsStayTouchingAndParentsShapesAndDisablingAreSeen) {
  auto* a = Make("A", "Player", {0, 0, 0});
  auto* b = Make("B", "Prop", {0.8f, 0, 0});
  auto* c = Make("C", "Coin", {5, 0, 0});
  a->AddComponent<TriggerCollider>();
  auto* bc = b->AddComponent<TriggerCollider>();
  auto* holder = engine.GetScene().CreateObject("Holder");
  holder->GetTransform().SetPosition({10, 0, 0});
  c->SetParent(holder, true);
  auto* cc = c->AddComponent<TriggerCollider>();
  for (int i = 0; i < 5; ++i) engine.Tick(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"A+Prop", "B+Player"}));
  log.clear();
  // The coin's parent carries it onto the runner.
  holder->GetTransform().SetPosition({4.4f, 0, 0});
  engine.Tick(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"A+Coin", "C+Player"}));
  EXPECT_TRUE(engine.Service<TriggerSystem>().IsTouching(*bc, *a->GetComponent<TriggerCollider>()));
  log.clear();
  // A smaller box reaches no one; disabling the prop's collider ends its pair.
  cc->SetBox({}, {0.1f, 0.1f, 0.1f});
  bc->SetEnabled(false);
  engine.Tick(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"A-Prop", "B-Player", "A-Coin", "C-Player"}));
}

TEST_F(TriggerFixture, ShapesFollowScaleAndRotation) {
  struct Case {
    const char* what;
    Vec3 bPos;
    Vec3 bEuler;
    Vec3 aScale;
    bool touch;
  };
  // Default boxes have a half size of 0.5, so two of them reach 1.0, short of 1.1. Scaling one by
  // 1.5 gives 0.75 + 0.5 = 1.25. Turning one by 45 degrees points its half diagonal at the other:
  // 0.707 + 0.5 = 1.207, which lies between the 1.15 and 1.25 of the last two cases.
  const Case cases[] = {
      {"apart", {1.1f, 0, 0}, {}, {1, 1, 1}, false},
      {"scaled up reaches", {1.1f, 0, 0}, {}, {1.5f, 1, 1}, true},
      {"corner of a turned box reaches", {1.15f, 0, 0}, {0, 45, 0}, {1, 1, 1}, true},
      {"turned box still short", {1.25f, 0, 0}, {0, 45, 0}, {1, 1, 1}, false},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh engine per case keeps the boxes of earlier cases out of the scene.
    Engine local;
    auto* a = local.GetScene().CreateObject("A");
    auto* b = local.GetScene().CreateObject("B");
    a->GetTransform().SetLocalScale(c.aScale);
    b->GetTransform().SetPosition(c.bPos);
    b->GetTransform().SetEulerAngles(c.bEuler);
    auto* ca = a->AddComponent<TriggerCollider>();
    auto* cb = b->AddComponent<TriggerCollider>();
    // Asked in both directions, because the answer must not depend on which collider does the
    // asking.
    EXPECT_EQ(ca->Overlaps(*cb), c.touch);
    EXPECT_EQ(cb->Overlaps(*ca), c.touch);
  }
}

TEST_F(TriggerFixture, DisablingReportsExitDestroyingForgetsThePair) {
  auto* a = Make("A", "TA", {0, 0, 0});
  auto* b = Make("B", "TB", {0.5f, 0, 0});
  a->AddComponent<TriggerCollider>();
  auto* cb = b->AddComponent<TriggerCollider>();
  engine.Tick(1.0 / 60);
  log.clear();
  // The object stays alive, so both sides are still there to be told of the exit, which the next
  // Tick delivers.
  cb->SetEnabled(false);
  engine.Tick(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"A-TB", "B-TA"}));
  // Touching again brings new enter calls. They are cleared so that the log shows just what
  // destruction causes.
  cb->SetEnabled(true);
  engine.Tick(1.0 / 60);
  log.clear();
  engine.GetScene().Destroy(b);
  engine.Tick(1.0 / 60);
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(log.empty());
}

// Destroys the other object from inside the enter call, while the pair is still being reported.
struct Destroyer : Component, TriggerReceiver {
  void OnTriggerEnter(TriggerCollider& other) override { GetScene().Destroy(&other.Owner()); }
};

TEST_F(TriggerFixture, HandlerDestroyingTheOtherSideIsSafe) {
  auto* a = Make("A", "TA", {0, 0, 0});
  // Make has already attached a Catcher, so A carries two receivers for the same event.
  a->AddComponent<Destroyer>();
  a->AddComponent<TriggerCollider>();
  auto* b = Make("B", "TB", {0.5f, 0, 0});
  b->AddComponent<TriggerCollider>();
  engine.Tick(1.0 / 60);
  engine.Tick(1.0 / 60);
  // A's own receivers still hear of B; B, destroyed by the first handler, hears nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"A+TB"}));
  EXPECT_EQ(engine.GetScene().Find("B"), nullptr);
}

TEST(TriggerTemplate, FactoryReadsShapesAndRejectsBadOnes) {
  // Has to come before the lookup below, whose result is dereferenced at once.
  RegisterTimeComponents();
  Engine engine;
  auto* o = engine.GetScene().CreateObject("Coin");
  auto make = *ComponentFactory::Find("TriggerCollider");
  std::string error;
  auto* c = static_cast<TriggerCollider*>(
      make(*o, nlohmann::json::parse(R"({"shape": "sphere", "center": [0, 1, 0], "radius": 2, "enabled": false})"), error));
  ASSERT_NE(c, nullptr) << error;
  EXPECT_EQ(c->shape, TriggerShape::Sphere);
  EXPECT_EQ(c->center, (Vec3{0, 1, 0}));
  EXPECT_EQ(c->radius, 2);
  EXPECT_FALSE(c->Enabled());
  // In order: an unknown shape name, a size with two numbers instead of three, a negative radius,
  // and a number where a boolean belongs.
  const char* bad[] = {R"({"shape": "cone"})", R"({"size": [1, 2]})", R"({"radius": -1})", R"({"enabled": 1})"};
  for (const char* j : bad) {
    SCOPED_TRACE(j);
    // Emptied for each case, or the message of an earlier one could satisfy the check below.
    error.clear();
    EXPECT_EQ(make(*o, nlohmann::json::parse(j), error), nullptr);
    EXPECT_NE(error.find("Coin: TriggerCollider"), std::string::npos) << error;
  }
}

}  // namespace
