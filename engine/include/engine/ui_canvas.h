#pragma once
#include "engine/component.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace vk::engine {

class Camera;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// The root of a tree of UI controls. A root canvas fills the screen (or the pixel
// rectangle of its camera in camera mode); its RectTransform is driven by that. A
// nested canvas with overrideSorting starts a drawing group of its own order;
// without it, it draws with its parent canvas.
//
// Template properties: renderMode ("ScreenSpaceOverlay" | "ScreenSpaceCamera"),
// sortingOrder (int), overrideSorting (bool), planeDistance (float), camera (path
// of the camera's object from the scene root).
class Canvas : public Component {
 public:
  const char* TypeName() const override { return "Canvas"; }

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;
  float planeDistance = 100;

  void SetCamera(Camera* camera);
  Camera* GetCamera() const;
  // Used by templates: resolved by path the first time the camera is asked for.
  void SetCameraPath(std::string path) { cameraPath_ = std::move(path); }

  // True when no enabled canvas lies above it in the hierarchy.
  bool IsRootCanvas() const;

 private:
  mutable Ref<Component> camera_;
  mutable std::string cameraPath_;
};

// Fades and switches a subtree: alpha multiplies down the tree, interactable false
// disables the controls below, blocksRaycasts false lets taps pass through them.
//
// Template properties: alpha (float 0..1), interactable, blocksRaycasts, ignoreParentGroups.
class CanvasGroup : public Component {
 public:
  const char* TypeName() const override { return "CanvasGroup"; }
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Decides how many pixels a canvas unit covers. In ScaleWithScreenSize mode the scale
// blends the width ratio and the height ratio logarithmically by matchWidthOrHeight
// (0: follow width, 1: follow height), so a portrait layout authored at the reference
// resolution fits any phone.
//
// Template properties: uiScaleMode ("ConstantPixelSize" | "ScaleWithScreenSize"),
// referenceResolution ([w, h]), matchWidthOrHeight (float), scaleFactor (float).
class CanvasScaler : public Component {
 public:
  const char* TypeName() const override { return "CanvasScaler"; }
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;  // ConstantPixelSize

  float ComputeScaleFactor(Vec2 screenSize) const;
};

// Clips the drawing and the taps of everything below it to its own rectangle.
// Template properties: none.
class RectMask : public Component {
 public:
  const char* TypeName() const override { return "RectMask"; }
};

}  // namespace vk::engine
