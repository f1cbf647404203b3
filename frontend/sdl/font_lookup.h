#pragma once
#include <optional>
#include <string>

namespace vk::frontend {

// Finds a font file through fontconfig. `family` is a fontconfig pattern such as
// "Noto Sans CJK SC"; `requireLang` ("zh-cn") makes sure the font can draw Chinese.
// Returns nothing when no installed font matches.
std::optional<std::string> FindFontFile(const std::string& family, const std::string& requireLang);

// The Debian package that provides a CJK font, for the message when none is found.
inline constexpr const char* kCjkFontPackage = "fonts-noto-cjk";

}  // namespace vk::frontend
