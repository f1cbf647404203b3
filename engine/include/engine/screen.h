#pragma once
#include "engine/engine.h"
#include "engine/math.h"

namespace vk::engine {

// The size of the drawing surface in pixels. Front ends set it when the window opens
// or resizes; headless runs keep the portrait phone default. Screen coordinates are
// pixels from the top-left corner, y growing downward, everywhere in the engine.
class Screen : public EngineService {
 public:
  explicit Screen(Engine&) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  float Dpi() const { return dpi_; }
  Vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // Sizes below one pixel are raised to one: a zero-sized screen would divide by zero
  // in every layout and projection.
  void SetSize(int width, int height) {
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
  }
  void SetDpi(float dpi) { dpi_ = dpi > 0 ? dpi : dpi_; }

 private:
  int width_ = 1080;
  int height_ = 1920;
  float dpi_ = 440;
};

}  // namespace vk::engine
