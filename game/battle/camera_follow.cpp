/*
 * Computes camera movement for the race, the block modes and the victory shot. The step functions
 * take the camera's transform, compare it with the runner and move it part of the way with
 * SlerpPosition, using unscaled frame time. Only VictoryMove keeps state between calls: its target
 * and whether it has arrived.
 */
#include "battle/camera_follow.h"

#include <algorithm>
#include <cmath>

namespace Vaskel::CameraFollow {

using vk::engine::Quat;
using vk::engine::Transform;
using vk::engine::Vec3;

// Turns the direction along an arc around the world origin and blends the length linearly. Halfway
// from (2, 0, 0) to (0, 0, 4) the length is 3 and the result about (2.12, 0, 2.12).
Vec3 SlerpPosition(Vec3 from, Vec3 to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float lenFrom = vk::engine::Length(from);
  const float lenTo = vk::engine::Length(to);
  constexpr float kTiny = 1e-6f;
  // A vector of almost no length has no direction to divide out.
  if (lenFrom < kTiny || lenTo < kTiny) return vk::engine::Lerp(from, to, t);
  const Vec3 a = from * (1.0f / lenFrom);
  const Vec3 b = to * (1.0f / lenTo);
  const float cosAngle = std::clamp(vk::engine::Dot(a, b), -1.0f, 1.0f);
  // Opposite directions define no single arc, and the sine below would be near zero.
  if (cosAngle < -1.0f + 1e-5f) return vk::engine::Lerp(from, to, t);
  const float angle = std::acos(cosAngle);
  const float length = lenFrom + (lenTo - lenFrom) * t;
  // Nearly equal directions would also divide by a sine close to zero.
  if (angle < 1e-5f) return vk::engine::Lerp(a, b, t) * length;
  const float s = std::sin(angle);
  const Vec3 dir = a * (std::sin((1 - t) * angle) / s) + b * (std::sin(t * angle) / s);
  return dir * length;
}

Pose StartPose(bool stackMode, const Pose& servicePose) {
  if (stackMode) return {{0, 2, -12}, Quat::Euler({16, 0, 0})};
  return servicePose;
}

void ApplyPose(Transform& camera, const Pose& pose) {
  camera.SetPosition(pose.position);
  camera.SetRotation(pose.rotation);
}

bool RoadRaceStep(Transform& camera, Vec3 runner, Vec3 offect, float followSpeed, float realElapseSeconds) {
  const Vec3 cam = camera.Position();
  // Compares distances only, so the camera rests anywhere at about the offset's length from the
  // runner.
  if (std::fabs(vk::engine::Distance(cam, runner) - vk::engine::Length(offect)) <= RoadRaceTolerance) return false;
  camera.SetPosition(SlerpPosition(cam, runner + offect, followSpeed * realElapseSeconds));
  return true;
}

Vec3 BlockTarget(Vec3 runner, Vec3 cameraOffect, bool stackMode, int cubeIndex) {
  Vec3 target = runner + cameraOffect;
  if (stackMode) target.z -= StackBackAwayPerCube * static_cast<float>(cubeIndex);
  return target;
}

bool BlockStep(Transform& camera, Vec3 runner, Vec3 cameraOffect, bool stackMode, int cubeIndex,
               float realElapseSeconds) {
  const Vec3 cam = camera.Position();
  if (vk::engine::Distance(cam, runner) == vk::engine::Length(cameraOffect)) return false;
  camera.SetPosition(
      SlerpPosition(cam, BlockTarget(runner, cameraOffect, stackMode, cubeIndex), BlockFollowSpeed * realElapseSeconds));
  return true;
}

bool VictoryMove::Step(Transform& camera, float playerX, float realElapseSeconds) {
  // The zero vector means no target yet; the first call fixes it, and later changes of playerX do
  // not move it.
  if (mSuccessPos == Vec3{}) mSuccessPos = TargetFor(playerX);
  const float t = VictorySpeed * realElapseSeconds;
  if (camera.Position() != mSuccessPos) camera.SetPosition(SlerpPosition(camera.Position(), mSuccessPos, t));
  if (camera.Rotation() != mSuccessRotation) camera.SetRotation(vk::engine::Slerp(camera.Rotation(), mSuccessRotation, t));
  // Returns true once, on the step that first comes close enough; later calls may still move the
  // camera but return false.
  if (!mSuccessMoveEnd && vk::engine::Distance(camera.Position(), mSuccessPos) < VictoryArrivalDistance) {
    mSuccessMoveEnd = true;
    return true;
  }
  return false;
}

}  // namespace Vaskel::CameraFollow
