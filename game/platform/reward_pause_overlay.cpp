/*
 * Builds a full-screen pause out of plain scene objects: a canvas root with a backdrop, a message,
 * a countdown and a close button below it. The constructor keeps references to the root and the
 * countdown only; SetSecondsLeft and CountdownText work through the latter, and Close destroys the
 * root and clears both. Nothing here counts down or closes by itself: the owner pushes each new
 * second and calls Close, also after the button has run onClose.
 */
#include "platform/reward_pause_overlay.h"

#include "engine/scene.h"
#include "engine/ui_canvas.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "engine/ui_selectable.h"

namespace Vaskel {

using namespace vk::engine;

// Anchors are fractions of the parent: equal minimum and maximum pin a box of the given size to
// that point, while {0, 0} to {1, 1} with zero size stretches over the whole parent.
static SceneObject* MakeRect(Scene& scene, SceneObject* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax,
                             Vec2 position, Vec2 size) {
  SceneObject* o = scene.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return o;
}

static Text* AddText(SceneObject* o, const std::string& text, int size) {
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = Color::FromHex("FFFFFFFF");
  return t;
}

RewardPauseOverlay::RewardPauseOverlay(Scene& scene, int seconds, std::function<void()> onClose) : scene_(scene) {
  SceneObject* root = scene.CreateObject(kObjectName);
  root->AddComponent<RectTransform>();
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  canvas->overrideSorting = true;
  root->AddComponent<CanvasScaler>();
  root_.Reset(root);

  // The backdrop catches every tap, so nothing underneath reacts during the pause.
  SceneObject* backdrop = MakeRect(scene, root, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  backdrop->AddComponent<Image>()->color = Color::FromHex("1B3A5CF0");

  SceneObject* title = MakeRect(scene, root, "Message", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 240}, {900, 160});
  AddText(title, "休息一下，马上回来！", 72);
  SceneObject* countdown = MakeRect(scene, root, "Countdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
  AddText(countdown, std::to_string(seconds), 220);
  countdown_.Reset(countdown);

  SceneObject* close = MakeRect(scene, root, "Close", {1, 1}, {1, 1}, {-110, -110}, {140, 140});
  close->AddComponent<Image>()->color = Color::FromHex("FFFFFF40");
  auto* button = close->AddComponent<Button>();
  button->onClick.AddListener([fn = std::move(onClose)] {
    if (fn) fn();
  });
  SceneObject* cross = MakeRect(scene, close, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  AddText(cross, "×", 90);
}

void RewardPauseOverlay::SetSecondsLeft(int seconds) {
  if (SceneObject* o = countdown_.Get())
    if (auto* t = o->GetComponent<Text>()) t->text = std::to_string(seconds);
}

std::string RewardPauseOverlay::CountdownText() const {
  if (SceneObject* o = countdown_.Get())
    if (auto* t = o->GetComponent<Text>()) return t->text;
  return "";
}

void RewardPauseOverlay::Close() {
  // Clearing the references makes a second Close do nothing, and CountdownText turns empty at once
  // although the objects live until the end of the frame.
  if (SceneObject* o = root_.Get()) scene_.Destroy(o);
  root_.Reset(nullptr);
  countdown_.Reset(nullptr);
}

}  // namespace Vaskel
