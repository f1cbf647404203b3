#pragma once

namespace Vaskel {

// Registers the template component types of the runner figure and the cameras:
// "AnimComponent", "AiMotionController", "AiRoleController", "CameraScript",
// "VKShakeCamera", "ShakeCamera". Called once at start-up, before any template loads.
void RegisterBattleLookComponents();

}  // namespace Vaskel
