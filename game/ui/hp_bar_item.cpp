/*
 * Shows one entity's health on two sliders and keeps the bar above that entity on screen. Init
 * ties the bar to an owner and starts the change, Refresh repositions it on later updates, and
 * Reset unties and hides it for reuse. The references are weak, so an owner, canvas or slider that
 * has gone is skipped.
 */
#include "ui/hp_bar_item.h"

#include "engine/camera.h"
#include "engine/routine.h"
#include "engine/ui_graphic.h"
#include "ui/ui_extension.h"
#include "util/gm_debug.h"

namespace Vaskel {

void HPBarItem::Awake() {
  m_CachedTransform.Reset(Owner().GetComponent<vk::engine::RectTransform>());
  if (!m_CachedTransform) GMDebug::Error("RectTransform is invalid.");
  m_CachedCanvasGroup.Reset(Owner().GetComponent<vk::engine::CanvasGroup>());
  if (!m_CachedCanvasGroup) GMDebug::Error("CanvasGroup is invalid.");
}

void HPBarItem::Init(vk::fw::EntityLogic* owner, vk::engine::Canvas* parentCanvas, float fromHPRatio,
                     float toHPRatio) {
  if (!owner) {
    GMDebug::Error("Owner is invalid.");
    return;
  }
  m_BloodTransform.Reset(owner->Owner().FindDescendant("Blood"));
  m_ParentCanvas.Reset(parentCanvas);
  Owner().SetActive(true);
  // Stops what an earlier Init left running on this bar, so that it does not work against the new
  // smoothing.
  vk::engine::StopAllRoutines(*this);
  if (auto* group = m_CachedCanvasGroup.Get()) group->alpha = 1;
  // The start ratio is used only for a new owner. If a bar going from 1 to 0.8 is hit again down
  // to 0.5, the front jumps to 0.5 and the back goes on from where it stands.
  if (m_Owner.Get() != owner) {
    if (auto* s = m_HPBar.Get()) s->SetValue(fromHPRatio);
    if (auto* s = m_FrontBar.Get()) s->SetValue(fromHPRatio);
    m_Owner.Reset(owner);
  }
  // Places the bar before the next Update, so a reused one does not first appear at its old spot.
  Refresh();
  if (toHPRatio <= 0) {
    Reset();
    return;
  }
  if (auto* s = m_HPBar.Get()) UIExtension::SmoothValue(*this, *s, toHPRatio, AnimationSeconds);
  if (auto* s = m_FrontBar.Get()) s->SetValue(toHPRatio);
}

bool HPBarItem::Refresh() {
  auto* group = m_CachedCanvasGroup.Get();
  // False makes HPBarComponent::Update hide the bar and return it to the pool. The later exits
  // return true, so a missing camera or inactive owner just leaves the bar where it was.
  if (!group || group->alpha <= 0) return false;
  auto* owner = m_Owner.Get();
  auto* rect = m_CachedTransform.Get();
  auto* canvas = m_ParentCanvas.Get();
  if (!owner || !owner->Owner().ActiveInHierarchy() || !rect || !canvas) return true;
  auto* camera = vk::engine::Camera::Main(GetScene());
  auto* canvasRect = canvas->Owner().GetComponent<vk::engine::RectTransform>();
  if (!camera || !canvasRect) return true;
  vk::engine::Vec3 world = owner->Owner().GetTransform().Position();
  // The "Blood" child's local position serves as an offset: an entity at (5, 0, 3) with (0, 2, 0)
  // gives (5, 2, 3).
  if (auto* blood = m_BloodTransform.Get()) world += blood->GetTransform().LocalPosition();
  vk::engine::Vec3 screen = camera->WorldToScreenPoint(world);
  if (screen.z <= 0) return true;  // behind the camera: nowhere to put the bar
  // Screen points here are already pixels from the top-left corner, so the point goes
  // straight into the canvas's own units.
  vk::engine::Vec2 local = canvasRect->ScreenToLocalPoint({std::round(screen.x), std::round(screen.y)});
  rect->anchoredPosition = local;
  return true;
}

void HPBarItem::ShowHPNum(int num) {
  auto* child = Owner().FindChild("HPNum");
  if (!child) return;
  if (auto* text = child->GetComponent<vk::engine::Text>()) text->text = std::to_string(num);
}

void HPBarItem::Reset() {
  vk::engine::StopAllRoutines(*this);
  if (auto* group = m_CachedCanvasGroup.Get()) group->alpha = 1;
  if (auto* s = m_HPBar.Get()) s->SetValue(1);
  if (auto* s = m_FrontBar.Get()) s->SetValue(1);
  // With no owner left, the next Init takes its start ratio, even for the same entity.
  m_Owner.Reset(nullptr);
  Owner().SetActive(false);
}

}  // namespace Vaskel
