#pragma once
#include "engine/component.h"
#include "framework/ui.h"

namespace vk::engine {
class Canvas;
}

namespace Vaskel {

// The depth of one UI group: its canvas draws 10000 orders per group depth, so every
// form of a higher group stays above every form of a lower one.
class UGuiGroupHelper : public vk::engine::Component, public vk::fw::UIGroupHelper {
 public:
  static constexpr int DepthFactor = 10000;
  const char* TypeName() const override { return "UGuiGroupHelper"; }
  void SetDepth(int depth) override;
  int Depth() const { return m_Depth; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  int m_Depth = 0;
  vk::engine::Canvas* m_CachedCanvas = nullptr;
};

// The game's UI groups, bottom to top: "First" for full screens, "Second" for pop-ups,
// "Third" for hints and dialogs, each with its depth helper.
void AddGameUIGroups(vk::fw::UIComponent& ui);

}  // namespace Vaskel
