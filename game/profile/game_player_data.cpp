/*
 * On a pause, saves the DataManager's records first and the setting store last, without creating a
 * DataManager just for this.
 */
#include "profile/game_player_data.h"

#include "framework/setting.h"
#include "profile/data_manager.h"
#include "profile/stored_record.h"

namespace Vaskel {

void GamePlayerData::OnApplicationPause(bool paused) {
  if (!paused) return;
  if (DataManager::HasInstance())
    for (IData* data : DataManager::Instance().datas) data->Save();
  if (auto* store = RecordStore()) store->Save();
}

}  // namespace Vaskel
