#pragma once
// The protocol's wire form: Base64 of GZip of UTF-8 text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pinyinrun_server {

std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);
std::string Gzip(std::string_view text);
// nullopt for bytes that are not a whole gzip stream or inflate past `maxBytes`.
std::optional<std::string> Gunzip(std::string_view bytes, size_t maxBytes);

inline std::string Pack(std::string_view text) { return Base64Encode(Gzip(text)); }

}  // namespace pinyinrun_server
