#pragma once
// Building, copying, dumping and comparing a JSON value each recurse once per level of
// nesting, so text from outside (a server's answer, a stored record, a message of the
// SDK) is measured before it is parsed: past the limit it is refused, with the byte at
// which it went too deep. Nothing the game writes comes near the limit.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vk::engine {

inline constexpr int kMaxJsonNesting = 64;

// The offset of the bracket that opens level `limit + 1` (brackets inside strings do
// not count), or nullopt when the text stays within `limit` levels. The scan follows
// strings as a JSON parser does, so for any text it is an upper bound of the nesting
// a parser would build before it stops.
std::optional<std::size_t> FindJsonNestingPast(std::string_view text, int limit = kMaxJsonNesting);

// Empty when the text stays within the limit, else
// "JSON nested deeper than 64 levels at byte 80".
std::string JsonNestingError(std::string_view text, int limit = kMaxJsonNesting);

}  // namespace vk::engine
