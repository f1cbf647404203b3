#include "engine/render_texture.h"

#include <algorithm>
#include <cmath>

namespace vk::engine {

namespace {
uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

RenderTexture::RenderTexture(int width, int height, std::string name)
    : width_(std::clamp(width, 1, MaxSide)),
      height_(std::clamp(height, 1, MaxSide)),
      name_(std::move(name)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

Color RenderTexture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void RenderTexture::Fill(Color c) { FillRect(0, 0, width_, height_, c); }

void RenderTexture::FillRect(int x0, int y0, int x1, int y1, Color c) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  ++version_;
  if (x0 >= x1 || y0 >= y1) return;
  const uint8_t rgba[4] = {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
  for (int y = y0; y < y1; ++y) {
    uint8_t* row = pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + x0) * 4;
    for (int x = x0; x < x1; ++x, row += 4) std::copy(rgba, rgba + 4, row);
  }
}

}  // namespace vk::engine
