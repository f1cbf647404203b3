#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/math.h"

namespace vk::engine {

class TriggerCollider;

// Mixin for components that want trigger events of their object's colliders:
//   struct Pickup : Component, TriggerReceiver { void OnTriggerEnter(TriggerCollider& o) override; };
// Only active and enabled components receive them.
class TriggerReceiver {
 public:
  virtual ~TriggerReceiver() = default;
  virtual void OnTriggerEnter(TriggerCollider& /*other*/) {}
  virtual void OnTriggerExit(TriggerCollider& /*other*/) {}
};

enum class TriggerShape { Box, Sphere };

// A box (center, size) or sphere (center, radius) in the object's local space, so it
// follows the object's world pose and lossy scale (a sphere by its largest axis).
//
// Template JSON ("TriggerCollider" properties):
//   { "shape": "box", "center": [0, 0.5, 0], "size": [1, 1, 1], "enabled": true }
//   { "shape": "sphere", "center": [0, 0, 0], "radius": 0.5 }
class TriggerCollider : public Component {
 public:
  TriggerCollider() = default;
  const char* TypeName() const override { return "TriggerCollider"; }

  TriggerShape shape = TriggerShape::Box;
  Vec3 center{};
  Vec3 size{1, 1, 1};
  float radius = 0.5f;

  void SetBox(Vec3 boxCenter, Vec3 boxSize) {
    shape = TriggerShape::Box;
    center = boxCenter;
    size = boxSize;
  }
  void SetSphere(Vec3 sphereCenter, float sphereRadius) {
    shape = TriggerShape::Sphere;
    center = sphereCenter;
    radius = sphereRadius;
  }

  // Hooks of this collider, called besides the receivers on its object.
  std::function<void(TriggerCollider& other)> onEnter;
  std::function<void(TriggerCollider& other)> onExit;

  // World-space overlap of the two shapes now.
  bool Overlaps(const TriggerCollider& other) const;

  static bool Parse(const nlohmann::json& properties, TriggerCollider& into, std::string& error);

 protected:
  void OnEnable() override;
};

// Tests the pairs of enabled colliders on active objects in the Triggers phase; a pair
// where neither collider moved since the last check keeps its last answer. A pair
// is reported once when it starts to overlap and not again until it separates. Exit
// is reported when the pair separates or one side is disabled or deactivated; a pair whose
// collider was destroyed is forgotten without an exit, since the other side could not be
// handed a live collider.
class TriggerSystem : public EngineService {
 public:
  explicit TriggerSystem(Engine& engine);
  ~TriggerSystem() override;
  void Add(TriggerCollider& collider);
  bool IsTouching(const TriggerCollider& a, const TriggerCollider& b) const;
  // Runs the overlap tests now; the Triggers phase calls it every frame.
  void Check();

 private:
  static uint64_t Key(Handle h) { return (uint64_t{h.index} << 32) | h.generation; }
  void Deliver(Handle self, Handle other, bool enter);

  // What a collider's world box was derived from, so a still collider is not derived again.
  struct Tracked {
    Handle handle;
    bool seen = false;  // live at the last check
    uint64_t worldChanges = 0;
    TriggerShape shape = TriggerShape::Box;
    Vec3 center{}, size{};
    float radius = 0;
    Vec3 min{}, max{};
  };

  Engine& engine_;
  int hookId_ = 0;
  std::vector<Tracked> colliders_;
  // Sorted pairs of (smaller key, larger key).
  std::vector<std::pair<uint64_t, uint64_t>> touching_;
};

void RegisterTriggerColliderComponent();

}  // namespace vk::engine
