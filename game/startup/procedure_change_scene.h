#pragma once
#include <string>
#include <vector>

#include "framework/event_pool.h"

#include "startup/procedure_base.h"

namespace Vaskel {

// A scene-change procedure that no transition enters: on entry it silences every sound
// and resets the game speed, and it reports scene loads it would wait for.
class ProcedureChangeScene : public ProcedureBase {
 public:
  static constexpr int MenuSceneId = 1;

  bool UseNativeDialog() const override { return false; }

  void OnLoadSceneSuccess(const std::string& sceneAssetName);
  void OnLoadSceneFailure(const std::string& sceneAssetName, const std::string& errorMessage);
  void OnLoadSceneDependencyAsset(const std::string& sceneAssetName, const std::string& dependencyAssetName,
                                  int loadedCount, int totalCount);
  int SceneLoadsCompleted() const { return m_IsChangeSceneComplete; }

 protected:
  void OnEnter(ProcedureOwner& owner) override;
  void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

 private:
  std::vector<vk::fw::SubscriptionId> subscriptions_;
  bool m_ChangeToMenu = false;
  int m_IsChangeSceneComplete = 0;
  int m_BackgroundMusicId = 0;
  int loadNum = 0;
};

}  // namespace Vaskel
