#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace vk::engine {

// A stretch of a text drawn in one colour and size. Unset fields take the text
// control's own colour and size.
struct TextRun {
  std::string text;
  std::optional<Color> color;
  std::optional<int> size;  // canvas units, like Text::fontSize
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Texts from the tables carry markup: <color=#RRGGBB> or <color=#RRGGBBAA> … </color>
// and <size=N> … </size>, nested as they like, and <b> … </b> and <i> … </i>, which
// only group (the game's one face has no bold or italic). The tags are never shown:
// a text is cut into runs at them. Anything that is not one of these tags, a tag
// whose value does not read, or a closing tag with nothing open to close, is shown
// as written, so a stray "<" in a level's text loses nothing. Tags left open run to
// the end. Neighbouring runs of the same look are joined.
std::vector<TextRun> ParseRichText(std::string_view text);

// The text as a child reads it: the runs' text, without the tags.
std::string PlainText(std::string_view text);

// Whether any run of the text has a colour or size of its own.
bool HasStyledRuns(const std::vector<TextRun>& runs);

}  // namespace vk::engine
