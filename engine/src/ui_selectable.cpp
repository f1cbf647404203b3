/*
 * Decides whether a control accepts input and which tint it shows, and turns clicks into button
 * and toggle events. Both click handlers ask IsInteractable first, so a disabled control ignores
 * clicks. Graphics named by a path are looked up on first use and then kept.
 */
#include "engine/ui_selectable.h"

#include "engine/scene_object.h"
#include "engine/ui_canvas.h"
#include "engine/ui_graphic.h"

namespace vk::engine {

bool Selectable::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  // Walks from this object up to the root; one enabled group that is not interactable blocks the
  // control. A group's own flag is read before ignoreParentGroups ends the walk, so it can still
  // block.
  for (const SceneObject* o = &Owner(); o; o = o->Parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->Enabled()) {
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) break;
    }
  return true;
}

Color Selectable::Tint() const {
  if (!IsInteractable()) return disabledColor;
  return IsPressed() ? pressedColor : normalColor;
}

Graphic* Selectable::TargetGraphic() const {
  if (!targetResolved_) {
    // Set before the lookup, so a failed one is not retried.
    targetResolved_ = true;
    SceneObject* o = targetPath_.empty() ? &Owner() : Owner().FindChild(targetPath_);
    if (o) {
      Graphic* g = o->GetComponent<Image>();
      if (!g) g = o->GetComponent<Graphic>();
      target_.Reset(g);
    }
  }
  return dynamic_cast<Graphic*>(target_.Get());
}

void Selectable::OnPointerDown(const PointerEventData&) {
  pointerDown_ = true;
  pointerInside_ = true;
}

void Selectable::OnPointerUp(const PointerEventData&) { pointerDown_ = false; }

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  // The graphic is updated before listeners run, so they see the new state.
  ApplyGraphic();
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ApplyGraphic();
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_.Reset(graphic);
  // Dropping the path keeps ApplyGraphic from replacing this graphic.
  graphicPath_.clear();
  ApplyGraphic();
}

void Toggle::ApplyGraphic() {
  if (!graphicPath_.empty()) {
    if (SceneObject* o = Owner().FindChild(graphicPath_)) graphic_.Reset(o->GetComponent<Graphic>());
    graphicPath_.clear();
  }
  if (Component* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace vk::engine
