#pragma once
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "data/gm_hero_info.h"
#include "engine/json_fields.h"

namespace Vaskel {

// Whether the player owns one hero, and its counter.
class GMHeroData {
 public:
  int32_t Id() const { return mId; }
  int32_t IsOpen() const { return mOpen; }
  int32_t Count() const { return mCount; }

  int32_t mId = 0;
  int32_t mOpen = 0;  // 1 owned, 0 not
  int32_t mCount = 0;
  static constexpr auto Fields = std::tuple{vk::engine::Field("mId", &GMHeroData::mId),
                                            vk::engine::Field("mOpen", &GMHeroData::mOpen),
                                            vk::engine::Field("mCount", &GMHeroData::mCount)};
};

// The heroes the player owns, stored under "HeroAndTrackData".
class GMHeroManager {
 public:
  static constexpr const char* SaveDataKey = "HeroAndTrackData";

  // Loaded or created on first use (the hero and init tables must be loaded); dropped
  // when the game shuts down.
  static GMHeroManager& Instance();
  static bool HasInstance();

  // A hero added to the table after the list was stored gets a not-owned entry with
  // count 0, saved at once, so every caller finds one.
  GMHeroData* FindData(int32_t heroId);
  bool FindOpenStatus(int32_t heroId, int32_t status);
  void unlockHero(const GMHeroInfo& row);
  int32_t FindCount(int32_t heroId, int32_t value);
  static const GMHeroInfo* GetHeroInfo(int32_t heroId);
  static void InitPlayerServiceHeroId();
  void SaveData();

  const std::vector<GMHeroData>& List() const { return mList; }

  std::vector<GMHeroData> mList;
  static constexpr auto Fields = std::tuple{vk::engine::Field("mList", &GMHeroManager::mList)};

 private:
  void Load();
  // Later entries with an id seen before replace the earlier one.
  void RebuildIndex();
  std::map<int32_t, size_t> mDictionary;
};

}  // namespace Vaskel
