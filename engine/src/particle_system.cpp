#include "engine/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/scene_object.h"

namespace vk::engine {

void ParticleSystem::Start() {
  // An explicit Play or Stop before Start sets autoPlayed_ and so overrides the automatic start.
  if (playOnAwake && !autoPlayed_) Play();
}

void ParticleSystem::Play() {
  autoPlayed_ = true;
  // Resuming keeps the elapsed time and does not repeat the burst.
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_ && emitting_) return;
  playing_ = emitting_ = true;
  time_ = 0;
  emitDebt_ = 0;
  if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  autoPlayed_ = true;
  emitting_ = false;
  paused_ = false;
  if (clear) particles_.clear();
  if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() {
  Simulate(static_cast<float>(GetEngine().GetClock().deltaTime));
  if (!particles_.empty() || IsEmitting()) GetEngine().RequestFrame();
}

void ParticleSystem::Emit(int count) {
  Vec3 origin = Owner().GetTransform().Position();
  // Particles over the limit are dropped, not postponed.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // A direction uniform on the sphere from two draws of the engine generator.
    float z = Random::Range(-1.0f, 1.0f);
    float angle = Random::Range(0.0f, 2 * 3.14159265f);
    // The max guards the square root against a slightly negative value from rounding.
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    Vec3 dir{r * std::cos(angle), r * std::sin(angle), z};
    Particle p;
    p.position = origin;
    p.velocity = dir * startSpeed;
    p.lifetime = startLifetime > 0 ? startLifetime : 0;
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (paused_ || !playing_ || dt <= 0) return;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  // Expired particles go before new ones are emitted, which frees their places under maxParticles
  // in the same step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting_) {
    float active = dt;
    // A little slack: sixty steps of 1/60 add up to a hair under one second in floats.
    if (!loop && time_ + dt >= duration - 1e-4f) {
      // Only the part of the step inside the duration emits: with duration 1, time 0.95 and dt
      // 0.1, that is 0.05 s.
      active = std::max(0.0f, duration - time_);
      emitting_ = false;
    }
    time_ = loop && duration > 0 ? std::fmod(time_ + dt, duration) : time_ + dt;
    // Fractions carry over between steps. At 10 per second and dt 0.016 each step adds 0.16, so
    // the seventh reaches 1.12, emits one particle and keeps 0.12.
    emitDebt_ += emissionRate * active;
    int whole = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(whole);
    Emit(whole);
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace vk::engine
