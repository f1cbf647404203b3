#pragma once

namespace vk::engine {
class Camera;
class RenderTexture;
class Scene;
}  // namespace vk::engine

namespace vk::frontend {

// The headless picture of what a camera sees, painted into a texture without a GPU:
// cleared as the camera clears, then every solid shape the camera sees filled as the
// rectangle its bounds cover, the farthest first. Coarse, but its size and contents
// are defined and follow the scene, so tests can read what a screen shows.
void PaintCameraView(engine::Scene& scene, const engine::Camera& camera, engine::RenderTexture& target);
// PaintCameraView for every enabled camera that draws into a texture.
void PaintTextureCameras(engine::Scene& scene);

}  // namespace vk::frontend
