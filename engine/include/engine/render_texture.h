#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

namespace vk::engine {

// A picture a camera draws into and an interface image shows (a RawImage). The
// engine keeps its size and a CPU copy of its pixels; a front end that draws on the
// GPU keeps its own copy too, and the headless one paints the CPU copy, so the
// texture always has defined contents tests can read.
class RenderTexture {
 public:
  static constexpr int MaxSide = 4096;
  // Sides are held to 1 … MaxSide; the pixels start transparent black.
  RenderTexture(int width, int height, std::string name = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Name() const { return name_; }

  // RGBA, 8 bits a channel, rows from the top.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // Transparent black outside the texture.
  Color GetPixel(int x, int y) const;
  void Fill(Color c);
  // The rectangle [x0, x1) × [y0, y1), cut to the texture.
  void FillRect(int x0, int y0, int x1, int y1, Color c);
  // Counts every change of the pixels, so a reader can tell a new picture.
  uint64_t Version() const { return version_; }

 private:
  int width_;
  int height_;
  std::string name_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 0;
};

}  // namespace vk::engine
