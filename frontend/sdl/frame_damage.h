#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace vk::frontend {

// What one interface quad looked like, as far as the pixels it leaves go.
struct DamageQuad {
  uint64_t signature = 0;  // everything that decides its pixels, its place included
  engine::Rect bounds;     // the pixels it may touch (after its clip)
  bool opaque = false;     // covers every pixel of `cover` wholly
  bool textured = false;   // samples a picture (rather than filling a colour)
  engine::Rect cover;
};

// A camera's view of the world this frame.
struct DamageView {
  const void* camera = nullptr;
  uint64_t signature = 0;        // the camera and everything it sees
  uint64_t cameraSignature = 0;  // the camera alone: where it is and how it sees
  engine::Rect rect;             // its pixels on screen
  bool clears = false;           // clears its rectangle to a colour
  bool paints = false;           // clears to a colour or sees something to draw
  // What it sees, each with where on screen it can be; while the camera stays, only
  // the parts that changed are drawn again, and a camera that moves without clearing
  // changes only the pixels its parts cover, before and after.
  std::vector<DamageQuad> parts;
};

// Keeps what the last frame showed and answers the rectangles of the kept frame that a
// new one must draw again: interface quads that appeared, went or changed (their
// drawing order counted), and the views of cameras whose world changed, less what
// unchanged opaque interface covers.
class FrameDamage {
 public:
  // The next frame is drawn whole (a new or resized frame, or a dropped picture).
  void Invalidate() { whole_ = true; }
  // At most `maxRects` rectangles, whole pixels, inside the screen; empty when nothing changed.
  std::vector<engine::Rect> Compare(engine::Vec2 screen, const std::vector<DamageQuad>& quads,
                                    const std::vector<DamageView>& views, int maxRects = 3);
  // Whether the opaque quads of the last comparison hide all of r.
  bool Covered(const engine::Rect& r) const;

 private:
  struct Seen {
    uint64_t chain;
    engine::Rect bounds;
  };
  std::vector<Seen> lastQuads_;
  std::vector<DamageView> lastViews_;
  std::vector<engine::Rect> covers_;
  bool whole_ = true;
};

// Pieces of a that are not in b (at most four).
std::vector<engine::Rect> Subtract(const engine::Rect& a, const engine::Rect& b);
// Joins rectangles until at most maxRects remain, each time the pair whose union adds least.
std::vector<engine::Rect> MergeRects(std::vector<engine::Rect> rects, int maxRects);

// Signatures are built by mixing values in.
struct SignatureMix {
  uint64_t value = 1469598103934665603ull;
  SignatureMix& Bytes(const void* data, size_t n);
  SignatureMix& Float(float f) { return Bytes(&f, sizeof f); }
  SignatureMix& Int(int64_t i) { return Bytes(&i, sizeof i); }
  SignatureMix& Text(std::string_view s) { return Int(static_cast<int64_t>(s.size())).Bytes(s.data(), s.size()); }
  SignatureMix& Rect(const engine::Rect& r) { return Float(r.x).Float(r.y).Float(r.width).Float(r.height); }
  SignatureMix& Color(const engine::Color& c) { return Float(c.r).Float(c.g).Float(c.b).Float(c.a); }
  SignatureMix& Vec3(const engine::Vec3& v) { return Float(v.x).Float(v.y).Float(v.z); }
};

}  // namespace vk::frontend
