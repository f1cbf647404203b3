/*
 * Offsets a pose or a camera's viewport for a short time and then puts it back. VKShakeCamera
 * captures the local pose in Begin, adds a sine offset to that capture in Update, and stops
 * through Finish or OnDisable, which restore it. ShakeCamera counts a timer down and rewrites the
 * camera's rect, which its OnDisable resets to the full view. Both take their time step from the
 * engine clock.
 */
#include "battle/shake_camera.h"

#include <cmath>
#include <numbers>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/scene_object.h"

namespace Vaskel {

using vk::engine::Vec3;

namespace {
double FrameSeconds(bool unscaled) {
  auto* engine = vk::engine::Engine::Current();
  if (!engine) return 0;
  const auto& clock = engine->GetClock();
  return unscaled ? clock.unscaledDeltaTime : clock.deltaTime;
}
}  // namespace

void VKShakeCamera::OnEnable() { Begin(); }

void VKShakeCamera::Begin() {
  mCurrentTime = 0;
  mCurCycle = 0;
  mCurPositonShake = mPositionShake;
  mCurAngleShake = mAngleShake;
  auto& t = Owner().GetTransform();
  mStartPosition = t.LocalPosition();
  mStartAngles = t.LocalEulerAngles();
  // A positive mFCycleCount wins over mCycleCount and is rounded: 2.6 gives 3 cycles, while 0.4
  // gives 0 and ends the shake at once.
  cycles_ = mFCycleCount > 0 ? static_cast<int>(std::lround(mFCycleCount)) : mCycleCount;
  shaking_ = true;
  if (mCycleTime <= 0 || cycles_ <= 0) Finish();
}

void VKShakeCamera::RestorePose() {
  auto& t = Owner().GetTransform();
  t.SetLocalPosition(mStartPosition);
  t.SetLocalEulerAngles(mStartAngles);
}

void VKShakeCamera::Finish() {
  RestorePose();
  shaking_ = false;
  if (mAutoDisable && Enabled()) SetEnabled(false);
}

void VKShakeCamera::Update() {
  if (!shaking_) return;
  mCurrentTime += static_cast<float>(FrameSeconds(mUnscaleTime));
  // The remainder is carried over, and one long frame may pass several cycles: 0.5 s with a cycle
  // time of 0.2 passes two and leaves 0.1.
  while (mCurrentTime >= mCycleTime) {
    mCurrentTime -= mCycleTime;
    ++mCurCycle;
    if (mCurCycle >= cycles_) {
      Finish();
      return;
    }
    if (!mFixShake) {
      // With 6 cycles the second runs at 5/6 of the full shake and the last at 1/6.
      const float fade = static_cast<float>(cycles_ - mCurCycle) / static_cast<float>(cycles_);
      mCurPositonShake = mPositionShake * fade;
      mCurAngleShake = mAngleShake * fade;
    }
  }
  // A full sine period swings to both sides of the start pose; half a period stays on one side.
  const float k = mBothDir ? 2 * std::numbers::pi_v<float> : std::numbers::pi_v<float>;
  const float s = std::sin(mCurrentTime * k / mCycleTime);
  auto& t = Owner().GetTransform();
  if (mPositionShake != Vec3{}) t.SetLocalPosition(mStartPosition + mCurPositonShake * s);
  if (mAngleShake != Vec3{}) t.SetLocalEulerAngles(mStartAngles + mCurAngleShake * s);
}

void VKShakeCamera::OnDisable() {
  if (shaking_) RestorePose();
  shaking_ = false;
}

void VKShakeCamera::Restart() {
  if (!Enabled()) {
    SetEnabled(true);
    return;
  }
  // Begin takes the current pose as the new start, so a displaced one must be put back first or
  // repeated restarts would drift.
  if (shaking_) RestorePose();
  Begin();
}

vk::engine::Camera* ShakeCamera::SelfCamera() const { return Owner().GetComponent<vk::engine::Camera>(); }

void ShakeCamera::OnEnable() {
  isshakeCamera = true;
  shakeTime = setShakeTime;
  fps = shakeFps;
  frameTime = 0.03f;
  shakeDelta = 0.005f;
}

void ShakeCamera::Update() {
  if (!isshakeCamera || shakeTime <= 0) return;
  const float dt = static_cast<float>(FrameSeconds(false));
  shakeTime -= dt;
  if (shakeTime <= 0) {
    SetEnabled(false);
    return;
  }
  frameTime += dt;
  // OnEnable starts frameTime at 0.03, already above 1/45 (about 0.022), so at the default rate
  // the first jitter does not wait.
  if (fps > 0 && frameTime > 1 / fps) {
    frameTime = 0;
    if (auto* cam = SelfCamera()) {
      const float r1 = vk::engine::Random::Value();
      const float r2 = vk::engine::Random::Value();
      // With level 3, delta 0.005 and a random value of 0.5 the offset is 0.005 * (1.5 - 1) =
      // 0.0025.
      cam->rect = {shakeDelta * (shakeLevel * r1 - 1), shakeDelta * (shakeLevel * r2 - 1), 1, 1};
    }
  }
}

void ShakeCamera::OnDisable() {
  if (auto* cam = SelfCamera()) cam->rect = {0, 0, 1, 1};
  isshakeCamera = false;
}

}  // namespace Vaskel
