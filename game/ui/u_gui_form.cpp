#include "ui/u_gui_form.h"

#include "engine/animation.h"
#include "engine/component_factory.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_canvas.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "engine/world_shapes.h"
#include "ui/ui_extension.h"

namespace Vaskel {

namespace {
void ShiftSortingOrders(vk::engine::SceneObject& object, int shift) {
  if (auto* canvas = object.GetComponent<vk::engine::Canvas>()) canvas->sortingOrder += shift;
  for (auto* child : object.Children()) ShiftSortingOrders(*child, shift);
}
void ShiftSpriteOrders(vk::engine::SceneObject& object, int shift) {
  if (auto* sprite = object.GetComponent<vk::engine::SpriteRenderer>()) sprite->sortingOrder += shift;
  for (auto* child : object.Children()) ShiftSpriteOrders(*child, shift);
}
}  // namespace

int UGuiForm::Depth() const { return m_CachedCanvas ? m_CachedCanvas->sortingOrder : 0; }

void UGuiForm::OnInit(const vk::engine::UserData& userData) {
  UIFormLogic::OnInit(userData);
  auto& owner = Owner();
  m_CachedCanvas = owner.GetComponent<vk::engine::Canvas>();
  if (!m_CachedCanvas) m_CachedCanvas = owner.AddComponent<vk::engine::Canvas>();
  m_CachedCanvas->overrideSorting = true;
  originalDepth_ = m_CachedCanvas->sortingOrder;
  m_CanvasGroup = owner.GetComponent<vk::engine::CanvasGroup>();
  if (!m_CanvasGroup) m_CanvasGroup = owner.AddComponent<vk::engine::CanvasGroup>();
}

void UGuiForm::OnOpen(const vk::engine::UserData& userData) {
  UIFormLogic::OnOpen(userData);
  auto& owner = Owner();
  if (auto* rect = owner.GetComponent<vk::engine::RectTransform>()) {
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {0, 0};
  }
  auto flattenZ = [](vk::engine::Transform& t) {
    auto p = t.LocalPosition();
    p.z = 0;
    t.SetLocalPosition(p);
  };
  flattenZ(owner.GetTransform());
  if (auto* parent = owner.Parent()) flattenZ(parent->GetTransform());
  isLeave_ = false;
  canClick = true;
  PlayOpenAnimation();
}

void UGuiForm::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
  const int oldDepth = Depth();
  UIFormLogic::OnDepthChanged(uiGroupDepth, depthInUIGroup);
  const int shift = originalDepth_ + GroupDepthFactor * uiGroupDepth + DepthFactor * depthInUIGroup - oldDepth;
  // Sprites and particles inside the form move with its canvases, so a form drawn
  // above another keeps all of its pieces above it.
  ShiftSortingOrders(Owner(), shift);
  ShiftSpriteOrders(Owner(), shift);
}

void UGuiForm::Close(bool ignoreFade) {
  isLeave_ = true;
  vk::engine::StopAllRoutines(*this);
  if (ignoreFade) {
    UIExtension::CloseUIForm(this);
    return;
  }
  vk::engine::StartRoutine(*this, CloseCo());
}

vk::engine::Routine UGuiForm::CloseCo() {
  float wait = 0;
  if (auto* animator = Owner().GetComponent<vk::engine::Animator>()) {
    animator->Play(FormOutState);
    wait = animator->CurrentStateLength();
  }
  if (wait > 0)
    co_await vk::engine::WaitForSeconds{wait};
  else
    co_await vk::engine::NextFrame{};
  UIExtension::CloseUIForm(this);
}

void UGuiForm::SetMainFont(std::shared_ptr<const GameFont> mainFont) {
  if (!mainFont) {
    vk::engine::Log::Error("Main font is invalid.");
    return;
  }
  s_MainFont = std::move(mainFont);
  // A throw-away text that names the font, so the front end prepares the face before
  // the first screen draws with it.
  if (auto* engine = vk::engine::Engine::Current()) {
    auto& scene = engine->GetScene();
    auto* probe = scene.CreateObject("Font Probe");
    probe->AddComponent<vk::engine::Text>()->font = s_MainFont->name;
    scene.Destroy(probe);
  }
}

void RegisterGameUIComponents() {
  vk::engine::ComponentFactory::Register(
      "UGuiForm", [](vk::engine::SceneObject& owner, const nlohmann::json&, std::string&) -> vk::engine::Component* {
        return owner.AddComponent<UGuiForm>();
      });
}

}  // namespace Vaskel
