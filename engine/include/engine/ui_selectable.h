#pragma once
#include "engine/component.h"
#include "engine/math.h"
#include "engine/pointer_events.h"
#include "engine/scene.h"
#include "engine/ui_event.h"
#include "engine/ui_graphic.h"

namespace vk::engine {

// The look a front end gives a control's target graphic: its colour is multiplied by
// Tint(). A control is interactable only when its own flag and every CanvasGroup above
// it allow it.
//
// Common template properties of controls: interactable, normalColor, pressedColor,
// disabledColor (hex), targetGraphic (path of an object below the control; default:
// the control's own object).
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler,
                   public PointerEnterExitHandler {
 public:
  bool interactable = true;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool IsInteractable() const;
  // Held down by a finger that is still over it.
  bool IsPressed() const { return pointerDown_ && pointerInside_ && IsInteractable(); }
  Color Tint() const;

  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic) { target_.Reset(graphic);
    targetResolved_ = true; }
  void SetTargetGraphicPath(std::string path) { targetPath_ = std::move(path); }

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerEnter(const PointerEventData&) override { pointerInside_ = true; }
  void OnPointerExit(const PointerEventData&) override { pointerInside_ = false; }

 protected:
  void OnDisable() override { pointerDown_ = pointerInside_ = false; }

 private:
  bool pointerDown_ = false;
  bool pointerInside_ = false;
  mutable Ref<Component> target_;
  mutable std::string targetPath_;
  mutable bool targetResolved_ = false;
};

// Template properties: those of Selectable. Handlers are added in code.
class Button : public Selectable, public PointerClickHandler {
 public:
  const char* TypeName() const override { return "Button"; }
  UiEvent<> onClick;
  void OnPointerClick(const PointerEventData& data) override;
};

// A tap flips isOn. The graphic (the check mark) is enabled exactly while isOn.
// Template properties: those of Selectable, isOn, graphic (path below the toggle).
class Toggle : public Selectable, public PointerClickHandler {
 public:
  const char* TypeName() const override { return "Toggle"; }
  UiEvent<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void SetGraphic(Graphic* graphic);
  void SetGraphicPath(std::string path) { graphicPath_ = std::move(path); }
  void OnPointerClick(const PointerEventData& data) override;

 protected:
  void Start() override { ApplyGraphic(); }

 private:
  void ApplyGraphic();
  bool isOn_ = false;
  Ref<Component> graphic_;
  std::string graphicPath_;
};

}  // namespace vk::engine
