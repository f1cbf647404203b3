/*
 * Gives each UI group a canvas whose sorting order follows the group's depth: Awake finds or adds
 * the canvas, Start applies the depth and stretches the group over its parent.
 */
#include "ui/u_gui_group_helper.h"

#include "engine/scene_object.h"
#include "engine/ui_canvas.h"
#include "engine/ui_rect_transform.h"

namespace Vaskel {

void UGuiGroupHelper::Awake() {
  m_CachedCanvas = Owner().GetComponent<vk::engine::Canvas>();
  if (!m_CachedCanvas) m_CachedCanvas = Owner().AddComponent<vk::engine::Canvas>();
}

void UGuiGroupHelper::Start() {
  m_CachedCanvas->overrideSorting = true;
  m_CachedCanvas->sortingOrder = DepthFactor * m_Depth;
  auto* rect = Owner().GetComponent<vk::engine::RectTransform>();
  if (!rect) rect = Owner().AddComponent<vk::engine::RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->anchoredPosition = {0, 0};
  rect->sizeDelta = {0, 0};
}

void UGuiGroupHelper::SetDepth(int depth) {
  m_Depth = depth;
  // Before Awake there is no canvas yet; the depth is kept and Start applies it.
  if (!m_CachedCanvas) return;
  m_CachedCanvas->overrideSorting = true;
  m_CachedCanvas->sortingOrder = DepthFactor * depth;
}

void AddGameUIGroups(vk::fw::UIComponent& ui) {
  ui.SetUIGroupHelperFactory([](vk::engine::SceneObject& groupObject, const std::string&) -> vk::fw::UIGroupHelper* {
    return groupObject.AddComponent<UGuiGroupHelper>();
  });
  int depth = 0;
  // Depths 0, 1 and 2 give canvas orders 0, 10000 and 20000.
  for (const char* name : {"First", "Second", "Third"}) ui.AddUIGroup(name, depth++);
}

}  // namespace Vaskel
