#include "data/data_row_catalogue.h"

// One of four files that compile the row classes' column walks, split so they build
// side by side.
namespace Vaskel {

#define INSTANTIATE(Row)                                                         \
  template bool ParseTextRow<Row>(Row&, std::string_view, std::string&);         \
  template bool ParseBinaryRow<Row>(Row&, std::span<const uint8_t>, std::string&); \
  template void WriteBinaryRecord<Row>(const Row&, BinaryWriter&);
INSTANTIATE(GMAIntelligenceInfo)
INSTANTIATE(GMBlockInfo)
INSTANTIATE(GMFashionInfo)
INSTANTIATE(GMLearningPointInfo)
INSTANTIATE(GMLevelInfo3)
INSTANTIATE(GMOnLineRewardInfo)
INSTANTIATE(GMRewardInfo)
INSTANTIATE(GMUISoundInfo)
INSTANTIATE(GMZJEffectInfo)
#undef INSTANTIATE

}  // namespace Vaskel
