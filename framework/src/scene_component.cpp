/*
 * Tracks which scenes are loaded and turns load and unload requests into events. A request that
 * fits the current state is queued and completed by a later Update; one that does not is reported
 * at once through FailNow. Loading goes through the optional loader_, while unloading just removes
 * the name from loaded_. A name has at most one queued request, since each new one is checked
 * against both kinds of pending work.
 */
#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/scene_manager.h"

namespace vk::fw {

bool SceneComponent::Contains(const std::vector<std::string>& v, const std::string& name) {
  return std::find(v.begin(), v.end(), name) != v.end();
}

bool SceneComponent::SceneIsLoading(const std::string& name) const {
  return std::any_of(requests_.begin(), requests_.end(), [&](const Request& r) { return r.load && r.name == name; });
}

bool SceneComponent::SceneIsUnloading(const std::string& name) const {
  return std::any_of(requests_.begin(), requests_.end(), [&](const Request& r) { return !r.load && r.name == name; });
}

void SceneComponent::Fire(std::shared_ptr<GameEventArgs> e) {
  // Without a registered EventComponent the event is dropped; a failure still leaves its log line.
  if (auto* events = FrameworkRegistry::Get<EventComponent>()) events->Fire(this, std::move(e));
}

void SceneComponent::FailNow(bool load, const std::string& name, const std::string& why, engine::UserData userData) {
  engine::Log::Warning("SceneComponent: " + std::string(load ? "load" : "unload") + " of scene '" + name +
                       "' failed: " + why);
  if (load) {
    auto e = std::make_shared<LoadSceneFailureEventArgs>();
    e->sceneAssetName = name;
    e->errorMessage = why;
    e->userData = std::move(userData);
    Fire(e);
  } else {
    auto e = std::make_shared<UnloadSceneFailureEventArgs>();
    e->sceneAssetName = name;
    e->errorMessage = why;
    e->userData = std::move(userData);
    Fire(e);
  }
}

// A load asked for while the same scene is unloading is refused rather than chained, so the caller
// has to wait for the unload event.
void SceneComponent::LoadScene(const std::string& name, int /*priority*/, engine::UserData userData) {
  if (name.empty()) return FailNow(true, name, "the scene asset name is empty", std::move(userData));
  if (SceneIsLoaded(name)) return FailNow(true, name, "it is already loaded", std::move(userData));
  if (SceneIsLoading(name)) return FailNow(true, name, "it is being loaded", std::move(userData));
  if (SceneIsUnloading(name)) return FailNow(true, name, "it is being unloaded", std::move(userData));
  requests_.push_back({true, name, std::move(userData), GetEngine().GetClock().realtimeSinceStartup});
}

// Pending requests are checked before loaded_, because a scene waiting to unload is still listed
// as loaded and would otherwise be queued twice.
void SceneComponent::UnloadScene(const std::string& name, engine::UserData userData) {
  if (SceneIsUnloading(name)) return FailNow(false, name, "it is being unloaded", std::move(userData));
  if (SceneIsLoading(name)) return FailNow(false, name, "it is being loaded", std::move(userData));
  if (!SceneIsLoaded(name)) return FailNow(false, name, "it is not loaded", std::move(userData));
  requests_.push_back({false, name, std::move(userData), GetEngine().GetClock().realtimeSinceStartup});
}

void SceneComponent::Update() {
  // Requests made by the handlers of these completions wait for the next frame.
  size_t n = requests_.size();
  for (size_t i = 0; i < n && !requests_.empty(); ++i) {
    // Taken off the queue before any event is fired, so handlers no longer see this scene as
    // loading or unloading and may request it again.
    Request r = std::move(requests_.front());
    requests_.pop_front();
    if (!r.load) {
      // The name goes before the event, so a handler that asks finds the scene already unloaded.
      loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), r.name), loaded_.end());
      auto e = std::make_shared<UnloadSceneSuccessEventArgs>();
      e->sceneAssetName = r.name;
      e->userData = std::move(r.userData);
      Fire(e);
      continue;
    }
    std::string error;
    // With no loader set, the load succeeds by name alone.
    if (loader_ && !loader_(r.name, error)) {
      FailNow(true, r.name, error.empty() ? "the loader refused it" : error, std::move(r.userData));
      continue;
    }
    // Added only after the loader agreed; a refused scene never appears in loaded_.
    loaded_.push_back(r.name);
    auto e = std::make_shared<LoadSceneSuccessEventArgs>();
    e->sceneAssetName = r.name;
    // Real time spent since the request: asked at 10.00 and completed at 10.25 gives 0.25,
    // including the wait in the queue.
    e->duration = GetEngine().GetClock().realtimeSinceStartup - r.startTime;
    e->userData = std::move(r.userData);
    Fire(e);
  }
}

}  // namespace vk::fw
