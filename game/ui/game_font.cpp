#include "ui/game_font.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace Vaskel {

std::optional<GameFont> ParseFontAsset(std::string_view text, std::string_view assetName, std::string& error) {
  auto where = [&](const std::string& what) { error = std::string(assetName) + ": " + what; };
  // The false argument turns exceptions off, so broken JSON comes back as a discarded value and is
  // refused below.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    where("not a JSON object");
    return std::nullopt;
  }
  GameFont font;
  struct Member {
    const char* key;
    std::string* into;
    bool required;
  };
  // Each row points into the local font. A required member may be neither missing nor empty; an
  // optional one may be both, but a value that is not a string is refused there too.
  const Member members[] = {{"name", &font.name, true},
                            {"family", &font.family, true},
                            {"style", &font.style, false},
                            {"language", &font.language, false}};
  for (const Member& m : members) {
    auto it = json.find(m.key);
    if (it == json.end()) {
      if (!m.required) continue;
      where(std::string("member \"") + m.key + "\" is missing");
      return std::nullopt;
    }
    if (!it->is_string() || (m.required && it->get<std::string>().empty())) {
      where(std::string("member \"") + m.key + "\" must be a non-empty string");
      return std::nullopt;
    }
    *m.into = it->get<std::string>();
  }
  return font;
}

}  // namespace Vaskel
