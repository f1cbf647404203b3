#pragma once
// The scene manager: scenes loaded and unloaded by asset name, each completion
// reported on a later frame by a success or failure event carrying the requester's
// user data. The game's one scene is already there at start and it loads no other,
// so a scene here is a name with a state; what a load brings in is the loader's
// business (SetSceneLoader), by default nothing beyond the name.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/user_data.h"
#include "framework/event_pool.h"
#include "framework/framework_component.h"

namespace vk::fw {

struct LoadSceneSuccessEventArgs : GameEventArgs {
  VK_EVENT_ID()
  std::string sceneAssetName;
  double duration = 0;
  engine::UserData userData;
};
struct LoadSceneFailureEventArgs : GameEventArgs {
  VK_EVENT_ID()
  std::string sceneAssetName;
  std::string errorMessage;
  engine::UserData userData;
};
struct UnloadSceneSuccessEventArgs : GameEventArgs {
  VK_EVENT_ID()
  std::string sceneAssetName;
  engine::UserData userData;
};
struct UnloadSceneFailureEventArgs : GameEventArgs {
  VK_EVENT_ID()
  std::string sceneAssetName;
  std::string errorMessage;
  engine::UserData userData;
};

class SceneComponent : public FrameworkComponent {
 public:
  // Brings a scene in; false with `error` set when it cannot.
  using SceneLoader = std::function<bool(const std::string& sceneAssetName, std::string& error)>;
  void SetSceneLoader(SceneLoader loader) { loader_ = std::move(loader); }

  // Both complete on a later frame. Asking for a scene that is loaded or busy, or to
  // unload one that is not loaded, fails through the failure event as well.
  void LoadScene(const std::string& sceneAssetName, int priority = 0, engine::UserData userData = {});
  void UnloadScene(const std::string& sceneAssetName, engine::UserData userData = {});

  bool SceneIsLoaded(const std::string& name) const { return Contains(loaded_, name); }
  bool SceneIsLoading(const std::string& name) const;
  bool SceneIsUnloading(const std::string& name) const;
  const std::vector<std::string>& GetLoadedSceneAssetNames() const { return loaded_; }

 protected:
  void Update() override;

 private:
  struct Request {
    bool load;
    std::string name;
    engine::UserData userData;
    double startTime;
  };
  static bool Contains(const std::vector<std::string>& v, const std::string& name);
  void Fire(std::shared_ptr<GameEventArgs> e);
  void FailNow(bool load, const std::string& name, const std::string& why, engine::UserData userData);

  SceneLoader loader_;
  std::deque<Request> requests_;
  std::vector<std::string> loaded_;
};

}  // namespace vk::fw
