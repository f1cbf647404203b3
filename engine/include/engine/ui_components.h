#pragma once

namespace vk::engine {

// Registers every UI, camera and world-shape component type with ComponentFactory
// under its TypeName: RectTransform, Canvas, CanvasGroup, CanvasScaler, RectMask,
// Image, Text, Button, Toggle, Slider, InputField, ScrollRect, GridLayoutGroup,
// Camera, MeshShape, Text3D, SpriteRenderer, ParticleSystem. Each header lists the
// template properties of its types. Call once at start-up; calling again is harmless.
void RegisterUiComponents();

}  // namespace vk::engine
