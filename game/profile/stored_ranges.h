#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace Vaskel {

class GMUserData;

// The ranges of the numbers the game keeps on the device. A stored number outside its
// range (a hand-edited or damaged file, an old build's overflow) is brought into it
// when read, with one log line; every addition saturates at the range's ends, so no
// balance can overflow into a negative one and no count can go below nothing.
namespace StoredRanges {
// Far below the integer limit, so a doubled or five-fold reward added to a capped
// balance never comes near it.
inline constexpr int64_t CurrencyCap = 1'000'000'000;
inline constexpr int64_t CountCap = 1'000'000'000;
// Levels past the end of a level table are played with texts drawn again.
inline constexpr int64_t ModeLevelCap = 1'000'000;
// The last tick of the year 9999, the end of the check-in record's calendar.
inline constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

// value + amount, brought into [lo, hi], without overflowing on the way.
int64_t Add(int64_t value, int64_t amount, int64_t lo, int64_t hi);
inline int32_t Add32(int32_t value, int64_t amount, int64_t lo, int64_t hi) {
  return static_cast<int32_t>(Add(value, amount, lo, hi));
}

// Brings every number of a profile into its range, logging each field it changes.
// `highestPlayerLevel` is the last level of the experience table when it is loaded.
// True when something changed.
bool BringProfileIntoRange(GMUserData& profile, std::optional<int32_t> highestPlayerLevel);

// A stored mode level in [1, ModeLevelCap]; logs under `key` when it changed it.
int32_t ModeLevelInRange(int64_t stored, std::string_view key);
}  // namespace StoredRanges

}  // namespace Vaskel
