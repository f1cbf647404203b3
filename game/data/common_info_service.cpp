/*
 * Looks up rows in three game tables, by row id for effects and adverts and by a scan for
 * statistics, asking for the table on each call instead of keeping a pointer to it.
 */
#include "data/common_info_service.h"

#include "data/game_tables.h"

namespace Vaskel {

const GMZJStatisticsInfo* CommonInfoService::FindStatisticsInfo(int eventId, int idx) const {
  const auto* table = GetGameTable<GMZJStatisticsInfo>();
  if (!table) return nullptr;
  // The event and its variant are ordinary fields, not the row id, hence the walk.
  for (const GMZJStatisticsInfo* row : table->GetAllDataRows())
    if (row->EventId == eventId && row->Idx == idx) return row;
  return nullptr;
}

const GMZJEffectInfo* CommonInfoService::FindEffectInfo(int eId) const {
  const auto* table = GetGameTable<GMZJEffectInfo>();
  return table ? table->GetDataRow(eId) : nullptr;
}

const GMZJAdvertisingInfo* CommonInfoService::FindAdInfo(int aId) const {
  const auto* table = GetGameTable<GMZJAdvertisingInfo>();
  return table ? table->GetDataRow(aId) : nullptr;
}

}  // namespace Vaskel
