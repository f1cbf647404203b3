#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "engine/math.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace vk::frontend {

struct GlTexture {
  unsigned id = 0;
  int width = 0, height = 0;
};

// Uploads an SDL surface (any format) as an RGBA texture.
GlTexture UploadSurface(SDL_Surface* surface);

// Pictures by sprite name, loaded once through a resolver that maps the name to a
// PNG file; names that resolve to nothing are remembered as missing so a broken
// asset costs one log line, not one per frame.
class SpriteCache {
 public:
  using Resolver = std::function<std::optional<std::string>(const std::string& spriteName)>;
  void SetResolver(Resolver r) { resolver_ = std::move(r); }
  const GlTexture* Get(const std::string& spriteName);
  void Clear();

 private:
  Resolver resolver_;
  std::map<std::string, GlTexture> loaded_;
};

// Rendered lines of text, cached by content, font size and wrap width.
class TextCache {
 public:
  bool Open(const std::string& fontFile, std::string& error);
  void Close();
  bool IsOpen() const { return !fonts_.empty() || !fontFile_.empty(); }
  // White text (tinted when drawn); wrapWidth 0 means one line. Wrapped lines line up
  // left (0), centred (1) or right (2).
  const GlTexture* Get(const std::string& utf8, int pixelSize, int wrapWidth, int lineAlign = 0);
  // Drops textures not asked for since the last call, so changing counters do not grow the cache.
  void EndFrame();

 private:
  TTF_Font* Font(int pixelSize);
  struct Entry {
    GlTexture tex;
    bool used = true;
  };
  std::string fontFile_;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, int, int>, Entry> entries_;
};

}  // namespace vk::frontend
