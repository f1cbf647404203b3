#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Vaskel {

// A robot accuracy band: lowest and highest fraction of right letters.
struct CorrectRateRange {
  float low = 0, high = 0;
};

// The parameter texts of the parameter table, checked when first read: one entry per
// battle mode, so a short or malformed row is a clear error naming the parameter
// rather than an index past the end later in a battle.
namespace ParamValue {
inline constexpr int ModeCount = 4;

// "0.25-0.38|0.28-0.42|0.25-0.40|0.30-0.45": exactly four ranges of two numbers.
std::optional<std::array<CorrectRateRange, ModeCount>> ParseCorrectRates(int paramId, std::string_view text,
                                                                         std::string& error);
// "3|3|2.5|2": exactly four numbers.
std::optional<std::array<float, ModeCount>> ParseModeFloats(int paramId, std::string_view text, std::string& error);
}  // namespace ParamValue

}  // namespace Vaskel
