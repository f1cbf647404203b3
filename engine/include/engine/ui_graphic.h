#pragma once
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render_texture.h"

namespace vk::engine {

// Something a UI object draws inside its RectTransform. raycastTarget decides whether
// it catches taps; an object without a graphic that catches taps is transparent to them.
class Graphic : public Component {
 public:
  Color color{};
  bool raycastTarget = true;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right,
// 2 top, 3 left (where the sweep starts).
enum class FillOrigin { Origin0 = 0, Origin1 = 1, Origin2 = 2, Origin3 = 3 };

// Template properties: sprite (asset name text), color (hex "RRGGBBAA"), raycastTarget,
// type ("Simple" | "Sliced" | "Tiled" | "Filled"), fillMethod ("Horizontal" |
// "Vertical" | "Radial90" | "Radial180" | "Radial360"), fillOrigin (int 0..3),
// fillAmount (0..1), fillClockwise, preserveAspect.
class Image : public Graphic {
 public:
  const char* TypeName() const override { return "Image"; }
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float FillAmount() const { return fillAmount_; }
  // Kept within 0..1 so a bar fed a ratio above one never overdraws its frame.
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1;
};

// 9-way placement of text inside its rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// Shows a texture a camera draws into (the texture is set by code, not by the
// template), stretched over its rectangle and tinted by its colour; nothing is drawn
// without one. Template properties: color, raycastTarget.
class RawImage : public Graphic {
 public:
  const char* TypeName() const override { return "RawImage"; }
  std::shared_ptr<RenderTexture> texture;
};

// Template properties: text (UTF-8), font (font name), fontSize (int, canvas units),
// color, alignment ("UpperLeft" ... "LowerRight"), horizontalOverflow ("Wrap" |
// "Overflow"), verticalOverflow ("Truncate" | "Overflow"), lineSpacing, richText,
// raycastTarget. With richText (the default) colour and size markup in the text is
// drawn as runs of that colour and size, never shown as characters (rich_text.h).
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  const char* TypeName() const override { return "Text"; }
  std::string text;
  std::string font;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  bool richText = true;
  // Shrinking text to fit is not offered; the flag exists so authored values survive.
  bool resizeTextForBestFit = false;
};

}  // namespace vk::engine
