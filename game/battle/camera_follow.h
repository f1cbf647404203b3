#pragma once
#include "engine/math.h"
#include "engine/transform.h"

namespace Vaskel {

// The rules by which the battle moves the main camera. The mode objects and the
// runners own the state (offsets, the victory flags) and call these each frame.
namespace CameraFollow {

constexpr float RoadRaceTolerance = 0.1f;
constexpr float BlockFollowSpeed = 2.0f;
constexpr float VictorySpeed = 2.0f;
constexpr float VictoryArrivalDistance = 1.0f;
constexpr float StackBackAwayPerCube = 0.5f;

// Direction turned on the great circle and length blended linearly, so a camera
// swinging round its target keeps its height profile smooth; zero or opposite
// vectors have no defined circle and blend linearly instead. t is clamped to [0, 1].
vk::engine::Vec3 SlerpPosition(vk::engine::Vec3 from, vk::engine::Vec3 to, float t);

struct Pose {
  vk::engine::Vec3 position;
  vk::engine::Quat rotation;
};
// The stack mode frames its tower from below; the others go back to the pose the
// game service saw when it was created.
Pose StartPose(bool stackMode, const Pose& servicePose);
void ApplyPose(vk::engine::Transform& camera, const Pose& pose);

// Road race: the camera keeps `offect` from the runner and only moves once the gap
// is off by more than the tolerance. Answers whether it moved.
bool RoadRaceStep(vk::engine::Transform& camera, vk::engine::Vec3 runner, vk::engine::Vec3 offect, float followSpeed,
                  float realElapseSeconds);

// Block modes: any difference from the offset's length moves the camera; in the
// stack mode it backs away by half a unit per block climbed.
vk::engine::Vec3 BlockTarget(vk::engine::Vec3 runner, vk::engine::Vec3 cameraOffect, bool stackMode, int cubeIndex);
bool BlockStep(vk::engine::Transform& camera, vk::engine::Vec3 runner, vk::engine::Vec3 cameraOffect, bool stackMode,
               int cubeIndex, float realElapseSeconds);

// The victory fly-in, one object per battle: Step moves the camera and answers true
// on the one frame the move ends (the caller then shows the ribbon).
struct VictoryMove {
  static vk::engine::Vec3 TargetFor(float playerX) { return {playerX + 10.0f, 3.3f, -1.85f}; }
  static vk::engine::Quat TargetRotation() { return vk::engine::Quat::Euler({20, 290, 0}); }

  bool mSuccess = false;
  bool mSuccessMoveEnd = false;
  vk::engine::Vec3 mSuccessPos{};  // zero until the first step computes it
  vk::engine::Quat mSuccessRotation = TargetRotation();

  bool Step(vk::engine::Transform& camera, float playerX, float realElapseSeconds);
  void Reset() { *this = VictoryMove{}; }
};

}  // namespace CameraFollow
}  // namespace Vaskel
