#pragma once

namespace Vaskel {

// Whether the tiles and the verse line show pinyin as school writes it, tone marks
// and ü included ("lǜ"), or the bare letters the keys type ("lv"). On by default.
struct ToneDisplay {
  static constexpr const char* SwitchKey = "ToneSwitch";  // dictionary: "1" on, "0" off
  static bool Enabled();
};

}  // namespace Vaskel
