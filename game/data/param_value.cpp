/*
 * Turns per-mode parameter text into fixed arrays of four entries. Both parsers cut at "|", check
 * the count, then convert piece by piece; the first failure fills error and returns nullopt, so no
 * partial array gets out.
 */
#include "data/param_value.h"

#include <vector>

#include "data/data_table_extension.h"

namespace Vaskel::ParamValue {

namespace {
// Keeps empty pieces, so "3||2" gives three and an empty text gives one. The pieces are views into
// text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    pieces.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return pieces;
    start = at + 1;
  }
}

std::string Where(int paramId) { return "parameter " + std::to_string(paramId) + ": "; }
}  // namespace

std::optional<std::array<CorrectRateRange, ModeCount>> ParseCorrectRates(int paramId, std::string_view text,
                                                                         std::string& error) {
  const auto ranges = Split(text, '|');
  // Checked before the loop, because the loop writes out[i] for each range and out has room for
  // four.
  if (ranges.size() != ModeCount) {
    error = Where(paramId) + "\"" + std::string(text) + "\" has " + std::to_string(ranges.size()) +
            " range(s), one per battle mode (4) expected";
    return std::nullopt;
  }
  std::array<CorrectRateRange, ModeCount> out{};
  for (size_t i = 0; i < ranges.size(); ++i) {
    const auto bounds = Split(ranges[i], '-');
    // The size test comes first so that bounds[1] is not read when there is no "-". A minus sign
    // also counts as a separator: "-0.1-0.3" gives three pieces and is refused.
    auto low = bounds.size() == 2 ? DataTableExtension::ParseFloat(bounds[0]) : std::nullopt;
    auto high = bounds.size() == 2 ? DataTableExtension::ParseFloat(bounds[1]) : std::nullopt;
    if (!low || !high) {
      error = Where(paramId) + "range " + std::to_string(i + 1) + " \"" + std::string(ranges[i]) +
              "\" is not two numbers separated by \"-\"";
      return std::nullopt;
    }
    out[i] = {*low, *high};
  }
  return out;
}

std::optional<std::array<float, ModeCount>> ParseModeFloats(int paramId, std::string_view text, std::string& error) {
  const auto pieces = Split(text, '|');
  if (pieces.size() != ModeCount) {
    error = Where(paramId) + "\"" + std::string(text) + "\" has " + std::to_string(pieces.size()) +
            " value(s), one per battle mode (4) expected";
    return std::nullopt;
  }
  std::array<float, ModeCount> out{};
  for (size_t i = 0; i < pieces.size(); ++i) {
    auto v = DataTableExtension::ParseFloat(pieces[i]);
    if (!v) {
      // Positions in the message count from 1, so a bad third entry, index 2, is reported as value
      // 3.
      error = Where(paramId) + "value " + std::to_string(i + 1) + " \"" + std::string(pieces[i]) + "\" is not a number";
      return std::nullopt;
    }
    out[i] = *v;
  }
  return out;
}

}  // namespace Vaskel::ParamValue
