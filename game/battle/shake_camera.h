#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace vk::engine {
class Camera;
}

namespace Vaskel {

// Shakes its object's local pose in sine cycles whose amplitude fades cycle by cycle,
// then puts the pose back.
//
// A cycle time or cycle count of 0 or less would divide by zero or never end; such a
// shake is no shake: the pose is restored and the component stops (and disables
// itself when mAutoDisable is set).
//
// Template "VKShakeCamera": positionShake, angleShake ([x, y, z]), cycleTime,
// cycleCount, fCycleCount, fixShake, unscaleTime, bothDir, autoDisable.
class VKShakeCamera : public vk::engine::Component {
 public:
  const char* TypeName() const override { return "VKShakeCamera"; }

  vk::engine::Vec3 mPositionShake{};
  vk::engine::Vec3 mAngleShake{};
  float mCycleTime = 0.2f;
  int mCycleCount = 6;
  float mFCycleCount = 0;
  bool mFixShake = false;
  bool mUnscaleTime = false;
  bool mBothDir = true;
  bool mAutoDisable = true;

  void Restart();
  bool IsShaking() const { return shaking_; }
  int CurrentCycle() const { return mCurCycle; }

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Begin();
  void Finish();
  void RestorePose();

  float mCurrentTime = 0;
  int mCurCycle = 0;
  int cycles_ = 0;
  vk::engine::Vec3 mCurPositonShake{};
  vk::engine::Vec3 mCurAngleShake{};
  vk::engine::Vec3 mStartPosition{};
  vk::engine::Vec3 mStartAngles{};
  bool shaking_ = false;
};

// Jitters the camera's viewport a few pixels at a fixed rate for a short time.
//
// Template "ShakeCamera": shakeLevel, setShakeTime, shakeFps, shakeDelta.
class ShakeCamera : public vk::engine::Component {
 public:
  const char* TypeName() const override { return "ShakeCamera"; }

  float shakeLevel = 3;
  float setShakeTime = 0.5f;
  float shakeFps = 45;
  float shakeDelta = 0.005f;

  bool isshakeCamera = false;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  float fps = 45;
  float shakeTime = 0;
  float frameTime = 0;
  vk::engine::Camera* SelfCamera() const;
};

}  // namespace Vaskel
