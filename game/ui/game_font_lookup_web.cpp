#include "ui/game_font.h"

namespace Vaskel {

// The browser draws text with its own fonts: the family is handed to the canvas as a
// CSS font list, with the families a tablet or a Chromebook has for Chinese after it,
// so a machine without the asset's family still draws characters, not boxes.
bool ResolveFontFile(GameFont& font, std::string& error) {
  if (font.family.find_first_of("\";{}") != std::string::npos) {
    error = "font '" + font.name + "': the family '" + font.family + "' cannot be named in CSS";
    return false;
  }
  font.filePath = "\"" + font.family + "\", \"Noto Sans SC\", \"PingFang SC\", \"Hiragino Sans GB\", " +
                  "\"Microsoft YaHei\", \"Droid Sans Fallback\", sans-serif";
  font.faceIndex = 0;
  return true;
}

}  // namespace Vaskel
