#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Vaskel {

// A loaded font asset: the name the forms' texts use, and the system font file that
// fontconfig chose for it. Fonts are not shipped with the game; each asset names a
// family and a language the font must cover, and the machine supplies the file.
struct GameFont {
  std::string name;        // "BMFont1"
  std::string family;      // "Noto Sans CJK SC"
  std::string style;       // "Regular", "Bold"
  std::string language;    // a fontconfig language tag the font must cover, "zh-cn"
  std::string filePath;    // the resolved font file
  int faceIndex = 0;       // face within a collection file (.ttc)
};

// Reads a font asset: {"name": ..., "family": ..., "style": ..., "language": ...}.
// Names the asset and the member in `error` when the text is not such an object.
std::optional<GameFont> ParseFontAsset(std::string_view text, std::string_view assetName, std::string& error);

// Finds the font file through fontconfig. A match that does not cover the asset's
// language counts as none: fontconfig always answers some font, and a Latin one would
// draw every character of the game as a box.
bool ResolveFontFile(GameFont& font, std::string& error);

}  // namespace Vaskel
