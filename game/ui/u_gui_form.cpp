#include "ui/u_gui_form.h"

#include "ui/toast_board.h"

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
#include "engine/screen.h"
#include "engine/ui_grid_layout.h"
#include "engine/ui_selectable.h"
#include "framework/localization.h"
#include "platform/platform_component.h"
#include "startup/game_entry.h"
#include "audio/sound_extension.h"
#include "ui/ui_extension.h"

namespace Vaskel {

namespace {
// Every canvas in the subtree gets the same shift, the root's included, so the gaps between nested
// canvases stay as they were.
void ShiftSortingOrders(vk::engine::SceneObject& object, int shift) {
  if (auto* canvas = object.GetComponent<vk::engine::Canvas>()) canvas->sortingOrder += shift;
  for (auto* child : object.Children()) ShiftSortingOrders(*child, shift);
}
void ShiftSpriteOrders(vk::engine::SceneObject& object, int shift) {
  if (auto* sprite = object.GetComponent<vk::engine::SpriteRenderer>()) sprite->sortingOrder += shift;
  for (auto* child : object.Children()) ShiftSpriteOrders(*child, shift);
}
// Systems that are still running are left alone, so a repeated call doesn't disturb them.
void PlayStoppedParticles(vk::engine::SceneObject& object) {
  if (auto* particles = object.GetComponent<vk::engine::ParticleSystem>())
    if (particles->IsStopped()) particles->Play();
  for (auto* child : object.Children()) PlayStoppedParticles(*child);
}
bool NotchedPhone() {
  auto* platform = GameEntry::Platform();
  return platform && platform->IsIphoneX();
}
}  // namespace

int UGuiForm::Depth() const { return m_CachedCanvas ? m_CachedCanvas->sortingOrder : 0; }

void UGuiForm::OnInit(const vk::engine::UserData& userData) {
  UIFormLogic::OnInit(userData);
  auto& owner = Owner();
  m_CachedCanvas = owner.GetComponent<vk::engine::Canvas>();
  if (!m_CachedCanvas) m_CachedCanvas = owner.AddComponent<vk::engine::Canvas>();
  m_CachedCanvas->overrideSorting = true;
  // Taken before any depth shift, because OnDepthChanged adds the group and form depths to this
  // value each time.
  originalDepth_ = m_CachedCanvas->sortingOrder;
  m_CanvasGroup = owner.GetComponent<vk::engine::CanvasGroup>();
  if (!m_CanvasGroup) m_CanvasGroup = owner.AddComponent<vk::engine::CanvasGroup>();
  gameObjects.clear();
  for (auto* child : owner.Children()) CollectObjects(*child);
}

void UGuiForm::CollectObjects(vk::engine::SceneObject& object) {
  // emplace leaves an existing key alone and a parent is entered before its children, which is how
  // the earlier of two equal names is kept.
  gameObjects.emplace(object.Name(), vk::engine::ObjectRef(&object));
  for (auto* child : object.Children()) CollectObjects(*child);
}

void UGuiForm::OnOpen(const vk::engine::UserData& userData) {
  UIFormLogic::OnOpen(userData);
  auto& owner = Owner();
  if (auto* rect = owner.GetComponent<vk::engine::RectTransform>()) {
    // Anchors at the parent's corners with no offset and no extra size make the form fill its
    // parent.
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
  // An instance can be opened again after a close, so what its last showing left behind is cleared
  // before the animation hook runs.
  isLeave_ = false;
  busy_ = false;
  hiddenUntilOpen_ = false;
  canClick = true;
  PlayOpenAnimation();
}

void UGuiForm::OnClose(bool isShutdown, const vk::engine::UserData& userData) {
  ToastBoard::Closed(*this);
  ToastBoard::ScreenClosed(*this);
  UIFormLogic::OnClose(isShutdown, userData);
}

void UGuiForm::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
  const int oldDepth = Depth();
  UIFormLogic::OnDepthChanged(uiGroupDepth, depthInUIGroup);
  // The target is absolute and the shift is what is missing to reach it. With an original depth of
  // 5, group depth 1 and form depth 2 the target is 5 + 10000 + 200 = 10205; from 5 the shift is
  // 10200, and a child canvas at 7 goes to 10207. From 10205 the same depths give a shift of 0, so
  // repeated calls don't add up.
  const int shift = originalDepth_ + GroupDepthFactor * uiGroupDepth + DepthFactor * depthInUIGroup - oldDepth;
  // Sprites and particles inside the form move with its canvases, so a form drawn
  // above another keeps all of its pieces above it.
  ShiftSortingOrders(Owner(), shift);
  ShiftSpriteOrders(Owner(), shift);
}

void UGuiForm::OnResume() {
  // The group resumes every form it has just opened, which would show again a form
  // that hid itself in its open.
  if (hiddenUntilOpen_) return;
  UIFormLogic::OnResume();
}

void UGuiForm::HideUntilNextOpen() {
  // Call this after UGuiForm::OnOpen, which clears the flag; set any earlier, it would be lost and
  // the group's resume would go through.
  hiddenUntilOpen_ = true;
  Owner().SetActive(false);
}

void UGuiForm::Close(bool ignoreFade) {
  isLeave_ = true;
  // Must come before StartRoutine, or it would stop the closing routine too. It also ends counts
  // started by JumpNumber, and a second Close during the wait starts the wait anew.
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
    // Read after Play, so that it is the length of the exit state and not of the state before it.
    wait = animator->CurrentStateLength();
  }
  // An exit state of zero length takes the one-frame path too, so the form isn't closed from
  // within the call to Close.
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
  // Stored before the engine check, so the font is kept even when no engine is running and the
  // probe is skipped.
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

vk::engine::SceneObject* UGuiForm::GetObject(const std::string& objName) const {
  auto it = gameObjects.find(objName);
  return it == gameObjects.end() ? nullptr : it->second.Get();
}

void UGuiForm::ShowObject(const std::string& objName) {
  if (auto* obj = GetObject(objName)) obj->SetActive(true);
}

void UGuiForm::HideObject(const std::string& objName) {
  if (auto* obj = GetObject(objName)) obj->SetActive(false);
}

void UGuiForm::UpdataText(const std::string& objName, const std::vector<std::string>& args) {
  UpdataText(GetObject(objName), args);
}

void UGuiForm::UpdataText(vk::engine::SceneObject* obj, const std::vector<std::string>& args) {
  if (!obj) return;
  auto* text = obj->GetComponent<vk::engine::Text>();
  if (!text) return;
  // An object tagged "Home" and named "Title" looks up "Home.Title", so renaming or retagging it
  // changes which string it shows.
  const std::string key = obj->Tag() + "." + obj->Name();
  auto* localization = GameEntry::Localization();
  if (localization && localization->HasRawString(key)) {
    text->text = localization->GetStringWithArgs(key, args);
    return;
  }
  // The arguments are joined with nothing between them: "3", "/" and "5" show as "3/5". With no
  // arguments the text becomes empty.
  std::string joined;
  for (const auto& arg : args) joined += arg;
  text->text = joined;
}

void UGuiForm::SetText(const std::string& objName, const std::string& value) {
  if (auto* obj = GetObject(objName))
    if (auto* text = obj->GetComponent<vk::engine::Text>()) text->text = value;
}

void UGuiForm::UpdataImage(vk::engine::SceneObject* obj, const std::string& imagePath) {
  if (!obj) return;
  if (auto* image = obj->GetComponent<vk::engine::Image>()) image->sprite = imagePath;
}

void UGuiForm::UpdateFillAmount(const std::string& objName, float value) {
  if (auto* obj = GetObject(objName))
    if (auto* image = obj->GetComponent<vk::engine::Image>()) image->SetFillAmount(value);
}

void UGuiForm::UpdateColor(const std::string& objName, vk::engine::Color color) {
  if (auto* obj = GetObject(objName))
    if (auto* image = obj->GetComponent<vk::engine::Image>()) image->color = color;
}

void UGuiForm::UpdateButtonInteractable(const std::string& objName, bool interactable) {
  auto* obj = GetObject(objName);
  if (!obj) return;
  if (auto* button = obj->GetComponent<vk::engine::Button>()) button->interactable = interactable;
  // The image stops being a raycast target together with the button; either part may be missing.
  if (auto* image = obj->GetComponent<vk::engine::Image>()) image->raycastTarget = interactable;
}

void UGuiForm::PlayAnimator(const std::string& objName, const std::string& stateName) {
  PlayAnimator(GetObject(objName), stateName);
}

void UGuiForm::PlayAnimator(vk::engine::SceneObject* obj, const std::string& stateName) {
  if (!obj) return;
  // Activated before the animator is looked for, so an object without one is still shown.
  obj->SetActive(true);
  auto* animator = obj->GetComponent<vk::engine::Animator>();
  if (!animator) return;
  // A looping state already playing keeps its phase instead of jumping back.
  if (animator->IsPlaying() && animator->CurrentStateName() == stateName) {
    const auto* state = animator->FindState(stateName);
    if (state && state->loop) return;
  }
  animator->Play(stateName);
}

void UGuiForm::PlayParticleSystem(const std::string& objName) { PlayParticleSystem(GetObject(objName)); }

void UGuiForm::PlayParticleSystem(vk::engine::SceneObject* obj) {
  if (!obj) return;
  if (auto* particles = obj->GetComponent<vk::engine::ParticleSystem>()) particles->Play();
}

void UGuiForm::StopParticleSystem(vk::engine::SceneObject* obj) {
  if (!obj) return;
  if (auto* particles = obj->GetComponent<vk::engine::ParticleSystem>()) particles->Stop();
}

void UGuiForm::PlayParticleSystemChilds(const std::string& objName) {
  // Covers the named object and everything below it, where PlayParticleSystem plays the one
  // object's system whether it is stopped or not.
  if (auto* obj = GetObject(objName)) PlayStoppedParticles(*obj);
}

vk::engine::RoutineHandle UGuiForm::JumpNumber(const std::string& textObjName, int start, int end, float time) {
  if (time <= 0) {
    // Without a duration the step would divide by zero; the end value is what counts.
    UpdataText(textObjName, {std::to_string(end)});
    return {};
  }
  return vk::engine::StartRoutine(*this, JumpNumberCo(textObjName, start, end, time));
}

// The name is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait.
vk::engine::Routine UGuiForm::JumpNumberCo(std::string textObjName, int start, int end, float time) {
  auto* engine = vk::engine::Engine::Current();
  const float firstFrame = engine ? static_cast<float>(engine->GetClock().deltaTime) : 1.0f / 60;
  // The step is fixed from the first frame's length and cut to a whole number. From 0 to 100 in 1
  // second with frames of 0.125 seconds, 12.5 becomes 12, so eight frames show 12 up to 96 and the
  // write after the loop sets 100.
  const int step = static_cast<int>(firstFrame * static_cast<float>(end - start) / time);
  float remaining = time;
  int value = start;
  while (remaining > 0) {
    remaining -= engine ? static_cast<float>(engine->GetClock().deltaTime) : firstFrame;
    value += step;
    UpdataText(textObjName, {std::to_string(value)});
    co_await vk::engine::WaitForEndOfFrame{};
  }
  // Needed because the cut step or uneven frame lengths can leave the count short of the end or
  // past it.
  UpdataText(textObjName, {std::to_string(end)});
}

std::optional<int> UGuiForm::OpenUIForm(UIFormId formId) {
  auto* ui = GameEntry::UI();
  return ui ? UIExtension::OpenUIForm(*ui, formId) : std::nullopt;
}

void UGuiForm::CloseUIForm(vk::engine::SceneObject* uiFormObject) {
  if (!uiFormObject) return;
  if (auto* logic = uiFormObject->GetComponent<vk::fw::UIFormLogic>()) UIExtension::CloseUIForm(logic);
}

void UGuiForm::OpeniPhoneX2(vk::engine::RectTransform* rectTransform) {
  // Stored even when the rectangle is null, because SetiPhoneXBg goes by this flag and doesn't ask
  // the platform; OpeniPhoneX or OpeniPhoneX2 must therefore run before it.
  isIphoneXDevice_ = NotchedPhone();
  if (isIphoneXDevice_ && rectTransform) rectTransform->anchoredPosition.y = -168;
}

void UGuiForm::OpeniPhoneX(vk::engine::RectTransform* rectTransform) {
  isIphoneXDevice_ = NotchedPhone();
  if (isIphoneXDevice_ && rectTransform) rectTransform->SetOffsetMax({0, -64});
}

void UGuiForm::SetiPhoneXBg(vk::engine::RectTransform* rectTransform) {
  if (!isIphoneXDevice_ || !rectTransform) return;
  auto offset = rectTransform->OffsetMax();
  // Raises the top edge by the same 64 units that OpeniPhoneX takes off. It adds to the current
  // offset, so each further call raises the edge again.
  offset.y += 64;
  rectTransform->SetOffsetMax(offset);
}

float UGuiForm::ScrollViewWidthFactor(int screenWidth) {
  if (screenWidth <= 0) return 1;
  const float w = static_cast<float>(screenWidth);
  // The factor doesn't exceed 1 on either side: 720 gives 720 / 1080, about 0.67, and 1440 gives
  // 1080 / 1440 = 0.75.
  return w <= 1080 ? w / 1080 : 1080 / w;
}

void UGuiForm::SetScrollViewH(vk::engine::SceneObject& content) {
  auto* grid = content.GetComponent<vk::engine::GridLayoutGroup>();
  auto* engine = vk::engine::Engine::Current();
  if (!grid || !engine) return;
  // Scales the current cell width in place, so a second call on the same grid applies the factor
  // again.
  grid->cellSize.x *= ScrollViewWidthFactor(engine->Service<vk::engine::Screen>().Width());
}

bool UGuiForm::TryTakeBusy() {
  if (busy_) return false;
  busy_ = true;
  return true;
}

void UGuiForm::PlayClickSound() { SoundExtension::PlayUISound(ClickSoundId); }

bool UGuiForm::BindButton(const std::string& path, std::function<void()> onClick) {
  auto* obj = Owner().FindChild(path);
  auto* button = obj ? obj->GetComponent<vk::engine::Button>() : nullptr;
  if (!button) {
    vk::engine::Log::Error(std::string(TypeName()) + ": no button '" + path + "' below " + Owner().Name());
    return false;
  }
  // The button keeps the listener, so the form is held through a Ref that is checked at each tap.
  // Each call adds a listener; binding one path twice runs both callbacks.
  vk::engine::Ref<UGuiForm> self(this);
  button->onClick.AddListener([self, onClick = std::move(onClick)] {
    PlayClickSound();
    auto* form = self.Get();
    if (!form || form->IsLeave()) return;
    onClick();
  });
  return true;
}

void PlainForm::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  // Checked first because BindButton logs an error for a missing button, and a plain form may go
  // without one.
  if (!Owner().FindChild("Content/BtnClose")) return;
  BindButton("Content/BtnClose", [this] {
    Close(true);
    // Read at the tap and not at binding, so reopenHome may still be set after initialisation.
    if (reopenHome)
      if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::HomeForm, false);
  });
}

}  // namespace Vaskel
