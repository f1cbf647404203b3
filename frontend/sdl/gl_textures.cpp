#include "sdl/gl_textures.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "sdl/gl_api.h"

namespace vk::frontend {

void SpriteCache::SetDrawScale(float scale) {
  scale = std::clamp(scale, 0.05f, 1.0f);
  // Small steps (a window dragged a little) keep what is loaded.
  if (std::fabs(scale - scale_) < 0.05f * scale_) return;
  Clear();
  scale_ = scale;
}

const GlTexture* SpriteCache::Get(const std::string& name, bool shrinks) {
  auto named = nameToFile_.find(name);
  if (named == nameToFile_.end()) {
    std::string file;
    if (resolver_)
      if (auto f = resolver_(name)) file = *f;
    named = nameToFile_.emplace(name, file).first;
  }
  const std::string& file = named->second;
  if (file.empty()) return nullptr;
  auto it = loaded_.find(file);
  // A picture first met in the interface, then on a world shape, is made again with its
  // smaller levels.
  if (it != loaded_.end() && shrinks && !it->second.mipmapped && it->second.tex.id) {
    glDeleteTextures(1, &it->second.tex.id);
    bytes_ -= it->second.tex.bytes;
    loaded_.erase(it);
    it = loaded_.end();
  }
  if (it == loaded_.end()) {
    Entry e;
    e.file = file;
    e.mipmapped = shrinks;
    std::string why;
    e.tex = LoadPicture(file, scale_, shrinks, why);
    if (!e.tex.id) engine::Log::Warning("Sprite \"" + name + "\" (" + file + ") cannot be loaded: " + why);
    bytes_ += e.tex.bytes;
    it = loaded_.emplace(file, std::move(e)).first;
  }
  it->second.lastUsed = frame_;
  it->second.lastDrawn = now_;
  return it->second.tex.id ? &it->second.tex : nullptr;
}

size_t SpriteCache::DropDrawnBefore(double since) {
  size_t dropped = 0;
  for (auto it = loaded_.begin(); it != loaded_.end();) {
    // A picture that failed to load stays remembered as missing.
    if (it->second.tex.id && it->second.lastUsed + 1 < frame_ && it->second.lastDrawn < since) {
      glDeleteTextures(1, &it->second.tex.id);
      bytes_ -= it->second.tex.bytes;
      dropped += it->second.tex.bytes;
      it = loaded_.erase(it);
    } else {
      ++it;
    }
  }
  return dropped;
}

void SpriteCache::EndFrame() {
  const float grow = std::max(1.0f, scale_ * scale_ * 4);
  const size_t budget = static_cast<size_t>(static_cast<float>(budget_) * grow);
  while (bytes_ > budget) {
    auto oldest = loaded_.end();
    for (auto it = loaded_.begin(); it != loaded_.end(); ++it)
      if (it->second.tex.id && it->second.lastUsed < frame_ &&
          (oldest == loaded_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    if (oldest == loaded_.end()) break;  // everything left is on screen now
    glDeleteTextures(1, &oldest->second.tex.id);
    bytes_ -= oldest->second.tex.bytes;
    loaded_.erase(oldest);
  }
  ++frame_;
}

// Shared by the desktop's and the browser's text drawing.
const GlTexture* TextCache::Cached(const Key& key, const std::function<GlTexture()>& draw) {
  auto it = entries_.find(key);
  if (it == entries_.end()) it = entries_.emplace(key, Entry{draw(), true}).first;
  it->second.used = true;
  return it->second.tex.id ? &it->second.tex : nullptr;
}

// A text not drawn this frame lets its picture go.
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

void SpriteCache::Clear() {
  for (auto& [n, e] : loaded_)
    if (e.tex.id) glDeleteTextures(1, &e.tex.id);
  loaded_.clear();
  nameToFile_.clear();
  bytes_ = 0;
}

}  // namespace vk::frontend
