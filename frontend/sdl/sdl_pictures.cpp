#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sdl/gl_api.h"
#include "sdl/gl_textures.h"

namespace vk::frontend {

namespace {

// A software driver pays for every texel sampled and every pixel blended, so what a
// picture is made of decides how it is drawn.
void ReadCoverage(const SDL_Surface& rgba, GlTexture& t) {
  const auto* first = static_cast<const uint8_t*>(rgba.pixels);
  bool opaque = true, uniform = true;
  for (int y = 0; y < rgba.h && (opaque || uniform); ++y) {
    const auto* row = first + static_cast<ptrdiff_t>(y) * rgba.pitch;
    for (int x = 0; x < rgba.w; ++x) {
      const uint8_t* p = row + x * 4;
      opaque = opaque && p[3] == 255;
      uniform = uniform && p[0] == first[0] && p[1] == first[1] && p[2] == first[2] && p[3] == first[3];
    }
  }
  t.opaque = opaque;
  t.uniform = uniform && rgba.w > 0 && rgba.h > 0;
  if (t.uniform) t.uniformColor = {first[0] / 255.0f, first[1] / 255.0f, first[2] / 255.0f, first[3] / 255.0f};
}

}  // namespace

GlTexture UploadSurface(SDL_Surface* surface, float scale, bool mipmaps) {
  GlTexture t;
  if (!surface) return t;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  if (!rgba) return t;
  t.width = rgba->w;
  t.height = rgba->h;
  // Small pictures stay whole: shrinking them would blur what little they have.
  if (scale < 0.99f && rgba->w > 64 && rgba->h > 64) {
    const int w = std::max(1, static_cast<int>(std::ceil(static_cast<float>(rgba->w) * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(static_cast<float>(rgba->h) * scale)));
    if (SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888)) {
      if (SDL_SoftStretchLinear(rgba, nullptr, small, nullptr) == 0) {
        SDL_FreeSurface(rgba);
        rgba = small;
      } else {
        SDL_FreeSurface(small);
      }
    }
  }
  ReadCoverage(*rgba, t);
  t.texelsWide = rgba->w;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  t.bytes = static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4;
  int levels = 1;
  if (mipmaps) {
    // The smaller levels are made here rather than by the driver: a software driver
    // builds its own for a while on first use, which would hold up the first picture.
    SDL_Surface* level = rgba;
    while (level && (level->w > 1 || level->h > 1)) {
      SDL_Surface* half =
          SDL_CreateRGBSurfaceWithFormat(0, std::max(1, level->w / 2), std::max(1, level->h / 2), 32, SDL_PIXELFORMAT_ABGR8888);
      if (half && SDL_SoftStretchLinear(level, nullptr, half, nullptr) != 0) {
        SDL_FreeSurface(half);
        half = nullptr;
      }
      if (level != rgba) SDL_FreeSurface(level);
      level = half;
      if (!level) break;
      glPixelStorei(GL_UNPACK_ROW_LENGTH, level->pitch / 4);
      glTexImage2D(GL_TEXTURE_2D, levels++, GL_RGBA, level->w, level->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level->pixels);
      t.bytes += static_cast<size_t>(level->w) * static_cast<size_t>(level->h) * 4;
    }
    if (level && level != rgba) SDL_FreeSurface(level);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  SDL_FreeSurface(rgba);
  return t;
}

GlTexture LoadPicture(const std::string& file, float scale, bool mipmaps, std::string& error) {
  SDL_Surface* s = IMG_Load(file.c_str());
  if (!s) {
    error = IMG_GetError();
    return {};
  }
  GlTexture t = UploadSurface(s, scale, mipmaps);
  SDL_FreeSurface(s);
  if (!t.id) error = "the picture cannot be converted";
  return t;
}

bool TextCache::Open(const std::string& fontFile, std::string& error) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error = std::string("the font library cannot start: ") + TTF_GetError();
    return false;
  }
  TTF_Font* probe = TTF_OpenFont(fontFile.c_str(), 32);
  if (!probe) {
    error = "font " + fontFile + " cannot be opened: " + TTF_GetError();
    return false;
  }
  fontFile_ = fontFile;
  font_ = probe;
  fontSize_ = 32;
  return true;
}

void TextCache::Close() {
  for (auto& [k, e] : entries_)
    if (e.tex.id) glDeleteTextures(1, &e.tex.id);
  entries_.clear();
  if (font_) TTF_CloseFont(font_);
  font_ = nullptr;
  fontSize_ = 0;
  fontFile_.clear();
}

TTF_Font* TextCache::Font(int pixelSize) {
  if (!font_) return nullptr;
  if (pixelSize != fontSize_) {
    if (TTF_SetFontSize(font_, pixelSize) != 0) return nullptr;
    fontSize_ = pixelSize;
  }
  return font_;
}

const GlTexture* TextCache::Get(const std::string& utf8, int pixelSize, int wrapWidth, int lineAlign) {
  if (utf8.empty() || fontFile_.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 4, 512);
  auto key = std::make_tuple(utf8, pixelSize, wrapWidth, lineAlign);
  return Cached(key, [&] {
    GlTexture tex;
    if (TTF_Font* f = Font(pixelSize)) {
      SDL_Color white{255, 255, 255, 255};
      TTF_SetFontWrappedAlign(f, lineAlign == 1 ? TTF_WRAPPED_ALIGN_CENTER : lineAlign == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT);
      SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), white, static_cast<Uint32>(wrapWidth))
                                     : TTF_RenderUTF8_Blended(f, utf8.c_str(), white);
      if (s) {
        tex = UploadSurface(s);
        SDL_FreeSurface(s);
      }
    }
    return tex;
  });
}

namespace {
size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}
}  // namespace

const GlTexture* TextCache::GetRuns(const std::vector<Run>& runs, int wrapWidth, int lineAlign) {
  if (runs.empty() || fontFile_.empty()) return nullptr;
  // One key for the whole look: every run's colour, size and text.
  std::string key = "\x01";
  for (const Run& r : runs) {
    char look[64];
    std::snprintf(look, sizeof look, "%.3f,%.3f,%.3f,%.3f,%d|", r.color.r, r.color.g, r.color.b, r.color.a, r.pixelSize);
    key += look;
    key += r.text;
    key += '\x02';
  }
  return Cached(std::make_tuple(key, 0, wrapWidth, lineAlign), [&] {
    GlTexture tex;
    if (SDL_Surface* s = RenderRuns(runs, wrapWidth, lineAlign)) {
      tex = UploadSurface(s);
      SDL_FreeSurface(s);
    }
    return tex;
  });
}

// Lays the runs out a character at a time, so lines of Chinese break anywhere and a
// run may change colour in the middle of a line; each line's characters stand on one
// baseline whatever their size.
SDL_Surface* TextCache::RenderRuns(const std::vector<Run>& runs, int wrapWidth, int lineAlign) {
  struct Piece {
    std::string text;
    size_t run = 0;
    int width = 0;
  };
  struct Line {
    std::vector<Piece> pieces;
    int width = 0, ascent = 0, height = 0;
  };
  std::vector<Line> lines(1);
  auto finishLine = [&] { lines.emplace_back(); };
  for (size_t r = 0; r < runs.size(); ++r) {
    const int px = std::clamp(runs[r].pixelSize, 4, 512);
    TTF_Font* f = Font(px);
    if (!f) return nullptr;
    const int ascent = TTF_FontAscent(f), height = TTF_FontLineSkip(f);
    const std::string& text = runs[r].text;
    for (size_t i = 0; i < text.size();) {
      const size_t n = std::min(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
      std::string ch = text.substr(i, n);
      i += n;
      Line* line = &lines.back();
      line->ascent = std::max(line->ascent, ascent);
      line->height = std::max(line->height, height);
      if (ch == "\n") {
        finishLine();
        lines.back().ascent = ascent;
        lines.back().height = height;
        continue;
      }
      int w = 0, h = 0;
      if (TTF_SizeUTF8(f, ch.c_str(), &w, &h) != 0) continue;
      if (wrapWidth > 0 && line->width + w > wrapWidth && !line->pieces.empty()) {
        finishLine();
        line = &lines.back();
        line->ascent = ascent;
        line->height = height;
        if (ch == " ") continue;
      }
      if (!line->pieces.empty() && line->pieces.back().run == r) {
        line->pieces.back().text += ch;
        line->pieces.back().width += w;
      } else {
        line->pieces.push_back({ch, r, w});
      }
      line->width += w;
    }
  }
  int width = 1, height = 0;
  for (const Line& l : lines) {
    width = std::max(width, l.width);
    height += l.height;
  }
  if (height <= 0) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 0, 0, 0, 0));
  int y = 0;
  for (const Line& l : lines) {
    int x = lineAlign == 1 ? (width - l.width) / 2 : lineAlign == 2 ? width - l.width : 0;
    for (const Piece& p : l.pieces) {
      const Run& run = runs[p.run];
      TTF_Font* f = Font(std::clamp(run.pixelSize, 4, 512));
      auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
      SDL_Color c{channel(run.color.r), channel(run.color.g), channel(run.color.b), channel(run.color.a)};
      if (SDL_Surface* piece = f ? TTF_RenderUTF8_Blended(f, p.text.c_str(), c) : nullptr) {
        // Pieces never overlap, so each is copied as it is, its own alpha kept.
        SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
        SDL_Rect to{x, y + l.ascent - TTF_FontAscent(f), piece->w, piece->h};
        SDL_BlitSurface(piece, nullptr, out, &to);
        SDL_FreeSurface(piece);
      }
      x += p.width;
    }
    y += l.height;
  }
  return out;
}

}  // namespace vk::frontend
