/*
 * Turns pictures and text into GL textures and caches them. Both caches go through UploadSurface
 * and also store failures, as entries with id 0, for which Get returns null. Sprites stay until
 * Clear, while text lasts only as long as it is asked for between EndFrame calls. TextCache keys
 * do not include the font file, so Close must come before opening another. Clear, Close and
 * EndFrame delete textures and need the GL context current.
 */
#include "sdl/gl_textures.h"

#include <SDL.h>
#include <algorithm>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include "engine/log.h"

namespace vk::frontend {

// The caller keeps ownership of surface; only the converted copy is freed here. On failure the id
// stays 0.
GlTexture UploadSurface(SDL_Surface* surface) {
  GlTexture t;
  if (!surface) return t;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  if (!rgba) return t;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  // Rows may be padded, and GL counts the row length in pixels: a pitch of 16 bytes means 4, even
  // if the picture is 3 wide. It is set back to 0 so that other uploads are not affected.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // GL's default minifying filter expects mipmaps, and without them the texture would not be
  // usable.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  t.width = rgba->w;
  t.height = rgba->h;
  SDL_FreeSurface(rgba);
  return t;
}

const GlTexture* SpriteCache::Get(const std::string& name) {
  auto it = loaded_.find(name);
  if (it != loaded_.end()) return it->second.id ? &it->second : nullptr;
  GlTexture tex;
  if (resolver_) {
    if (auto file = resolver_(name)) {
      SDL_Surface* s = IMG_Load(file->c_str());
      if (s) {
        tex = UploadSurface(s);
        SDL_FreeSurface(s);
      } else {
        engine::Log::Warning("Sprite \"" + name + "\" (" + *file + ") cannot be loaded: " + IMG_GetError());
      }
    }
  }
  auto& slot = loaded_[name];
  slot = tex;
  // Map entries do not move when others are added, so the pointer holds until Clear.
  return slot.id ? &slot : nullptr;
}

void SpriteCache::Clear() {
  for (auto& [n, t] : loaded_)
    if (t.id) glDeleteTextures(1, &t.id);
  // Forgets the misses as well, so those names are tried again.
  loaded_.clear();
}

bool TextCache::Open(const std::string& fontFile, std::string& error) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error = std::string("the font library cannot start: ") + TTF_GetError();
    return false;
  }
  // Opening at one size proves that the file works; the font is then kept for requests of size 32.
  TTF_Font* probe = TTF_OpenFont(fontFile.c_str(), 32);
  if (!probe) {
    error = "font " + fontFile + " cannot be opened: " + TTF_GetError();
    return false;
  }
  fontFile_ = fontFile;
  fonts_[32] = probe;
  return true;
}

void TextCache::Close() {
  for (auto& [k, e] : entries_)
    if (e.tex.id) glDeleteTextures(1, &e.tex.id);
  entries_.clear();
  for (auto& [s, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
  fontFile_.clear();
}

TTF_Font* TextCache::Font(int pixelSize) {
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fontFile_.c_str(), pixelSize);
  // A failed open is stored as null and not tried again for this size.
  fonts_[pixelSize] = f;
  return f;
}

const GlTexture* TextCache::Get(const std::string& utf8, int pixelSize, int wrapWidth, int lineAlign) {
  if (utf8.empty() || fontFile_.empty()) return nullptr;
  // Clamped before the key is made, so sizes 2 and 4 share one entry.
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
    // The font object is shared by all texts of this size, so the alignment is set before each
    // rendering.
    TTF_SetFontWrappedAlign(f, lineAlign == 1 ? TTF_WRAPPED_ALIGN_CENTER : lineAlign == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), white, static_cast<Uint32>(wrapWidth))
                                   : TTF_RenderUTF8_Blended(f, utf8.c_str(), white);
    if (s) {
      e.tex = UploadSurface(s);
      SDL_FreeSurface(s);
    }
  }
  // A new entry starts as used, so it survives the next EndFrame.
  auto& slot = entries_[key] = e;
  return slot.tex.id ? &slot.tex : nullptr;
}

// Text asked for in one frame is only unmarked at its end; if the next frame does not ask again,
// the following call deletes it. Pointers from Get should therefore not be kept across frames.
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
