#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace vk::frontend {

struct GlTexture {
  unsigned id = 0;
  int width = 0, height = 0;  // the picture's own size, which sizes what is drawn
  int texelsWide = 0;         // what is kept of it, after shrinking
  size_t bytes = 0;           // what the texture holds, its smaller levels included
  // Every texel fully opaque: drawn at full alpha it needs no blending.
  bool opaque = false;
  // Every texel the same colour: drawn as that colour, nothing sampled.
  bool uniform = false;
  engine::Color uniformColor;
};

// Uploads an SDL surface (any format) as an RGBA texture, shrunk by `scale` (at most 1)
// and with smaller levels for drawing it smaller still when `mipmaps`.
GlTexture UploadSurface(SDL_Surface* surface, float scale = 1, bool mipmaps = false);

// Decodes a picture file and uploads it as UploadSurface does; a texture without an id
// and the reason in `error` when it cannot be read.
GlTexture LoadPicture(const std::string& file, float scale, bool mipmaps, std::string& error);

// Pictures by sprite name, loaded once through a resolver that maps the name to a
// PNG file; names that resolve to nothing are remembered as missing so a broken
// asset costs one log line, not one per frame. Pictures are kept at the size the
// screen draws them (authored for the reference canvas, shrunk with the window), and
// the pictures not drawn for longest go once the cache holds more than its budget.
class SpriteCache {
 public:
  using Resolver = std::function<std::optional<std::string>(const std::string& spriteName)>;
  void SetResolver(Resolver r) { resolver_ = std::move(r); }
  // The window's size against the reference canvas; a change reloads at the new size.
  void SetDrawScale(float scale);
  // The budget at a half-size window; a larger window draws larger pictures and gets more.
  void SetBudgetBytes(size_t bytes) { budget_ = bytes; }
  // `shrinks`: drawn smaller than loaded (on world shapes, far from the camera), so it is
  // kept with smaller levels; the interface draws its pictures at the size they are kept.
  const GlTexture* Get(const std::string& spriteName, bool shrinks = false);
  // The time (seconds) of the frame about to be drawn, which pictures asked for remember.
  void BeginFrame(double now) { now_ = now; }
  // Called once a frame: evicts over the budget, never a picture of this frame.
  void EndFrame();
  // Drops the pictures last drawn before `since`: on a still screen, what is not on it
  // and was not for a while gives its memory back.
  // Answers the bytes let go.
  size_t DropDrawnBefore(double since);
  size_t Bytes() const { return bytes_; }
  void Clear();

 private:
  struct Entry {
    GlTexture tex;
    std::string file;
    uint64_t lastUsed = 0;
    double lastDrawn = 0;
    bool mipmapped = false;
  };
  Resolver resolver_;
  std::map<std::string, Entry> loaded_;
  // Several names may resolve to one file; it is decoded once.
  std::map<std::string, std::string> nameToFile_;
  float scale_ = 1;
  size_t budget_ = size_t{24} << 20;
  size_t bytes_ = 0;
  uint64_t frame_ = 1;
  double now_ = 0;
};

// Rendered lines of text, cached by content, font size and wrap width.
class TextCache {
 public:
  bool Open(const std::string& fontFile, std::string& error);
  void Close();
  bool IsOpen() const { return !fontFile_.empty(); }
  // White text (tinted when drawn); wrapWidth 0 means one line. Wrapped lines line up
  // left (0), centred (1) or right (2).
  const GlTexture* Get(const std::string& utf8, int pixelSize, int wrapWidth, int lineAlign = 0);
  // Text in runs of their own colour and pixel size, laid out here (a run's unset
  // colour is `base`); drawn untinted but for its alpha.
  struct Run {
    std::string text;
    engine::Color color;
    int pixelSize = 0;
  };
  const GlTexture* GetRuns(const std::vector<Run>& runs, int wrapWidth, int lineAlign = 0);
  // Drops textures not asked for since the last call, so changing counters do not grow the cache.
  void EndFrame();

 private:
  TTF_Font* Font(int pixelSize);
  SDL_Surface* RenderRuns(const std::vector<Run>& runs, int wrapWidth, int lineAlign);
  struct Entry {
    GlTexture tex;
    bool used = true;
  };
  using Key = std::tuple<std::string, int, int, int>;
  // The texture kept under the key, drawn (and kept, even when drawing gave nothing)
  // the first time it is asked for; marked used for this frame.
  const GlTexture* Cached(const Key& key, const std::function<GlTexture()>& draw);
  std::string fontFile_;
  // One face for every size: a Chinese font's face is large, and a tween of a font size
  // must not open one per size it passes.
  TTF_Font* font_ = nullptr;
  int fontSize_ = 0;
  std::map<Key, Entry> entries_;
};

}  // namespace vk::frontend
