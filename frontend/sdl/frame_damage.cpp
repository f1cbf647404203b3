#include "sdl/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace vk::frontend {

using engine::Rect;

namespace {

using engine::IsEmpty;
using engine::Overlaps;
using engine::Union;

float Area(const Rect& r) { return IsEmpty(r) ? 0 : r.width * r.height; }

// Outward to whole pixels, one more round it for filtering at the edges, inside the screen.
Rect Outward(const Rect& r, engine::Vec2 screen) {
  const float l = std::max(0.0f, std::floor(r.x) - 1), t = std::max(0.0f, std::floor(r.y) - 1);
  const float rt = std::min(screen.x, std::ceil(r.x + r.width) + 1);
  const float b = std::min(screen.y, std::ceil(r.y + r.height) + 1);
  return {l, t, std::max(0.0f, rt - l), std::max(0.0f, b - t)};
}

// Inward to the pixels wholly inside.
Rect Inward(const Rect& r) {
  const float l = std::ceil(r.x), t = std::ceil(r.y);
  const float rt = std::floor(r.x + r.width), b = std::floor(r.y + r.height);
  return {l, t, std::max(0.0f, rt - l), std::max(0.0f, b - t)};
}

// What of r no rectangle of `covers` hides.
std::vector<Rect> Uncovered(const Rect& r, const std::vector<Rect>& covers) {
  std::vector<Rect> pieces{r};
  for (const Rect& c : covers) {
    std::vector<Rect> next;
    for (const Rect& p : pieces)
      for (const Rect& q : Subtract(p, c)) next.push_back(q);
    pieces.swap(next);
    if (pieces.empty()) break;
  }
  return pieces;
}

// The whole pixels an opaque quad hides; empty for any other.
Rect CoverOf(const DamageQuad& q) { return q.opaque ? Inward(engine::Intersect(q.cover, q.bounds)) : Rect{}; }

}  // namespace

SignatureMix& SignatureMix::Bytes(const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 1099511628211ull;
  return *this;
}

std::vector<Rect> Subtract(const Rect& a, const Rect& b) {
  const Rect i = engine::Intersect(a, b);
  if (IsEmpty(i)) return IsEmpty(a) ? std::vector<Rect>{} : std::vector<Rect>{a};
  std::vector<Rect> out;
  auto add = [&](Rect r) {
    if (!IsEmpty(r)) out.push_back(r);
  };
  add({a.x, a.y, a.width, i.y - a.y});                                        // above
  add({a.x, i.y + i.height, a.width, a.y + a.height - (i.y + i.height)});     // below
  add({a.x, i.y, i.x - a.x, i.height});                                       // left
  add({i.x + i.width, i.y, a.x + a.width - (i.x + i.width), i.height});       // right
  return out;
}

std::vector<Rect> MergeRects(std::vector<Rect> rects, int maxRects) {
  rects.erase(std::remove_if(rects.begin(), rects.end(), [](const Rect& r) { return IsEmpty(r); }), rects.end());
  // Overlapping pieces are always joined: a pass over both would draw their overlap twice.
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < rects.size() && !joined; ++i)
      for (size_t j = i + 1; j < rects.size() && !joined; ++j)
        if (Overlaps(rects[i], rects[j])) {
          rects[i] = Union(rects[i], rects[j]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        }
  }
  while (rects.size() > static_cast<size_t>(std::max(1, maxRects))) {
    size_t bi = 0, bj = 1;
    float best = -1;
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const float waste = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
        if (best < 0 || waste < best) {
          best = waste;
          bi = i;
          bj = j;
        }
      }
    rects[bi] = Union(rects[bi], rects[bj]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    // The union may now reach others.
    return MergeRects(std::move(rects), maxRects);
  }
  return rects;
}

std::vector<Rect> FrameDamage::Compare(engine::Vec2 screen, const std::vector<DamageQuad>& quads,
                                       const std::vector<DamageView>& views, int maxRects) {
  // A quad's pixels depend on the quads under it: its chain takes in the chain of the
  // last one before it that it overlaps, so a change of order shows as a change.
  std::vector<Seen> now;
  now.reserve(quads.size());
  for (size_t i = 0; i < quads.size(); ++i) {
    SignatureMix mix;
    mix.Int(static_cast<int64_t>(quads[i].signature)).Rect(quads[i].bounds);
    for (size_t j = i; j-- > 0;)
      if (Overlaps(quads[j].bounds, quads[i].bounds)) {
        mix.Int(static_cast<int64_t>(now[j].chain));
        break;
      }
    now.push_back({mix.value, quads[i].bounds});
  }
  covers_.clear();
  for (const DamageQuad& q : quads)
    if (const Rect c = CoverOf(q); !IsEmpty(c)) covers_.push_back(c);

  std::vector<Rect> damage;
  if (whole_) {
    damage.push_back({0, 0, screen.x, screen.y});
  } else {
    std::unordered_multimap<uint64_t, size_t> before;
    for (size_t i = 0; i < lastQuads_.size(); ++i) before.emplace(lastQuads_[i].chain, i);
    std::vector<bool> kept(lastQuads_.size(), false);
    std::vector<bool> unchanged(now.size(), false);
    for (size_t i = 0; i < now.size(); ++i) {
      auto [first, last] = before.equal_range(now[i].chain);
      for (auto it = first; it != last; ++it)
        if (!kept[it->second]) {
          kept[it->second] = true;
          unchanged[i] = true;
          break;
        }
      if (!unchanged[i]) damage.push_back(now[i].bounds);
    }
    for (size_t i = 0; i < lastQuads_.size(); ++i)
      if (!kept[i]) damage.push_back(lastQuads_[i].bounds);

    // A changed world shows only where no unchanged opaque quad covers it.
    std::vector<Rect> unchangedCovers;
    for (size_t i = 0; i < quads.size(); ++i)
      if (const Rect c = CoverOf(quads[i]); unchanged[i] && !IsEmpty(c)) unchangedCovers.push_back(c);
    auto worldDamage = [&](const Rect& r) {
      const std::vector<Rect> pieces = Uncovered(r, unchangedCovers);
      damage.insert(damage.end(), pieces.begin(), pieces.end());
    };
    for (const DamageView& v : views) {
      auto old = std::find_if(lastViews_.begin(), lastViews_.end(),
                              [&](const DamageView& o) { return o.camera == v.camera; });
      const bool same = old != lastViews_.end() && old->signature == v.signature && old->rect == v.rect &&
                        old->paints == v.paints;
      if (same) continue;
      const bool cameraStayed = old != lastViews_.end() && old->cameraSignature == v.cameraSignature &&
                                old->rect == v.rect && old->paints && v.paints;
      if (cameraStayed) {
        // The world moved under a still camera: where its changed parts were and are.
        std::unordered_multimap<uint64_t, size_t> was;
        for (size_t i = 0; i < old->parts.size(); ++i) was.emplace(old->parts[i].signature, i);
        std::vector<bool> matched(old->parts.size(), false);
        for (const DamageQuad& p : v.parts) {
          bool found = false;
          auto [first, last] = was.equal_range(p.signature);
          for (auto it = first; it != last && !found; ++it)
            if (!matched[it->second] && old->parts[it->second].bounds == p.bounds) {
              matched[it->second] = true;
              found = true;
            }
          if (!found) worldDamage(engine::Intersect(p.bounds, v.rect));
        }
        for (size_t i = 0; i < old->parts.size(); ++i)
          if (!matched[i]) worldDamage(engine::Intersect(old->parts[i].bounds, v.rect));
        continue;
      }
      const bool movedWithoutClearing = old != lastViews_.end() && old->rect == v.rect && !old->clears && !v.clears;
      if (movedWithoutClearing) {
        // Everything it shows moved, but only what it shows: the rest of its rectangle
        // keeps what the cameras under it drew. One rectangle for before and one for
        // now keeps the merging cheap however many parts there are.
        auto reach = [&](const std::vector<DamageQuad>& parts) {
          Rect all{};
          for (const DamageQuad& p : parts) {
            const Rect b = engine::Intersect(p.bounds, v.rect);
            if (!IsEmpty(b)) all = IsEmpty(all) ? b : Union(all, b);
          }
          if (!IsEmpty(all)) worldDamage(all);
        };
        reach(old->parts);
        reach(v.parts);
        continue;
      }
      if (v.paints) worldDamage(v.rect);
      if (old != lastViews_.end() && old->paints) worldDamage(old->rect);
    }
    for (const DamageView& o : lastViews_)
      if (o.paints && std::none_of(views.begin(), views.end(), [&](const DamageView& v) { return v.camera == o.camera; }))
        worldDamage(o.rect);
  }
  whole_ = false;
  lastQuads_ = std::move(now);
  lastViews_ = views;
  for (Rect& r : damage) r = Outward(r, screen);
  return MergeRects(std::move(damage), maxRects);
}

bool FrameDamage::Covered(const Rect& r) const { return Uncovered(r, covers_).empty(); }

}  // namespace vk::frontend
