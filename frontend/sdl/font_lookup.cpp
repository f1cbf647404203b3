/*
 * Asks fontconfig for the font closest to a name and returns its file path, or nothing if the
 * required language is not covered.
 */
#include "sdl/font_lookup.h"

#include <fontconfig/fontconfig.h>

namespace vk::frontend {

std::optional<std::string> FindFontFile(const std::string& family, const std::string& requireLang) {
  if (!FcInit()) return std::nullopt;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return std::nullopt;
  if (!requireLang.empty()) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(requireLang.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::optional<std::string> path;
  // Fontconfig answers with the nearest font even when the family is not installed, hence the
  // separate language check on the result.
  if (match) {
    FcChar8* file = nullptr;
    FcLangSet* langs = nullptr;
    bool langOk = requireLang.empty();
    if (!langOk && FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch)
      langOk = FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(requireLang.c_str())) != FcLangDifferentLang;
    if (langOk && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      path = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return path;
}

}  // namespace vk::frontend
