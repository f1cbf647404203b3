#pragma once
#include <string>

namespace Vaskel {

// The one place the lessons reach the voice: pinyin in tone numbers ("lv4", "ma5"),
// said now or as soon as it is made. Silent when the voice is off.
void SayPinyin(const std::string& toneNumbered);
// Made ahead, so the first tap of a step sounds at once.
void PreparePinyin(const std::string& toneNumbered);

}  // namespace Vaskel
