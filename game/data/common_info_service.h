#pragma once

#include "data/gm_zj_advertising_info.h"
#include "data/gm_zj_effect_info.h"
#include "data/gm_zj_statistics_info.h"
#include "util/singleton.h"

namespace Vaskel {

// Analytics event templates, effects and advert placements. Each lookup answers
// nullptr when there is no such row or the table is not loaded.
class CommonInfoService : public VKInstance<CommonInfoService> {
 public:
  void InitData() override {}

  // The first template, in table order, for the event and its variant.
  const GMZJStatisticsInfo* FindStatisticsInfo(int eventId, int idx) const;
  const GMZJEffectInfo* FindEffectInfo(int eId) const;
  const GMZJAdvertisingInfo* FindAdInfo(int aId) const;

 private:
  friend class VKInstance<CommonInfoService>;
  CommonInfoService() = default;
};

}  // namespace Vaskel
