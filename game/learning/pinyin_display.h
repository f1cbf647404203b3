#pragma once
#include <string>
#include <string_view>

namespace Vaskel {

// Pinyin as a child reads it. The tables spell ü as v, the letter a keyboard types for
// it ("lv", "nve"); what is shown writes ü. Only the display changes: keys and the
// spelling checked against them keep v.
class PinyinDisplay {
 public:
  // One letter or a whole spelling: every v (V) becomes ü (Ü); the rest is kept as is,
  // marks and bars included.
  static std::string ToDisplay(std::string_view spelling);
};

}  // namespace Vaskel
