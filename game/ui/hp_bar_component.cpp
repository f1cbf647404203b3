/*
 * Keeps one floating health bar per entity and recycles the bars through an object pool. ShowHPBar
 * finds the entity's bar or makes one and passes it the new ratios; Update then moves the bars and
 * hides those that are finished. m_ActiveHPBarItems lists the bars on screen, while m_ItemObjects
 * maps a bar to its pool object so that HideHPBar can give it back. The instance root must be set
 * before Start, which creates the pool and finds the canvas.
 */
#include "ui/hp_bar_component.h"

#include <algorithm>

#include "engine/ui_canvas.h"
#include "engine/ui_graphic.h"
#include "util/gm_debug.h"

namespace Vaskel {

// The bar may already have been destroyed with its scene, in which case the Ref is null and
// nothing is left to do.
void HPBarItemObject::Release(bool /*isShutdown*/) {
  if (auto* item = item_.Get()) item->GetScene().Destroy(&item->Owner());
}

void HPBarComponent::Start() {
  vk::fw::FrameworkComponent::Start();
  // Without a root the pool is not made either, so later calls to CreateHPBarItem fail with the
  // same error.
  auto* root = m_HPBarInstanceRoot.Get();
  if (!root) {
    GMDebug::Error("You must set HP bar instance root first.");
    return;
  }
  m_CachedCanvas.Reset(root->GetComponentInParent<vk::engine::Canvas>());
  if (auto* pools = vk::fw::FrameworkRegistry::Get<vk::fw::ObjectPoolComponent>()) {
    vk::fw::ObjectPoolSettings settings;
    settings.capacity = m_InstancePoolCapacity;
    // A pool of this name may already exist, so it is looked up before a new one is created.
    m_HPBarItemObjectPool = pools->GetObjectPool<HPBarItemObject>("HPBarItem");
    if (!m_HPBarItemObjectPool) m_HPBarItemObjectPool = pools->CreateSingleSpawnObjectPool<HPBarItemObject>("HPBarItem", settings);
  }
  m_ActiveHPBarItems.clear();
}

void HPBarComponent::Update() {
  // Runs backwards because HideHPBar erases from this same vector; an erase at i shifts only
  // entries already visited.
  for (size_t i = m_ActiveHPBarItems.size(); i-- > 0;) {
    HPBarItem* item = m_ActiveHPBarItems[i].Get();
    if (item && item->Owner().ActiveSelf() && item->Refresh()) continue;
    HideHPBar(item);
    // HideHPBar returns at once for null, so an entry whose bar was destroyed has to be erased
    // here.
    if (!item) m_ActiveHPBarItems.erase(m_ActiveHPBarItems.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void HPBarComponent::ShowHPBar(vk::fw::EntityLogic* entity, float fromHPRatio, float toHPRatio, int hpNum) {
  if (!entity) {
    GMDebug::LogWarning("Entity is invalid.");
    return;
  }
  HPBarItem* item = GetActiveHPBarItem(entity);
  if (!item) {
    item = CreateHPBarItem(entity);
    if (!item) return;
    m_ActiveHPBarItems.emplace_back(item);
  }
  // At zero health the bar goes back to the pool without reaching Init, even if it was taken out
  // just above.
  if (toHPRatio <= 0) {
    HideHPBar(item);
    return;
  }
  item->Init(entity, m_CachedCanvas.Get(), fromHPRatio, toHPRatio);
  // The default of -1 means that no number was given, and the number text is left as it was.
  if (hpNum != -1) item->ShowHPNum(hpNum);
}

HPBarItem* HPBarComponent::GetActiveHPBarItem(vk::fw::EntityLogic* entity) const {
  for (const auto& ref : m_ActiveHPBarItems)
    if (HPBarItem* item = ref.Get(); item && item->OwnerEntity() == entity) return item;
  return nullptr;
}

void HPBarComponent::HideHPBar(HPBarItem* item) {
  if (!item) return;
  // Reset also clears the bar's owner, so GetActiveHPBarItem cannot match a pooled bar to its
  // former entity.
  item->Reset();
  std::erase_if(m_ActiveHPBarItems, [item](const vk::engine::Ref<HPBarItem>& r) { return r.Get() == item; });
  if (!m_HPBarItemObjectPool) return;
  // The pool may have released an object since; only objects it still holds count.
  for (auto& [ref, object] : m_ItemObjects)
    if (ref.Get() == item && m_HPBarItemObjectPool->Contains(object) && object->IsInUse())
      m_HPBarItemObjectPool->Unspawn(object);
}

HPBarItem* HPBarComponent::CreateHPBarItem(vk::fw::EntityLogic* /*entity*/) {
  if (!m_HPBarItemObjectPool || !m_HPBarInstanceRoot) {
    GMDebug::Error("You must set HP bar instance root first.");
    return nullptr;
  }
  // A free bar is reused as it is, since its entry in m_ItemObjects dates from when it was first
  // registered. A new one is built only when the pool has none to give.
  if (HPBarItemObject* free = m_HPBarItemObjectPool->Spawn())
    if (HPBarItem* item = free->Item()) return item;
  std::string error;
  vk::engine::SceneObject* object = MakeItemObject(error);
  if (!object) {
    GMDebug::Error("HP bar cannot be made: " + error);
    return nullptr;
  }
  object->GetTransform().SetLocalScale({1, 1, 1});
  auto* item = object->GetComponent<HPBarItem>();
  auto* pooled = m_HPBarItemObjectPool->Register(std::make_unique<HPBarItemObject>(item), true);
  // The map holds plain pointers to objects the pool owns, so pairs the pool has since released
  // are dropped before the new one is added.
  std::erase_if(m_ItemObjects, [this](const auto& e) { return !m_HPBarItemObjectPool->Contains(e.second); });
  m_ItemObjects.emplace_back(vk::engine::Ref<HPBarItem>(item), pooled);
  return item;
}

vk::engine::SceneObject* HPBarComponent::MakeItemObject(std::string& error) {
  auto& scene = GetScene();
  auto* root = m_HPBarInstanceRoot.Get();
  if (m_HPBarItemTemplate) {
    auto* object = vk::engine::InstantiateTemplate(scene, *m_HPBarItemTemplate, root, error);
    if (!object) return nullptr;
    // HideHPBar and Init work through this component, so an object without it is destroyed again
    // and the reason goes back in error.
    if (!object->GetComponent<HPBarItem>()) {
      error = m_HPBarItemTemplate->assetName + " carries no HPBarItem";
      scene.Destroy(object);
      return nullptr;
    }
    return object;
  }
  // A plain bar: a dark back, the smooth bar and the jumping front bar.
  auto* object = scene.CreateObject("HPBarItem", root);
  auto* rect = object->AddComponent<vk::engine::RectTransform>();
  rect->sizeDelta = {160, 24};
  object->AddComponent<vk::engine::CanvasGroup>();
  object->AddComponent<vk::engine::Image>()->color = {0.15f, 0.15f, 0.2f, 0.8f};
  auto makeSlider = [&](const char* name, vk::engine::Color color) {
    auto* o = scene.CreateObject(name, object);
    o->AddComponent<vk::engine::RectTransform>()->Stretch();
    auto* fill = scene.CreateObject("Fill", o);
    fill->AddComponent<vk::engine::RectTransform>()->Stretch();
    fill->AddComponent<vk::engine::Image>()->color = color;
    auto* slider = o->AddComponent<vk::engine::Slider>();
    slider->SetFillRect(fill->GetComponent<vk::engine::RectTransform>());
    // Both sliders start full, the same state HPBarItem::Reset leaves behind.
    slider->SetValue(1);
    return slider;
  };
  auto* back = makeSlider("HPBar", {1, 0.85f, 0.3f, 1});
  auto* front = makeSlider("FrontBar", {0.3f, 0.85f, 0.35f, 1});
  // Added last, when the RectTransform and CanvasGroup that HPBarItem::Awake looks for are already
  // on the object.
  object->AddComponent<HPBarItem>()->SetSliders(back, front);
  return object;
}

}  // namespace Vaskel
