#pragma once
#include <array>
#include <string_view>

namespace Vaskel {

// The guide's seven one-time steps, in the order a new player meets them. Each is
// stored done under its own name.
struct GuideEunm {
  static constexpr const char* GuideKey_0 = "GuideKey_0";  // first match race: the first letter
  static constexpr const char* GuideKey_1 = "GuideKey_1";  // the rest of that race
  static constexpr const char* GuideKey_2 = "GuideKey_2";  // first hit-brick race: the first word's letters
  static constexpr const char* GuideKey_3 = "GuideKey_3";  // that word complete: confirm it
  static constexpr const char* GuideKey_4 = "GuideKey_4";  // a wrong letter: delete it
  static constexpr const char* GuideKey_5 = "GuideKey_5";  // home: the shop button
  static constexpr const char* GuideKey_6 = "GuideKey_6";  // shop: the random unlock
  static constexpr std::array<std::string_view, 7> Keys = {GuideKey_0, GuideKey_1, GuideKey_2, GuideKey_3,
                                                           GuideKey_4, GuideKey_5, GuideKey_6};
};

}  // namespace Vaskel
