#include "data/data_row_catalogue.h"

// One of four files that compile the row classes' column walks, split so they build
// side by side.
namespace Vaskel {

#define INSTANTIATE(Row)                                                         \
  template bool ParseTextRow<Row>(Row&, std::string_view, std::string&);         \
  template bool ParseBinaryRow<Row>(Row&, std::span<const uint8_t>, std::string&); \
  template void WriteBinaryRecord<Row>(const Row&, BinaryWriter&);
INSTANTIATE(GMAEnergyInfo)
INSTANTIATE(GMBattlePatternInfo)
INSTANTIATE(GMEntityInfo)
INSTANTIATE(GMInitInfo)
INSTANTIATE(GMLevelInfo2)
INSTANTIATE(GMNameInfo)
INSTANTIATE(GMRankInfo)
INSTANTIATE(GMUIFormInfo)
INSTANTIATE(GMZJDictionaryInfo)
INSTANTIATE(GMMusicInfo)
INSTANTIATE(GMLessonInfo)
#undef INSTANTIATE

}  // namespace Vaskel
