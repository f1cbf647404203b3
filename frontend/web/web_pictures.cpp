// Pictures and text for the browser: PNG files of the package decoded by stb_image,
// text drawn by the browser's canvas in the fonts the browser has.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WARNINGS
#include <stb/stb_image.h>

#include "sdl/gl_api.h"
#include "sdl/gl_textures.h"

// Draws `text` in white at `px` pixels in the CSS font list `font`, wrapped at `wrap`
// pixels when above 0 (between words, and between any two Chinese characters), its
// lines aligned left (0), centred (1) or right (2). Answers a malloc'ed buffer of
// [width, height, RGBA rows...] as 32-bit words, or 0 for an empty picture.
EM_JS(uint32_t*, pinyinrun_draw_text, (const char* textPtr, int px, const char* fontPtr, int wrap, int align), {
  const text = UTF8ToString(textPtr);
  const font = UTF8ToString(fontPtr);
  const canvas = Module.textCanvas || (Module.textCanvas = document.createElement("canvas"));
  const ctx = canvas.getContext("2d", {willReadFrequently: true});
  ctx.font = px + "px " + font;
  const measure = (s) => ctx.measureText(s).width;
  const lines = [];
  for (const paragraph of text.split("\n")) {
    if (wrap <= 0) { lines.push(paragraph); continue; }
    // Breaks come after a space or around a character of a script without spaces.
    const wide = (c) => {
      const n = c.codePointAt(0);
      return (n >= 0x2E80 && n <= 0x9FFF) || (n >= 0xF900 && n <= 0xFAFF) || (n >= 0xFF00 && n <= 0xFFEF);
    };
    const pieces = [];
    let word = "";
    for (const c of Array.from(paragraph)) {
      if (wide(c)) {
        if (word !== "") pieces.push(word);
        pieces.push(c);
        word = "";
      } else {
        word += c;
        if (c === " ") { pieces.push(word); word = ""; }
      }
    }
    if (word !== "" || pieces.length === 0) pieces.push(word);
    let line = "";
    for (const piece of pieces) {
      if (line !== "" && measure(line + piece.trimEnd()) > wrap) {
        lines.push(line.trimEnd());
        line = piece.trimStart();
      } else {
        line += piece;
      }
    }
    lines.push(line.trimEnd());
  }
  const m = ctx.measureText("国Ag");
  const ascent = Math.ceil(m.fontBoundingBoxAscent || px * 1.16);
  const lineHeight = Math.max(1, Math.ceil(ascent + (m.fontBoundingBoxDescent || px * 0.29)));
  const widths = lines.map(measure);
  const width = Math.ceil(Math.max(1, wrap > 0 ? Math.min(wrap, Math.max(...widths)) : Math.max(...widths)));
  const height = lineHeight * lines.length;
  if (width < 1 || height < 1 || text === "") return 0;
  canvas.width = width;
  canvas.height = height;
  ctx.font = px + "px " + font;
  ctx.fillStyle = "#ffffff";
  ctx.textBaseline = "alphabetic";
  lines.forEach((line, i) => {
    const x = align === 1 ? (width - widths[i]) / 2 : align === 2 ? width - widths[i] : 0;
    ctx.fillText(line, x, i * lineHeight + ascent);
  });
  const pixels = ctx.getImageData(0, 0, width, height).data;
  const out = _malloc(8 + pixels.length);
  HEAPU32[out >> 2] = width;
  HEAPU32[(out >> 2) + 1] = height;
  HEAPU8.set(pixels, out + 8);
  return out;
});


// Text in runs of their own colour and size ("runs" is JSON: [{t, c: [r, g, b, a], p}]),
// laid out a character at a time so lines of Chinese break anywhere, each line's
// characters on one baseline. Answers the picture as pinyinrun_draw_text does.
EM_JS(uint32_t*, pinyinrun_draw_runs, (const char* runsPtr, const char* fontPtr, int wrap, int align), {
  const runs = JSON.parse(UTF8ToString(runsPtr));
  const font = UTF8ToString(fontPtr);
  const canvas = Module.textCanvas || (Module.textCanvas = document.createElement("canvas"));
  const ctx = canvas.getContext("2d", {willReadFrequently: true});
  const metrics = (px) => {
    ctx.font = px + "px " + font;
    const m = ctx.measureText("国Ag");
    const ascent = Math.ceil(m.fontBoundingBoxAscent || px * 1.16);
    return {ascent: ascent, height: Math.max(1, Math.ceil(ascent + (m.fontBoundingBoxDescent || px * 0.29)))};
  };
  const lines = [{pieces: [], width: 0, ascent: 0, height: 0}];
  runs.forEach((run, r) => {
    const px = Math.min(512, Math.max(4, run.p));
    const m = metrics(px);
    for (const ch of Array.from(run.t)) {
      let line = lines[lines.length - 1];
      line.ascent = Math.max(line.ascent, m.ascent);
      line.height = Math.max(line.height, m.height);
      if (ch === "\n") { lines.push({pieces: [], width: 0, ascent: m.ascent, height: m.height}); continue; }
      ctx.font = px + "px " + font;
      const w = ctx.measureText(ch).width;
      if (wrap > 0 && line.width + w > wrap && line.pieces.length > 0) {
        line = {pieces: [], width: 0, ascent: m.ascent, height: m.height};
        lines.push(line);
        if (ch === " ") continue;
      }
      line.pieces.push({text: ch, run: r, x: line.width});
      line.width += w;
    }
  });
  const width = Math.ceil(Math.max(1, ...lines.map((l) => l.width)));
  const height = lines.reduce((h, l) => h + l.height, 0);
  if (height < 1) return 0;
  canvas.width = width;
  canvas.height = height;
  ctx.textBaseline = "alphabetic";
  let y = 0;
  for (const line of lines) {
    const x0 = align === 1 ? (width - line.width) / 2 : align === 2 ? width - line.width : 0;
    for (const piece of line.pieces) {
      const run = runs[piece.run];
      const c = run.c.map((v) => Math.min(1, Math.max(0, v)));
      ctx.font = Math.min(512, Math.max(4, run.p)) + "px " + font;
      ctx.fillStyle = "rgba(" + Math.round(c[0] * 255) + "," + Math.round(c[1] * 255) + "," + Math.round(c[2] * 255) + "," + c[3] + ")";
      ctx.fillText(piece.text, x0 + piece.x, y + line.ascent);
    }
    y += line.height;
  }
  const pixels = ctx.getImageData(0, 0, width, height).data;
  const out = _malloc(8 + pixels.length);
  HEAPU32[out >> 2] = width;
  HEAPU32[(out >> 2) + 1] = height;
  HEAPU8.set(pixels, out + 8);
  return out;
});

namespace vk::frontend {

namespace {

struct Rgba {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
};

// Each target pixel averages the source pixels it covers, weighted by alpha so the
// colour of transparent pixels does not bleed into the edges.
Rgba Shrink(const Rgba& src, int w, int h) {
  Rgba out{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  const double sx = static_cast<double>(src.w) / w, sy = static_cast<double>(src.h) / h;
  for (int y = 0; y < h; ++y) {
    const int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, std::min(src.h, static_cast<int>(std::ceil((y + 1) * sy))));
    for (int x = 0; x < w; ++x) {
      const int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, std::min(src.w, static_cast<int>(std::ceil((x + 1) * sx))));
      double r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) {
          const uint8_t* p = &src.px[(static_cast<size_t>(yy) * src.w + xx) * 4];
          r += p[0] * p[3];
          g += p[1] * p[3];
          b += p[2] * p[3];
          a += p[3];
          ++n;
        }
      uint8_t* q = &out.px[(static_cast<size_t>(y) * w + x) * 4];
      if (a > 0) {
        q[0] = static_cast<uint8_t>(std::lround(r / a));
        q[1] = static_cast<uint8_t>(std::lround(g / a));
        q[2] = static_cast<uint8_t>(std::lround(b / a));
      }
      q[3] = static_cast<uint8_t>(std::lround(a / n));
    }
  }
  return out;
}

// A software driver pays for every texel sampled and every pixel blended, so what a
// picture is made of decides how it is drawn.
void ReadCoverage(const Rgba& img, GlTexture& t) {
  const uint8_t* first = img.px.data();
  bool opaque = true, uniform = true;
  for (size_t i = 0; i + 3 < img.px.size() && (opaque || uniform); i += 4) {
    const uint8_t* p = first + i;
    opaque = opaque && p[3] == 255;
    uniform = uniform && p[0] == first[0] && p[1] == first[1] && p[2] == first[2] && p[3] == first[3];
  }
  t.opaque = opaque;
  t.uniform = uniform && img.w > 0 && img.h > 0;
  if (t.uniform) t.uniformColor = {first[0] / 255.0f, first[1] / 255.0f, first[2] / 255.0f, first[3] / 255.0f};
}

GlTexture Upload(Rgba img, float scale, bool mipmaps) {
  GlTexture t;
  t.width = img.w;
  t.height = img.h;
  // Small pictures stay whole: shrinking them would blur what little they have.
  if (scale < 0.99f && img.w > 64 && img.h > 64)
    img = Shrink(img, std::max(1, static_cast<int>(std::ceil(img.w * scale))),
                 std::max(1, static_cast<int>(std::ceil(img.h * scale))));
  ReadCoverage(img, t);
  t.texelsWide = img.w;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.w, img.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.px.data());
  t.bytes = img.px.size();
  int levels = 1;
  if (mipmaps) {
    Rgba level = std::move(img);
    while (level.w > 1 || level.h > 1) {
      level = Shrink(level, std::max(1, level.w / 2), std::max(1, level.h / 2));
      glTexImage2D(GL_TEXTURE_2D, levels++, GL_RGBA, level.w, level.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.px.data());
      t.bytes += level.px.size();
    }
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

GlTexture LoadPicture(const std::string& file, float scale, bool mipmaps, std::string& error) {
  int w = 0, h = 0, channels = 0;
  uint8_t* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!data) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "not a PNG picture";
    return {};
  }
  Rgba img{w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4)};
  stbi_image_free(data);
  return Upload(std::move(img), scale, mipmaps);
}

// The "font file" is a CSS font list: the browser finds the faces itself.
bool TextCache::Open(const std::string& fontFile, std::string& error) {
  if (fontFile.empty()) {
    error = "no font family was given for the page's text";
    return false;
  }
  fontFile_ = fontFile;
  return true;
}

void TextCache::Close() {
  for (auto& [k, e] : entries_)
    if (e.tex.id) glDeleteTextures(1, &e.tex.id);
  entries_.clear();
  fontFile_.clear();
}

namespace {
// The page's canvas answers a drawn text as its width, height and RGBA pixels in one
// block the page allocated; nothing when the text drew nothing.
GlTexture TextureFromCanvas(uint32_t* drawn) {
  if (!drawn) return {};
  Rgba img{static_cast<int>(drawn[0]), static_cast<int>(drawn[1]), {}};
  const auto* px = reinterpret_cast<const uint8_t*>(drawn + 2);
  img.px.assign(px, px + static_cast<size_t>(img.w) * img.h * 4);
  std::free(drawn);
  return Upload(std::move(img), 1, false);
}
}  // namespace

const GlTexture* TextCache::Get(const std::string& utf8, int pixelSize, int wrapWidth, int lineAlign) {
  if (utf8.empty() || fontFile_.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 4, 512);
  auto key = std::make_tuple(utf8, pixelSize, wrapWidth, lineAlign);
  return Cached(key, [&] { return TextureFromCanvas(pinyinrun_draw_text(utf8.c_str(), pixelSize, fontFile_.c_str(), wrapWidth, lineAlign)); });
}

const GlTexture* TextCache::GetRuns(const std::vector<Run>& runs, int wrapWidth, int lineAlign) {
  if (runs.empty() || fontFile_.empty()) return nullptr;
  nlohmann::json list = nlohmann::json::array();
  for (const Run& r : runs)
    list.push_back({{"t", r.text}, {"c", {r.color.r, r.color.g, r.color.b, r.color.a}}, {"p", r.pixelSize}});
  // One key for the whole look: every run's colour, size and text.
  const std::string text = list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  auto key = std::make_tuple("\x01" + text, 0, wrapWidth, lineAlign);
  return Cached(key, [&] { return TextureFromCanvas(pinyinrun_draw_runs(text.c_str(), fontFile_.c_str(), wrapWidth, lineAlign)); });
}

}  // namespace vk::frontend
