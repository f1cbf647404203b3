/*
 * Tests object pools and scene loading on a real engine that is ticked in fixed steps. With a
 * pool, the caller asks for a free object, registers a new one when there is none, and later gives
 * it back; the wrapper logs its hooks, so one list shows when objects are spawned and released.
 * Scene requests are answered by events, which the subscriptions gather into a single list while
 * the engine ticks. Both lists are compared as a whole, so order matters as much as content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "framework/event_pool.h"
#include "framework/object_pool.h"
#include "framework/scene_manager.h"

using namespace vk;
using namespace vk::fw;

namespace {

constexpr double kStep = 1.0 / 60;

// Wraps a scene object the way a floating bar does: releasing destroys it.
struct BarObject : PoolObject {
  engine::Scene* scene;
  // Looked up again on release, which skips the destruction when the scene object is already gone.
  engine::ObjectRef target;
  // Not owned, and must outlive the last hook. The tests declare it after the engine, so it dies
  // first; they therefore empty or destroy the pool before they end.
  std::vector<std::string>* log;
  BarObject(engine::Scene& s, engine::SceneObject* o, std::vector<std::string>* l)
      : PoolObject("HPBarItem"), scene(&s), target(o), log(l) {}
  void OnSpawn() override { log->push_back("spawn"); }
  void OnUnspawn() override { log->push_back("unspawn"); }
  void Release(bool isShutdown) override {
    log->push_back(isShutdown ? "release(shutdown)" : "release");
    if (auto* o = target.Get()) scene->Destroy(o);
  }
};

TEST(ObjectPool, SingleSpawnReuseCapacityAndExpiry) {
  engine::Engine engine;
  auto& scene = engine.GetScene();
  auto* pools = scene.CreateObject("Entry")->AddComponent<ObjectPoolComponent>();
  auto* pool = pools->CreateSingleSpawnObjectPool<BarObject>("HPBarItem", {.capacity = 2, .expireTime = 1});
  ASSERT_NE(pool, nullptr);
  // A second pool of the same type and name is refused, and the first one stays in place.
  EXPECT_EQ(pools->CreateSingleSpawnObjectPool<BarObject>("HPBarItem"), nullptr);
  EXPECT_EQ(pools->GetObjectPool<BarObject>("HPBarItem"), pool);
  std::vector<std::string> log;

  // Nothing free: the caller makes one and registers it as spawned.
  EXPECT_EQ(pool->Spawn(), nullptr);
  auto* obj = scene.CreateObject("bar1");
  // Passing true registers the object as in use and calls OnSpawn, which gives the first "spawn"
  // in the log.
  BarObject* a = pool->Register(std::make_unique<BarObject>(scene, obj, &log), true);
  EXPECT_EQ(pool->Spawn(), nullptr);  // single spawn: in use is not free
  EXPECT_TRUE(pool->Unspawn(a));
  EXPECT_FALSE(pool->Unspawn(a));  // not in use any more
  EXPECT_EQ(pool->Spawn(), a);     // reused
  // Passing false registers the object as free, so nothing is logged for b and c here.
  BarObject* b = pool->Register(std::make_unique<BarObject>(scene, scene.CreateObject("bar2"), &log), false);
  BarObject* c = pool->Register(std::make_unique<BarObject>(scene, scene.CreateObject("bar3"), &log), false);
  EXPECT_EQ(pool->Count(), 3);
  // Over capacity: the oldest unused goes, the one in use stays.
  pool->Release();
  // Three objects against a capacity of 2 means one must go, and b was registered before c.
  EXPECT_EQ(pool->Count(), 2);
  EXPECT_TRUE(pool->Contains(a));
  EXPECT_FALSE(pool->Contains(b));
  (void)c;

  // Unused past the expire time: released by the pool's own update, once its
  // auto-release interval allows.
  pool->SetAutoReleaseInterval(0.5);
  pool->Unspawn(a);
  // 90 steps of 1/60 make 1.5 seconds, longer than the expire time of 1, and the release interval
  // of 0.5 elapses within it.
  for (int i = 0; i < 90; ++i) engine.Tick(kStep);
  EXPECT_EQ(pool->Count(), 0);
  EXPECT_EQ(scene.Find("bar1"), nullptr);  // the wrapped object went with it
  // The first "release" is b going over capacity; the last two are a and c expiring.
  EXPECT_EQ(log, (std::vector<std::string>{"spawn", "unspawn", "spawn", "release", "unspawn", "release", "release"}));
}

TEST(ObjectPool, MultiSpawnLockedAndShutdown) {
  engine::Engine engine;
  auto& scene = engine.GetScene();
  auto* pools = scene.CreateObject("Entry")->AddComponent<ObjectPoolComponent>();
  auto* pool = pools->CreateMultiSpawnObjectPool<BarObject>("shared");
  std::vector<std::string> log;
  BarObject* a = pool->Register(std::make_unique<BarObject>(scene, scene.CreateObject("x"), &log), true);
  // Looks up by the object name that BarObject passes to its base, not by the pool name "shared".
  EXPECT_EQ(pool->Spawn("HPBarItem"), a);  // multi spawn: shared while in use
  // Registering as spawned was the first use and Spawn the second.
  EXPECT_EQ(a->SpawnCount(), 2);
  EXPECT_EQ(pool->Spawn("other"), nullptr);
  BarObject* locked = pool->Register(std::make_unique<BarObject>(scene, scene.CreateObject("y"), &log), false);
  locked->SetLocked(true);
  pool->ReleaseAllUnused();
  EXPECT_EQ(pool->Count(), 2);  // one in use, one locked
  log.clear();
  EXPECT_TRUE(pools->DestroyObjectPool<BarObject>("shared"));
  // Shutdown releases both objects although one still has two uses and the other is locked, and it
  // does so without an unspawn first.
  EXPECT_EQ(log, (std::vector<std::string>{"release(shutdown)", "release(shutdown)"}));
  EXPECT_FALSE(pools->HasObjectPool<BarObject>("shared"));
}

TEST(SceneComponent, LoadAndUnloadCompleteLaterWithEvents) {
  engine::Engine engine;
  auto* entry = engine.GetScene().CreateObject("Entry");
  auto* events = entry->AddComponent<EventComponent>();
  auto* scenes = entry->AddComponent<SceneComponent>();
  std::vector<std::string> seen;
  // The cast throws unless the user data is a std::string. That is why the load passes
  // std::string("me"): a bare literal would be stored as a const char pointer.
  events->Subscribe<LoadSceneSuccessEventArgs>([&](const void*, const LoadSceneSuccessEventArgs& e) {
    seen.push_back("loaded " + e.sceneAssetName + " " + std::any_cast<std::string>(e.userData));
  });
  events->Subscribe<LoadSceneFailureEventArgs>(
      [&](const void*, const LoadSceneFailureEventArgs& e) { seen.push_back("load failed " + e.errorMessage); });
  events->Subscribe<UnloadSceneSuccessEventArgs>(
      [&](const void*, const UnloadSceneSuccessEventArgs& e) { seen.push_back("unloaded " + e.sceneAssetName); });
  events->Subscribe<UnloadSceneFailureEventArgs>(
      [&](const void*, const UnloadSceneFailureEventArgs& e) { seen.push_back("unload failed " + e.errorMessage); });
  // Stands in for real loading: only Menu exists, and the text put into error comes back in the
  // failure event.
  scenes->SetSceneLoader([](const std::string& name, std::string& error) {
    if (name == "Menu") return true;
    error = "no scene asset named " + name;
    return false;
  });

  scenes->LoadScene("Menu", 0, std::string("me"));
  EXPECT_TRUE(scenes->SceneIsLoading("Menu"));
  EXPECT_FALSE(scenes->SceneIsLoaded("Menu"));
  // Refused without touching the load in progress, whose own user data "me" still arrives.
  scenes->LoadScene("Menu", 0, std::string("again"));  // busy
  scenes->LoadScene("Battle");
  scenes->UnloadScene("Nowhere");
  engine.Tick(kStep);
  engine.Tick(kStep);
  EXPECT_TRUE(scenes->SceneIsLoaded("Menu"));
  EXPECT_FALSE(scenes->SceneIsLoaded("Battle"));
  scenes->UnloadScene("Menu");
  engine.Tick(kStep);
  engine.Tick(kStep);
  EXPECT_FALSE(scenes->SceneIsLoaded("Menu"));
  // The two refusals come ahead of the load results, even though Battle was requested before the
  // unload of Nowhere.
  EXPECT_EQ(seen, (std::vector<std::string>{"load failed it is being loaded", "unload failed it is not loaded",
                                            "loaded Menu me", "load failed no scene asset named Battle",
                                            "unloaded Menu"}));
}

}  // namespace
