/*
 * Entering the procedure resets the load counter, listens for scene load results, stops the sounds
 * and restores the normal game speed. Each scene that loads raises the counter, while a failure is
 * just logged. Leaving removes the subscriptions made on entry.
 */
#include "startup/procedure_change_scene.h"

#include "engine/log.h"
#include "framework/base.h"
#include "framework/scene_manager.h"
#include "framework/sound.h"
#include "startup/game_entry.h"

namespace Vaskel {

void ProcedureChangeScene::OnEnter(ProcedureOwner& owner) {
  ProcedureBase::OnEnter(owner);
  m_IsChangeSceneComplete = 0;
  if (auto* events = GameEntry::Event()) {
    // The handlers capture this object, so their ids are kept and OnLeave must unsubscribe them
    // before the object goes away.
    subscriptions_ = {
        events->Subscribe<vk::fw::LoadSceneSuccessEventArgs>(
            [this](const void*, const vk::fw::LoadSceneSuccessEventArgs& e) { OnLoadSceneSuccess(e.sceneAssetName); }),
        events->Subscribe<vk::fw::LoadSceneFailureEventArgs>(
            [this](const void*, const vk::fw::LoadSceneFailureEventArgs& e) {
              OnLoadSceneFailure(e.sceneAssetName, e.errorMessage);
            }),
    };
  }
  if (auto* sound = GameEntry::Sound()) {
    // Sounds still being loaded are stopped too, not just those already loaded.
    sound->StopAllLoadingSounds();
    sound->StopAllLoadedSounds();
  }
  if (auto* base = GameEntry::Base()) base->ResetNormalGameSpeed();
}

void ProcedureChangeScene::OnLeave(ProcedureOwner& owner, bool isShutdown) {
  ProcedureBase::OnLeave(owner, isShutdown);
  if (auto* events = GameEntry::Event())
    for (auto id : subscriptions_) events->Unsubscribe(id);
  subscriptions_.clear();
}

void ProcedureChangeScene::OnLoadSceneSuccess(const std::string& sceneAssetName) {
  vk::engine::Log::Info("Load scene '" + sceneAssetName + "' OK.");
  // This counts loads rather than setting a flag: two scenes loaded since entry give 2.
  ++m_IsChangeSceneComplete;
}

// Leaves the counter as it was, so SceneLoadsCompleted() does not include failed loads.
void ProcedureChangeScene::OnLoadSceneFailure(const std::string& sceneAssetName, const std::string& errorMessage) {
  vk::engine::Log::Error("Load scene '" + sceneAssetName + "' failure, error message '" + errorMessage + "'.");
}

void ProcedureChangeScene::OnLoadSceneDependencyAsset(const std::string& sceneAssetName,
                                                      const std::string& dependencyAssetName, int loadedCount,
                                                      int totalCount) {
  // With 3 of 8 assets loaded the line ends in "count '3/8'".
  vk::engine::Log::Info("Load scene '" + sceneAssetName + "' dependency asset '" + dependencyAssetName +
                        "', count '" + std::to_string(loadedCount) + "/" + std::to_string(totalCount) + "'.");
}

}  // namespace Vaskel
