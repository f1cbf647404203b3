#include <algorithm>
#include <cmath>

#include "engine/component_factory.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/trigger.h"

namespace vk::engine {

namespace {
struct Box {
  Vec3 center;
  Vec3 axis[3];
  Vec3 half;
};
struct Sphere {
  Vec3 center;
  float radius;
};

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float Get(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// The axes stay unit length and scale goes only into the half extents. Absolute values keep these
// non-negative under mirrored scale: size 2 with scale -3 gives a half extent of 3.
Box WorldBox(const TriggerCollider& c) {
  const Transform& t = c.Owner().GetTransform();
  Quat r = t.Rotation();
  Box b;
  b.center = t.TransformPoint(c.center);
  b.axis[0] = r * Vec3{1, 0, 0};
  b.axis[1] = r * Vec3{0, 1, 0};
  b.axis[2] = r * Vec3{0, 0, 1};
  b.half = Scale(Abs(c.size), Abs(t.LossyScale())) * 0.5f;
  return b;
}

struct Bounds {
  Vec3 min, max;
};

// The world-axis box around a collider, for the broad phase.
Bounds WorldBounds(const TriggerCollider& c);

Sphere WorldSphere(const TriggerCollider& c) {
  const Transform& t = c.Owner().GetTransform();
  Vec3 s = Abs(t.LossyScale());
  // Uneven scale still gives a sphere, sized by the largest axis: radius 0.5 with scale (1, 2, -3)
  // becomes 1.5.
  return {t.TransformPoint(c.center), std::fabs(c.radius) * std::max({s.x, s.y, s.z})};
}

Bounds WorldBounds(const TriggerCollider& c) {
  if (c.shape == TriggerShape::Sphere) {
    Sphere sp = WorldSphere(c);
    Vec3 r{sp.radius, sp.radius, sp.radius};
    return {sp.center - r, sp.center + r};
  }
  Box b = WorldBox(c);
  Vec3 e{};
  // Sums what each box axis contributes along the world axes. With half extents of 1 and a 45
  // degree turn about z, x reaches 0.707 + 0.707 = 1.414.
  for (int i = 0; i < 3; ++i) e += Abs(b.axis[i]) * Get(b.half, i);
  return {b.center - e, b.center + e};
}

// Separating-axis test for two oriented boxes: face normals of both and their edge crosses.
bool BoxBox(const Box& a, const Box& b) {
  Vec3 d = b.center - a.center;
  Vec3 axes[15];
  int n = 0;
  for (int i = 0; i < 3; ++i) axes[n++] = a.axis[i];
  for (int i = 0; i < 3; ++i) axes[n++] = b.axis[i];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      Vec3 c = Cross(a.axis[i], b.axis[j]);
      // Parallel edges give a cross product near zero, which has no direction to normalize. Those
      // axes are dropped, so n can end below 15.
      if (Dot(c, c) > 1e-8f) axes[n++] = Normalize(c);
    }
  for (int k = 0; k < n; ++k) {
    const Vec3 L = axes[k];
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += Get(a.half, i) * std::fabs(Dot(a.axis[i], L));
      rb += Get(b.half, i) * std::fabs(Dot(b.axis[i], L));
    }
    if (std::fabs(Dot(d, L)) > ra + rb) return false;
  }
  return true;
}

// Clamps the centre's offset along each box axis to get the nearest point of the box, then
// compares squared lengths. With half extent 1 and the centre 3 away along one axis, the gap is 2,
// so a radius of 2 still touches.
bool SphereBox(const Sphere& s, const Box& b) {
  Vec3 d = s.center - b.center;
  Vec3 closest = b.center;
  for (int i = 0; i < 3; ++i) {
    float dist = std::clamp(Dot(d, b.axis[i]), -Get(b.half, i), Get(b.half, i));
    closest += b.axis[i] * dist;
  }
  Vec3 gap = s.center - closest;
  return Dot(gap, gap) <= s.radius * s.radius;
}
}  // namespace

bool TriggerCollider::Overlaps(const TriggerCollider& other) const {
  if (shape == TriggerShape::Sphere && other.shape == TriggerShape::Sphere) {
    Sphere a = WorldSphere(*this), b = WorldSphere(other);
    float r = a.radius + b.radius;
    Vec3 d = a.center - b.center;
    return Dot(d, d) <= r * r;
  }
  if (shape == TriggerShape::Sphere) return SphereBox(WorldSphere(*this), WorldBox(other));
  if (other.shape == TriggerShape::Sphere) return SphereBox(WorldSphere(other), WorldBox(*this));
  return BoxBox(WorldBox(*this), WorldBox(other));
}

void TriggerCollider::OnEnable() { GetEngine().Service<TriggerSystem>().Add(*this); }

namespace {
// A missing field is a success that leaves out unchanged; false means it was present but
// malformed, and error is set.
bool ReadVec3(const nlohmann::json& j, const char* field, Vec3& out, std::string& error) {
  if (!j.contains(field)) return true;
  const auto& v = j[field];
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
    error = std::string("TriggerCollider.") + field + ": expected [x, y, z] numbers";
    return false;
  }
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  return true;
}
}  // namespace

// Fields are written as they are accepted, so a failure can leave into partly changed. The enabled
// flag is only type-checked here; applying it is up to the caller.
bool TriggerCollider::Parse(const nlohmann::json& j, TriggerCollider& into, std::string& error) {
  if (!j.is_object()) {
    error = "TriggerCollider: properties must be an object";
    return false;
  }
  TriggerCollider& c = into;
  if (j.contains("shape")) {
    std::string s = j["shape"].is_string() ? j["shape"].get<std::string>() : "";
    if (s == "box")
      c.shape = TriggerShape::Box;
    else if (s == "sphere")
      c.shape = TriggerShape::Sphere;
    else {
      error = "TriggerCollider.shape: expected \"box\" or \"sphere\"";
      return false;
    }
  }
  if (!ReadVec3(j, "center", c.center, error) || !ReadVec3(j, "size", c.size, error)) return false;
  if (j.contains("radius")) {
    if (!j["radius"].is_number() || j["radius"].get<float>() < 0) {
      error = "TriggerCollider.radius: expected a number of at least 0";
      return false;
    }
    c.radius = j["radius"].get<float>();
  }
  if (j.contains("enabled") && !j["enabled"].is_boolean()) {
    error = "TriggerCollider.enabled: expected true or false";
    return false;
  }
  return true;
}

void RegisterTriggerColliderComponent() {
  ComponentFactory::Register("TriggerCollider", [](SceneObject& owner, const nlohmann::json& props,
                                                   std::string& error) -> Component* {
    // Parsing into a detached probe reports bad properties before any component is added to the
    // owner.
    TriggerCollider probe;
    if (!TriggerCollider::Parse(props, probe, error)) {
      error = owner.Path() + ": " + error;
      return nullptr;
    }
    auto* c = owner.AddComponent<TriggerCollider>();
    c->shape = probe.shape;
    c->center = probe.center;
    c->size = probe.size;
    c->radius = probe.radius;
    if (props.contains("enabled") && !props["enabled"].get<bool>()) c->SetEnabled(false);
    return c;
  });
}

// ---- TriggerSystem ----------------------------------------------------------------

TriggerSystem::TriggerSystem(Engine& engine) : engine_(engine) {
  hookId_ = engine_.AddPhaseHook(Phase::Triggers, [this] { Check(); });
}

// The hook captures this, so it must not outlive the system.
TriggerSystem::~TriggerSystem() { engine_.RemovePhaseHook(hookId_); }

void TriggerSystem::Add(TriggerCollider& c) {
  Handle h = c.GetHandle();
  for (const Tracked& t : colliders_)
    if (t.handle == h) return;
  Tracked t;
  t.handle = h;
  colliders_.push_back(t);
}

bool TriggerSystem::IsTouching(const TriggerCollider& a, const TriggerCollider& b) const {
  uint64_t ka = Key(a.GetHandle()), kb = Key(b.GetHandle());
  return std::binary_search(touching_.begin(), touching_.end(), std::make_pair(std::min(ka, kb), std::max(ka, kb)));
}

// Tells one side about the other: first the collider's own hook, then the receivers on its object.
// Does nothing if either collider is gone, for instance destroyed by an earlier handler.
void TriggerSystem::Deliver(Handle self, Handle other, bool enter) {
  Scene& scene = engine_.GetScene();
  auto* me = dynamic_cast<TriggerCollider*>(scene.GetComponent(self));
  auto* them = dynamic_cast<TriggerCollider*>(scene.GetComponent(other));
  if (!me || !them) return;
  if (auto& hook = enter ? me->onEnter : me->onExit) {
    // Calls a copy, because the handler may replace the hook or destroy the collider holding it.
    auto fn = hook;
    fn(*them);
  }
  // Receivers are gathered by handle first: a handler may add or remove components.
  std::vector<Handle> receivers;
  for (auto& c : me->Owner().Components())
    if (dynamic_cast<TriggerReceiver*>(c.get())) receivers.push_back(c->GetHandle());
  for (Handle rh : receivers) {
    Component* c = scene.GetComponent(rh);
    // Looked up again before each call, since the previous receiver may have destroyed the other
    // collider.
    them = dynamic_cast<TriggerCollider*>(scene.GetComponent(other));
    if (!c || !them || !c->IsActiveAndEnabled()) continue;
    auto* r = dynamic_cast<TriggerReceiver*>(c);
    if (enter)
      r->OnTriggerEnter(*them);
    else
      r->OnTriggerExit(*them);
  }
}

void TriggerSystem::Check() {
  Scene& scene = engine_.GetScene();
  colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(),
                                  [&](const Tracked& t) { return scene.GetComponent(t.handle) == nullptr; }),
                   colliders_.end());
  // Pairs that no longer touch: exit when both still exist, silently when one died.
  std::vector<std::pair<Handle, Handle>> exits;
  std::vector<std::pair<Handle, Handle>> enters;
  std::vector<std::pair<uint64_t, uint64_t>> now;
  struct Entry {
    size_t index;
    TriggerCollider* collider;
    bool moved;
  };
  std::vector<Entry> entries;
  entries.reserve(colliders_.size());
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Tracked& t = colliders_[i];
    auto* c = dynamic_cast<TriggerCollider*>(scene.GetComponent(t.handle));
    if (!c || !c->IsActiveAndEnabled()) {
      t.seen = false;
      continue;
    }
    const uint64_t changes = c->Owner().GetTransform().WorldChanges();
    const bool moved = !t.seen || changes != t.worldChanges || c->shape != t.shape || !(c->center == t.center) ||
                       !(c->size == t.size) || c->radius != t.radius;
    if (moved) {
      Bounds b = WorldBounds(*c);
      t.min = b.min;
      t.max = b.max;
      t.worldChanges = changes;
      t.shape = c->shape;
      t.center = c->center;
      t.size = c->size;
      t.radius = c->radius;
      t.seen = true;
    }
    lo = {std::min(lo.x, t.min.x), std::min(lo.y, t.min.y), std::min(lo.z, t.min.z)};
    hi = {std::max(hi.x, t.min.x), std::max(hi.y, t.min.y), std::max(hi.z, t.min.z)};
    entries.push_back({i, c, moved});
  }
  // Broad phase: sweep the world boxes along the axis they spread furthest on (a road of
  // hundreds of cubes lies along one axis), so a frame costs about n log n, not n².
  const Vec3 spread = hi - lo;
  const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
  auto minOf = [&](const Entry& e) { return Get(colliders_[e.index].min, axis); };
  auto maxOf = [&](const Entry& e) { return Get(colliders_[e.index].max, axis); };
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) { return minOf(a) < minOf(b); });
  std::vector<std::pair<size_t, size_t>> enterIndexes;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& a = entries[i];
    const Tracked& ta = colliders_[a.index];
    const float aMax = maxOf(a);
    for (size_t j = i + 1; j < entries.size() && minOf(entries[j]) <= aMax; ++j) {
      const Entry& b = entries[j];
      const Tracked& tb = colliders_[b.index];
      if (tb.min.x > ta.max.x || ta.min.x > tb.max.x || tb.min.y > ta.max.y || ta.min.y > tb.max.y ||
          tb.min.z > ta.max.z || ta.min.z > tb.max.z)
        continue;
      if (&b.collider->Owner() == &a.collider->Owner()) continue;
      size_t first = std::min(a.index, b.index), second = std::max(a.index, b.index);
      uint64_t ka = Key(colliders_[first].handle), kb = Key(colliders_[second].handle);
      auto key = std::make_pair(std::min(ka, kb), std::max(ka, kb));
      const bool wasTouching = std::binary_search(touching_.begin(), touching_.end(), key);
      // Two colliders that kept still keep their answer.
      const bool touches = a.moved || b.moved ? a.collider->Overlaps(*b.collider) : wasTouching;
      if (!touches) continue;
      now.push_back(key);
      if (!wasTouching) enterIndexes.push_back({first, second});
    }
  }
  // Enter calls keep the order in which the colliders came to life.
  std::sort(enterIndexes.begin(), enterIndexes.end());
  for (auto [first, second] : enterIndexes) enters.push_back({colliders_[first].handle, colliders_[second].handle});
  auto handleOf = [](uint64_t k) { return Handle{static_cast<uint32_t>(k >> 32), static_cast<uint32_t>(k)}; };
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());
  for (auto& key : touching_)
    if (!std::binary_search(now.begin(), now.end(), key)) {
      Handle a = handleOf(key.first), b = handleOf(key.second);
      if (scene.GetComponent(a) && scene.GetComponent(b)) exits.push_back({a, b});
    }
  touching_ = std::move(now);
  for (auto& [a, b] : exits) {
    Deliver(a, b, false);
    Deliver(b, a, false);
  }
  for (auto& [a, b] : enters) {
    Deliver(a, b, true);
    Deliver(b, a, true);
  }
}

}  // namespace vk::engine
