#include "learning/pinyin_display.h"

namespace Vaskel {

std::string PinyinDisplay::ToDisplay(std::string_view spelling) {
  std::string out;
  out.reserve(spelling.size() + 2);
  for (char c : spelling) {
    // Pinyin has no v of its own: wherever a spelling holds one, it stands for ü.
    if (c == 'v')
      out += "ü";
    else if (c == 'V')
      out += "Ü";
    else
      out += c;
  }
  return out;
}

}  // namespace Vaskel
