/*
 * Converts a named text to a number and logs the service, key and text when that fails. A failure
 * comes back as nullopt, so the fallback value is the caller's choice.
 */
#include "data/game_tables.h"

#include "data/data_table_extension.h"
#include "util/gm_debug.h"

namespace Vaskel {

namespace {
// T cannot be deduced from the arguments, so callers name it to get the matching empty optional.
template <class T>
std::optional<T> Report(std::string_view service, std::string_view key, std::string_view text, const char* kind) {
  GMDebug::Error(std::string(service) + ": the value \"" + std::string(text) + "\" of key \"" + std::string(key) +
                    "\" is not " + kind);
  return std::nullopt;
}
}  // namespace

std::optional<int> ParseNamedInt(std::string_view service, std::string_view key, std::string_view text) {
  if (auto v = DataTableExtension::ParseInt(text)) return v;
  return Report<int>(service, key, text, "an integer");
}

std::optional<float> ParseNamedFloat(std::string_view service, std::string_view key, std::string_view text) {
  if (auto v = DataTableExtension::ParseFloat(text)) return v;
  return Report<float>(service, key, text, "a number");
}

}  // namespace Vaskel
