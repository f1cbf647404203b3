#include "data/data_row_catalogue.h"

// One of four files that compile the row classes' column walks, split so they build
// side by side.
namespace Vaskel {

#define INSTANTIATE(Row)                                                         \
  template bool ParseTextRow<Row>(Row&, std::string_view, std::string&);         \
  template bool ParseBinaryRow<Row>(Row&, std::span<const uint8_t>, std::string&); \
  template void WriteBinaryRecord<Row>(const Row&, BinaryWriter&);
INSTANTIATE(GMAMoralityInfo)
INSTANTIATE(GMCharacterInfo)
INSTANTIATE(GMGiftInfo)
INSTANTIATE(GMLevelInfo)
INSTANTIATE(GMLevelInfo4)
INSTANTIATE(GMParamInfo)
INSTANTIATE(GMSkillInfo)
INSTANTIATE(GMWeaponInfo)
INSTANTIATE(GMZJStatisticsInfo)
#undef INSTANTIATE

}  // namespace Vaskel
