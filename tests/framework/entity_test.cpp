#include <string>
#include <vector>

#include "asset_fixture.h"

namespace vk::fw::testing {
namespace {

struct Hooks {
  std::vector<std::string> log;
};

class TrackedLogic : public EntityLogic {
 public:
  // Static because the tests name this class only as a template argument and cannot hand an
  // instance its log. While it is null, Note records nothing.
  static inline Hooks* hooks = nullptr;
  // The counters belong to the instance and are not reset on hide, so they show whether a pooled
  // logic was reused.
  int inits = 0;
  int shows = 0;
  int updates = 0;

 protected:
  // Reads the id at the time of the call, so a reused logic logs under its new id: "init" on
  // entity -2 becomes "init:-2".
  void Note(const std::string& what) {
    if (hooks) hooks->log.push_back(what + ":" + std::to_string(EntityId()));
  }
  void OnInit(const engine::UserData&) override {
    ++inits;
    Note("init");
  }
  void OnShow(const engine::UserData& data) override {
    ++shows;
    // User data must hold an int here, as any_cast throws on another type. With 7 on entity -2 the
    // entry is "show(7):-2"; without data it is "show:-2".
    Note("show" + (data.has_value() ? "(" + std::to_string(std::any_cast<int>(data)) + ")" : std::string()));
  }
  void OnHide(bool, const engine::UserData&) override { Note("hide"); }
  // Runs on the parent, so the id that Note appends is the parent's and the one in the text is the
  // child's.
  void OnAttached(EntityLogic* child, engine::SceneObject* at, const engine::UserData&) override {
    Note("attached " + std::to_string(child->EntityId()) + " at " + at->Name());
  }
  void OnDetached(EntityLogic* child, const engine::UserData&) override {
    Note("detached " + std::to_string(child->EntityId()));
  }
  void OnAttachTo(EntityLogic* parent, engine::SceneObject*, const engine::UserData&) override {
    Note("attachTo " + std::to_string(parent->EntityId()));
  }
  void OnDetachFrom(EntityLogic* parent, const engine::UserData&) override {
    Note("detachFrom " + std::to_string(parent->EntityId()));
  }
  // Only counted: logging it would make the exact log comparisons depend on how many frames
  // TickUntil took.
  void OnUpdate(float, float) override { ++updates; }
};

// Another kind of entity that may be shown from the same asset.
class OtherLogic : public EntityLogic {};

class EntityTest : public FrameworkFixture {
 protected:
  EntityTest() {
    TrackedLogic::hooks = &hooks;
    package.Write(kCube, R"({"name": "Cube", "children": [{"name": "Slot"}]})");
    package.Write(kProp, R"({"name": "Prop"})");
    // The 4 is the pool capacity that PoolsKeepNoMoreThanTheirCapacity relies on.
    entities->AddEntityGroup("Wall", 60, 4, 60, 0);
    entities->AddEntityGroup("Prop");
  }
  // Runs before the log member and the base fixture are destroyed, so a hook called during that
  // teardown finds null instead of a dead vector.
  ~EntityTest() override { TrackedLogic::hooks = nullptr; }

  void Show(int id, const std::string& asset, const std::string& group = "Wall", int data = 0) {
    entities->ShowEntity<TrackedLogic>(id, asset, group, 0, data);
  }
  // Null when the id is not shown or its logic has another type, so wait for the entity before
  // dereferencing the result.
  TrackedLogic* LogicOf(int id) {
    Entity* e = entities->GetEntity(id);
    return e ? dynamic_cast<TrackedLogic*>(e->Logic()) : nullptr;
  }

  static constexpr const char* kCube = "Assets/GameMain/GMResources/Entities/Cube.json";
  static constexpr const char* kProp = "Assets/GameMain/GMResources/Entities/Prop.json";
  Hooks hooks;
};

TEST_F(EntityTest, ShowIsAsynchronousAndReportsInRequestOrder) {
  auto ok = Collect<ShowEntitySuccessEventArgs>();
  Show(-2, kCube, "Wall", 7);
  Show(-3, kProp, "Prop", 8);
  Show(-4, kCube, "Wall", 9);
  EXPECT_TRUE(entities->IsLoadingEntity(-2));
  EXPECT_FALSE(entities->HasEntity(-2));
  EXPECT_TRUE(hooks.log.empty());
  ASSERT_TRUE(TickUntil([&] { return ok->size() == 3; }));
  // Init comes directly before show for each entity, and request order holds across groups: -3 in
  // Prop stays between two Wall entities.
  EXPECT_EQ(hooks.log, (std::vector<std::string>{"init:-2", "show(7):-2", "init:-3", "show(8):-3", "init:-4",
                                                 "show(9):-4"}));
  ASSERT_EQ(ok->size(), 3u);
  EXPECT_EQ((*ok)[0].entityId, -2);
  EXPECT_EQ((*ok)[1].entityId, -3);
  EXPECT_EQ((*ok)[2].entityId, -4);
  EXPECT_EQ(std::any_cast<int>((*ok)[1].userData), 8);
  EXPECT_EQ((*ok)[1].Logic(), LogicOf(-3));
  EXPECT_EQ(entities->EntityCount(), 3);
  EXPECT_EQ(entities->GetEntity(-3)->Object()->Parent()->Name(), "Entity Group - Prop");
  EXPECT_EQ(entities->GetEntityGroup("Wall")->EntityCount(), 2);
  // Compared as a difference because frames spent in TickUntil may already have been counted.
  int before = LogicOf(-2)->updates;
  Tick();
  EXPECT_EQ(LogicOf(-2)->updates, before + 1);
}

TEST_F(EntityTest, ManyShowsAtOnceSpreadOverFramesInRequestOrder) {
  entities->SetShowsPerFrame(4);
  auto ok = Collect<ShowEntitySuccessEventArgs>();
  auto failed = Collect<ShowEntityFailureEventArgs>();
  package.Write("Entities/Broken.json", R"({"name": 3})");
  for (int i = 0; i < 10; ++i) Show(-2 - i, i == 6 ? std::string("Entities/Broken.json") : std::string(kCube));
  std::vector<int> completedPerFrame;
  int seen = 0;
  bool hidden = false;
  for (int frame = 0; frame < 10 && static_cast<int>(ok->size() + failed->size()) < 9; ++frame) {
    Tick();
    const int now = static_cast<int>(ok->size() + failed->size());
    completedPerFrame.push_back(now - seen);
    seen = now;
    // One still waiting for its frame is hidden: it never shows.
    if (!hidden && entities->IsLoadingEntity(-11)) {
      entities->HideEntity(-11);
      hidden = true;
    }
  }
  ASSERT_TRUE(hidden);
  for (int n : completedPerFrame) EXPECT_LE(n, 4);
  ASSERT_EQ(failed->size(), 1u);
  EXPECT_EQ((*failed)[0].entityId, -8);
  EXPECT_NE((*failed)[0].errorMessage.find("Broken.json"), std::string::npos);
  std::vector<int> order;
  for (auto& e : *ok) order.push_back(e.entityId);
  EXPECT_EQ(order, (std::vector<int>{-2, -3, -4, -5, -6, -7, -9, -10}));
  Tick(3);
  EXPECT_FALSE(entities->HasEntity(-11));
  EXPECT_EQ(entities->EntityCount(), 8);
}

TEST_F(EntityTest, HideReturnsTheInstanceToItsPoolAndAShowReusesIt) {
  auto hidden = Collect<HideEntityCompleteEventArgs>();
  Show(-2, kCube);
  ASSERT_TRUE(TickUntil([&] { return entities->HasEntity(-2); }));
  // Kept past the hide to prove reuse: the instance goes to the pool and is not destroyed, so both
  // pointers stay valid.
  TrackedLogic* logic = LogicOf(-2);
  engine::SceneObject* object = &logic->Owner();

  entities->HideEntity(-2, 5);
  EXPECT_FALSE(entities->HasEntity(-2));
  EXPECT_FALSE(object->ActiveSelf());
  EXPECT_FALSE(logic->Available());
  EXPECT_EQ(entities->GetEntityGroup("Wall")->PooledInstanceCount(), 1);
  ASSERT_TRUE(TickUntil([&] { return !hidden->empty(); }));
  EXPECT_EQ(hidden->front().entityId, -2);
  EXPECT_EQ(std::any_cast<int>(hidden->front().userData), 5);

  Show(-3, kCube);
  ASSERT_TRUE(TickUntil([&] { return entities->HasEntity(-3); }));
  EXPECT_EQ(LogicOf(-3), logic);
  EXPECT_TRUE(object->ActiveSelf());
  // Reuse runs OnShow again but not OnInit.
  EXPECT_EQ(logic->inits, 1);
  EXPECT_EQ(logic->shows, 2);
  EXPECT_EQ(logic->EntityId(), -3);
  EXPECT_EQ(entities->GetEntityGroup("Wall")->PooledInstanceCount(), 0);

  // A pooled instance of another asset is never handed out.
  entities->HideEntity(-3);
  // Prop.json goes into Wall on purpose: the group has a free Cube instance, so only the asset
  // differs.
  Show(-4, kProp, "Wall");
  ASSERT_TRUE(TickUntil([&] { return entities->HasEntity(-4); }));
  EXPECT_NE(LogicOf(-4), logic);
}

TEST_F(EntityTest, APooledInstanceComesBackOnlyForTheLogicClassItWasMadeFor) {
  Show(-2, kCube);
  ASSERT_TRUE(TickUntil([&] { return entities->HasEntity(-2); }));
  TrackedLogic* tracked = LogicOf(-2);
  entities->HideEntity(-2);

  // Same asset and group, another class: a fresh instance with that class's logic.
  entities->ShowEntity<OtherLogic>(-3, kCube, "Wall");
  ASSERT_TRUE(TickUntil([&] { return entities->HasEntity(-3); }));
  auto* other = entities->GetEntity(-3)->Logic();
  EXPECT_NE(dynamic_cast<OtherLogic*>(other), nullptr);
  EXPECT_EQ(other->Owner().GetComponent<TrackedLogic>(), nullptr);
  EXPECT_NE(&other->Owner(), &tracked->Owner());
  EXPECT_EQ(entities->GetEntityGroup("Wall")->PooledInstanceCount(), 1) << "the tracked instance waits";

  // Each class gets its own instance back.
  entities->HideEntity(-3);
  Show(-4, kCube);
  entities->ShowEntity<OtherLogic>(-5, kCube, "Wall");
  ASSERT_TRUE(TickUntil([&] { return entities->HasEntity(-4) && entities->HasEntity(-5); }));
  EXPECT_EQ(LogicOf(-4), tracked);
  EXPECT_EQ(entities->GetEntity(-5)->Logic(), other);
}

TEST_F(EntityTest, BadShowsFailWithAnEventInsteadOfCrashing) {
  auto failed = Collect<ShowEntityFailureEventArgs>();
  auto ok = Collect<ShowEntitySuccessEventArgs>();
  package.Write("Entities/Broken.json", R"({"name": 3})");
  Show(-2, kCube);
  Show(-2, kCube);  // same id while loading
  Show(-3, kCube, "NoSuchGroup");
  Show(-4, "Entities/Missing.json");
  Show(-5, "Entities/Broken.json");
  // Of the five requests only the first succeeds; the duplicate does not disturb the load already
  // under way.
  ASSERT_TRUE(TickUntil([&] { return ok->size() == 1 && failed->size() == 4; }));
  Show(-2, kCube);  // same id while shown
  ASSERT_TRUE(TickUntil([&] { return failed->size() == 5; }));
  // Compared without regard to order, and by part of the message, which also tells the two
  // failures of -2 apart.
  const std::vector<std::pair<int, std::string>> expected = {
      {-2, "already loading"}, {-3, "NoSuchGroup"}, {-2, "already shown"}, {-4, "Missing.json"}, {-5, "Broken.json"}};
  std::vector<std::pair<int, std::string>> seen;
  for (auto& e : *failed) seen.emplace_back(e.entityId, e.errorMessage);
  for (auto& [id, text] : expected) {
    SCOPED_TRACE(text);
    bool found = false;
    for (auto& [sid, message] : seen) found |= sid == id && message.find(text) != std::string::npos;
    EXPECT_TRUE(found);
  }
  EXPECT_EQ(entities->EntityCount(), 1);
  EXPECT_EQ(entities->GetEntityGroup("Wall")->EntityCount(), 1);
  entities->HideEntity(-99);  // unknown: logged, nothing else
  EXPECT_EQ(entities->EntityCount(), 1);
}

TEST_F(EntityTest, HidingWhileLoadingCancelsTheShow) {
  auto ok = Collect<ShowEntitySuccessEventArgs>();
  Show(-2, kCube);
  entities->HideEntity(-2);
  EXPECT_FALSE(entities->IsLoadingEntity(-2));
  // Gives a show that had survived the hide some frames in which to turn up.
  Tick(3);
  EXPECT_TRUE(ok->empty());
  EXPECT_FALSE(entities->HasEntity(-2));
  EXPECT_TRUE(hooks.log.empty());
}

TEST_F(EntityTest, AttachAndDetachMoveTheChildAndCallBothSides) {
  Show(-2, kCube);
  Show(-3, kProp, "Prop");
  ASSERT_TRUE(TickUntil([&] { return entities->EntityCount() == 2; }));
  hooks.log.clear();
  ASSERT_TRUE(entities->AttachEntity(-3, -2, "Slot"));
  EXPECT_EQ(entities->GetEntity(-3)->Object()->Parent()->Name(), "Slot");
  EXPECT_EQ(entities->GetParentEntity(-3), entities->GetEntity(-2));
  ASSERT_EQ(entities->GetChildEntities(-2).size(), 1u);
  // The child's hook runs before the parent's; on detaching, the parent's comes first.
  EXPECT_EQ(hooks.log, (std::vector<std::string>{"attachTo -2:-3", "attached -3 at Slot:-2"}));
  EXPECT_FALSE(entities->AttachEntity(-2, -3)) << "a parent must not be attached below its child";
  EXPECT_FALSE(entities->AttachEntity(-2, -2));

  // Hiding the parent detaches the child first; the child stays shown in its own group.
  hooks.log.clear();
  entities->HideEntity(-2);
  EXPECT_EQ(hooks.log, (std::vector<std::string>{"detached -3:-2", "detachFrom -2:-3", "hide:-2"}));
  ASSERT_TRUE(entities->HasEntity(-3));
  EXPECT_EQ(entities->GetParentEntity(-3), nullptr);
  EXPECT_EQ(entities->GetEntity(-3)->Object()->Parent()->Name(), "Entity Group - Prop");
  EXPECT_TRUE(entities->GetEntity(-3)->Object()->ActiveInHierarchy());
  EXPECT_FALSE(entities->DetachEntity(-3));
}

TEST_F(EntityTest, PoolsKeepNoMoreThanTheirCapacity) {
  // All six are shown at the same time, so none can reuse another's instance. Hiding them offers
  // six to a pool that keeps 4.
  for (int i = 0; i < 6; ++i) Show(-2 - i, kCube);
  ASSERT_TRUE(TickUntil([&] { return entities->EntityCount() == 6; }));
  for (int i = 0; i < 6; ++i) entities->HideEntity(-2 - i);
  EXPECT_EQ(entities->GetEntityGroup("Wall")->PooledInstanceCount(), 4);
}

}  // namespace
}  // namespace vk::fw::testing
