#pragma once
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui_graphic.h"

namespace vk::engine {

enum class MeshShapeKind { Box, Sphere, Capsule, Cylinder, Plane, Quad };

// A simple solid drawn at its object's pose, of unit size scaled by the transform
// (Box 1x1x1, Sphere diameter 1, Capsule and Cylinder 1 wide and 2 high, Plane 10x10
// in x-z, Quad 1x1 in x-y), for every camera whose culling mask holds its layer.
//
// Template properties: shape ("Box" | "Sphere" | "Capsule" | "Cylinder" | "Plane" |
// "Quad"), color (hex), material (name), texture (name).
class MeshShape : public Component {
 public:
  const char* TypeName() const override { return "MeshShape"; }
  MeshShapeKind shape = MeshShapeKind::Box;
  Color color{};
  std::string material;
  std::string texture;
};

// Text standing in the world, such as the letters on road tiles. fontSize is the line
// height in world units; the text faces the object's -z (towards a camera behind it).
//
// Template properties: text, font, fontSize (float), color, alignment (TextAnchor name).
class Text3D : public Component {
 public:
  const char* TypeName() const override { return "Text3D"; }
  // The share of fontSize a glyph's em takes when drawn: what the renderer draws and
  // what a size check measures agree through it.
  static constexpr float EmPerFontSize = 0.85f;
  std::string text;
  std::string font;
  float fontSize = 1;
  Color color{};
  TextAnchor alignment = TextAnchor::MiddleCenter;
};

// A flat picture in the world, one world unit per 100 sprite pixels, drawn after the
// solids in sortingOrder.
//
// Template properties: sprite, color, sortingOrder, flipX, flipY.
class SpriteRenderer : public Component {
 public:
  const char* TypeName() const override { return "SpriteRenderer"; }
  std::string sprite;
  Color color{};
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;
};

}  // namespace vk::engine
