#include "learning/tone_display.h"

#include "profile/gm_dictionary_data.h"

namespace Vaskel {

bool ToneDisplay::Enabled() { return GMDictionaryData::Instance().GetInt(SwitchKey, 1) != 0; }

}  // namespace Vaskel
