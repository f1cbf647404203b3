#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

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
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.used = true;
    return it->second.tex.id ? &it->second.tex : nullptr;
  }
  Entry e;
  if (TTF_Font* f = Font(pixelSize)) {
    SDL_Color white{255, 255, 255, 255};
    TTF_SetFontWrappedAlign(f, lineAlign == 1 ? TTF_WRAPPED_ALIGN_CENTER : lineAlign == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), white, static_cast<Uint32>(wrapWidth))
                                   : TTF_RenderUTF8_Blended(f, utf8.c_str(), white);
    if (s) {
      e.tex = UploadSurface(s);
      SDL_FreeSurface(s);
    }
  }
  auto& slot = entries_[key] = e;
  return slot.tex.id ? &slot.tex : nullptr;
}

void TextCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used) {
      if (it->second.tex.id) glDeleteTextures(1, &it->second.tex.id);
      it = entries_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace vk::frontend
