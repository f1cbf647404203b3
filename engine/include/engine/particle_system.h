#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace vk::engine {

// One live particle, in world space; the front end draws a billboard of `size`.
struct Particle {
  Vec3 position{};
  Vec3 velocity{};
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color{};
};

// A simple emitter: while playing it emits emissionRate particles a second (plus a
// burst at the start) from its object's position, in random directions drawn from the
// engine Random, and ages them on game time. A non-looping system stops emitting after
// `duration`; it counts as playing until its last particle died.
//
// Template properties: duration, loop, playOnAwake, emissionRate, burstCount,
// startLifetime, startSize, startSpeed, startColor (hex), maxParticles, gravity.
class ParticleSystem : public Component {
 public:
  const char* TypeName() const override { return "ParticleSystem"; }
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  float emissionRate = 10;
  int burstCount = 0;
  float startLifetime = 5;
  float startSize = 1;
  float startSpeed = 5;
  Color startColor{};
  int maxParticles = 1000;
  float gravity = 0;

  void Play();
  void Pause() { paused_ = true; }
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsPaused() const { return paused_; }
  bool IsStopped() const { return !playing_ && !paused_; }
  bool IsEmitting() const { return emitting_ && !paused_; }
  float Time() const { return time_; }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Advances by dt seconds; Update calls it with the frame's game time.
  void Simulate(float dt);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Emit(int count);
  std::vector<Particle> particles_;
  float time_ = 0;
  float emitDebt_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  bool autoPlayed_ = false;
};

}  // namespace vk::engine
