#include <fontconfig/fontconfig.h>

#include <memory>

#include "ui/game_font.h"

namespace Vaskel {

bool ResolveFontFile(GameFont& font, std::string& error) {
  if (!FcInit()) {
    error = "fontconfig could not be initialised";
    return false;
  }
  std::string query = font.family;
  if (!font.style.empty()) query += ":style=" + font.style;
  if (!font.language.empty()) query += ":lang=" + font.language;

  auto destroyPattern = [](FcPattern* p) { FcPatternDestroy(p); };
  std::unique_ptr<FcPattern, decltype(destroyPattern)> pattern(
      FcNameParse(reinterpret_cast<const FcChar8*>(query.c_str())), destroyPattern);
  if (!pattern) {
    error = "font '" + font.name + "': fontconfig cannot read the query '" + query + "'";
    return false;
  }
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, decltype(destroyPattern)> match(FcFontMatch(nullptr, pattern.get(), &result),
                                                             destroyPattern);
  const std::string hint = " (install a CJK font, for example the Debian package fonts-noto-cjk)";
  if (!match || result != FcResultMatch) {
    error = "font '" + font.name + "': no installed font matches '" + query + "'" + hint;
    return false;
  }
  if (!font.language.empty()) {
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(match.get(), FC_LANG, 0, &langs) != FcResultMatch ||
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(font.language.c_str())) == FcLangDifferentLang) {
      error = "font '" + font.name + "': no installed font covers the language '" + font.language + "'" + hint;
      return false;
    }
  }
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) {
    error = "font '" + font.name + "': fontconfig matched a font without a file";
    return false;
  }
  int index = 0;
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  font.filePath = reinterpret_cast<const char*>(file);
  font.faceIndex = index;
  return true;
}

}  // namespace Vaskel
