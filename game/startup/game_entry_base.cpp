/*
 * Resets the static registry to null in two layers, dropping the pointers without destroying the
 * components they name.
 */
#include "startup/game_entry_base.h"

namespace Vaskel {

void GameEntryBase::Init() {
  SetBase(nullptr);
  SetDataNode(nullptr);
  SetDataTable(nullptr);
  SetDebugger(nullptr);
  SetDownload(nullptr);
  SetEntity(nullptr);
  SetEvent(nullptr);
  SetFsm(nullptr);
  SetLocalization(nullptr);
  SetNetwork(nullptr);
  SetObjectPool(nullptr);
  SetProcedure(nullptr);
  SetResource(nullptr);
  SetScene(nullptr);
  SetSetting(nullptr);
  SetSound(nullptr);
  SetUI(nullptr);
  SetWebRequest(nullptr);
  SetPlatform(nullptr);
}

// Init covers the framework components and Platform; a property added to the class needs its own
// line in one of the two.
void GameEntryBase::ClearAll() {
  Init();
  SetBuiltinData(nullptr);
  SetGmConfig(nullptr);
  SetUICamera(nullptr);
  SetMainCamera(nullptr);
  SetCanvasScaler(nullptr);
}

}  // namespace Vaskel
