#include "profile/gm_hero_manager.h"

#include <memory>

#include "framework/event_pool.h"
#include "platform/talking_data_manager.h"
#include "profile/player_service.h"
#include "profile/profile_tables.h"
#include "profile/stored_record.h"
#include "startup/game_entry_base.h"
#include "profile/ui_change_event_args.h"
#include "util/gm_debug.h"
#include "util/instance_lifetime.h"

namespace Vaskel {

namespace {

GMHeroManager* gInstance = nullptr;

bool IsFreeHero(const GMHeroInfo& row) { return row.UnLockNum <= 0 && row.Type == 1; }

}  // namespace

GMHeroManager& GMHeroManager::Instance() {
  if (!gInstance) {
    gInstance = new GMHeroManager();
    InstanceLifetime::Register([] {
      delete gInstance;
      gInstance = nullptr;
    });
    gInstance->Load();
  }
  return *gInstance;
}

bool GMHeroManager::HasInstance() { return gInstance != nullptr; }

void GMHeroManager::Load() {
  auto rows = ProfileTables::HeroRows();
  if (!rows) GMDebug::Error("GMHeroManager: the hero table is not loaded; the hero list has no table rows");
  // Read into a separate object, so a load that does not succeed leaves this one untouched.
  GMHeroManager stored;
  if (LoadStoredRecord(SaveDataKey, stored) == StoredRecordState::Loaded) {
    mList = std::move(stored.mList);
    RebuildIndex();
    // Free heroes missing from the stored list are added and opened; those already open cause no
    // write.
    if (rows)
      for (const auto& row : *rows)
        if (IsFreeHero(row)) FindOpenStatus(row.Id(), 1);
    return;
  }
  // Free heroes are opened at the next start, not now.
  auto defaultHero = ProfileTables::InitInt("DefaultHeroId");
  mList.clear();
  if (rows)
    for (const auto& row : *rows)
      mList.push_back(GMHeroData{row.Id(), defaultHero && row.Id() == *defaultHero ? 1 : 0, 0});
  RebuildIndex();
  SaveData();
}

void GMHeroManager::RebuildIndex() {
  std::vector<GMHeroData> unique;
  mDictionary.clear();
  for (auto& entry : mList) {
    auto it = mDictionary.find(entry.mId);
    if (it != mDictionary.end()) {
      // The whole entry is replaced: {3, 0, 5} followed by {3, 1, 2} leaves {3, 1, 2} in the first
      // one's place.
      unique[it->second] = entry;
      continue;
    }
    mDictionary.emplace(entry.mId, unique.size());
    unique.push_back(entry);
  }
  mList = std::move(unique);
}

GMHeroData* GMHeroManager::FindData(int32_t heroId) {
  auto it = mDictionary.find(heroId);
  // The pointer is good only until another hero is added, since the list may then move.
  if (it != mDictionary.end()) return &mList[it->second];
  mDictionary.emplace(heroId, mList.size());
  mList.push_back(GMHeroData{heroId, 0, 0});
  SaveData();
  return &mList.back();
}

bool GMHeroManager::FindOpenStatus(int32_t heroId, int32_t status) {
  // Id 0 answers false without adding an entry. A status of 0 leaves the flag as it is; other
  // values open the hero.
  if (heroId == 0) return false;
  GMHeroData* data = FindData(heroId);
  if (status != 0 && data->mOpen != 1) {
    data->mOpen = 1;
    SaveData();
  }
  return data->mOpen == 1;
}

void GMHeroManager::unlockHero(const GMHeroInfo& row) {
  // Opened first, so that event handlers and the count below see the new hero.
  FindOpenStatus(row.Id(), 1);
  if (auto* events = GameEntryBase::Event()) events->Fire(this, UIChangeEventArgs(UiChangeType::UnlockingSkin));
  int owned = 0;
  for (const auto& entry : mList)
    if (entry.mOpen > 0) ++owned;
  // The second and third hero a player owns; an unlock of one already owned at that
  // count reports it again.
  if (owned == 2) TalkingDataManager::Instance().OnEvent("get_skin_01");
  if (owned == 3) TalkingDataManager::Instance().OnEvent("get_skin_02");
}

int32_t GMHeroManager::FindCount(int32_t heroId, int32_t value) {
  GMHeroData* data = FindData(heroId);
  // The value is a change, not a total: count 2 and value 3 give 5.
  if (value != 0) {
    data->mCount += value;
    SaveData();
  }
  return data->mCount;
}

const GMHeroInfo* GMHeroManager::GetHeroInfo(int32_t heroId) { return ProfileTables::HeroRow(heroId); }

void GMHeroManager::InitPlayerServiceHeroId() {
  auto& players = PlayerService::Instance();
  if (!players.HasUserData()) {
    GMDebug::Error("GMHeroManager.InitPlayerServiceHeroId: there is no profile yet");
    return;
  }
  if (GetHeroInfo(players.GetCurHeroId())) return;
  auto defaultHero = ProfileTables::InitInt("DefaultHeroId");
  if (!defaultHero) return;
  players.SetCurHeroId(*defaultHero, false);
}

void GMHeroManager::SaveData() { SaveStoredRecord(SaveDataKey, *this); }

}  // namespace Vaskel
