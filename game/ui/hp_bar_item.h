#pragma once
#include "engine/scene.h"
#include "engine/ui_canvas.h"
#include "engine/ui_rect_transform.h"
#include "engine/ui_slider.h"
#include "framework/entity.h"

namespace Vaskel {

// One floating bar over an entity: the front slider jumps to the new share, the back
// one follows it smoothly, so a hit reads as a drop that catches up.
class HPBarItem : public vk::engine::Component {
 public:
  static constexpr float AnimationSeconds = 0.4f;

  const char* TypeName() const override { return "HPBarItem"; }
  void SetSliders(vk::engine::Slider* hpBar, vk::engine::Slider* frontBar) {
    m_HPBar.Reset(hpBar);
    m_FrontBar.Reset(frontBar);
  }
  // The entity followed (the bar's own scene object stays Component::Owner()).
  vk::fw::EntityLogic* OwnerEntity() const { return m_Owner.Get(); }
  vk::engine::SceneObject* BloodTransform() const { return m_BloodTransform.Get(); }

  void Init(vk::fw::EntityLogic* owner, vk::engine::Canvas* parentCanvas, float fromHPRatio, float toHPRatio);
  // False once the bar has faded out; otherwise keeps it over its owner on screen.
  bool Refresh();
  void ShowHPNum(int num);
  void Reset();

 protected:
  void Awake() override;

 private:
  vk::engine::Ref<vk::engine::Slider> m_HPBar;
  vk::engine::Ref<vk::engine::Slider> m_FrontBar;
  vk::engine::Ref<vk::engine::Canvas> m_ParentCanvas;
  vk::engine::Ref<vk::engine::RectTransform> m_CachedTransform;
  vk::engine::Ref<vk::engine::CanvasGroup> m_CachedCanvasGroup;
  vk::engine::Ref<vk::fw::EntityLogic> m_Owner;
  vk::engine::ObjectRef m_BloodTransform;
};

}  // namespace Vaskel
