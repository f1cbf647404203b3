#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "engine/object_template.h"
#include "engine/scene.h"
#include "framework/framework_component.h"
#include "framework/object_pool.h"
#include "ui/hp_bar_item.h"

namespace Vaskel {

// The pool object around one bar; releasing it destroys the bar's scene object.
class HPBarItemObject : public vk::fw::PoolObject {
 public:
  explicit HPBarItemObject(HPBarItem* item) : vk::fw::PoolObject("HPBarItem"), item_(item) {}
  HPBarItem* Item() const { return item_.Get(); }

 protected:
  void Release(bool isShutdown) override;

 private:
  vk::engine::Ref<HPBarItem> item_;
};

// Pooled floating bars that follow entities on screen. No battle mode shows one yet,
// so the component runs with an empty list of bars.
class HPBarComponent : public vk::fw::FrameworkComponent {
 public:
  static constexpr int m_InstancePoolCapacity = 16;

  // Where bars are made; its canvas positions them.
  void SetInstanceRoot(vk::engine::SceneObject* root) { m_HPBarInstanceRoot.Reset(root); }
  // The bar's object template; without one a plain pair of sliders is made in code.
  void SetItemTemplate(vk::engine::ObjectTemplate tpl) { m_HPBarItemTemplate = std::move(tpl); }

  void ShowHPBar(vk::fw::EntityLogic* entity, float fromHPRatio, float toHPRatio, int hpNum = -1);
  const std::vector<vk::engine::Ref<HPBarItem>>& ActiveItems() const { return m_ActiveHPBarItems; }

 protected:
  void Start() override;
  void Update() override;

 private:
  HPBarItem* GetActiveHPBarItem(vk::fw::EntityLogic* entity) const;
  HPBarItem* CreateHPBarItem(vk::fw::EntityLogic* entity);
  void HideHPBar(HPBarItem* item);
  vk::engine::SceneObject* MakeItemObject(std::string& error);

  std::optional<vk::engine::ObjectTemplate> m_HPBarItemTemplate;
  vk::engine::ObjectRef m_HPBarInstanceRoot;
  vk::engine::Ref<vk::engine::Canvas> m_CachedCanvas;
  vk::fw::ObjectPool<HPBarItemObject>* m_HPBarItemObjectPool = nullptr;
  std::vector<vk::engine::Ref<HPBarItem>> m_ActiveHPBarItems;
  std::vector<std::pair<vk::engine::Ref<HPBarItem>, HPBarItemObject*>> m_ItemObjects;
};

}  // namespace Vaskel
