#include "engine/input_system.h"

#include <cmath>

#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/ui_draw_list.h"
#include "engine/ui_input_field.h"

namespace vk::engine {

namespace {

// The first enabled component with the mixin, from the hit object up through its parents.
template <class T>
Component* FindHandler(SceneObject* hit) {
  // Starts at the hit object, so the nearest handler wins and a label inside a button passes the
  // press on to the button.
  for (SceneObject* o = hit; o; o = o->Parent())
    for (auto& c : o->Components())
      if (c->IsActiveAndEnabled() && dynamic_cast<T*>(c.get())) return c.get();
  return nullptr;
}

Handle HandleOf(Component* c) { return c ? c->GetHandle() : Handle{}; }

}  // namespace

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
  hookId_ = engine_.AddPhaseHook(Phase::Input, [this] { Process(); });
}

InputSystem::~InputSystem() { engine_.RemovePhaseHook(hookId_); }

void InputSystem::PointerDown(int fingerId, float x, float y) { pending_.push_back({RawKind::Down, fingerId, {x, y}, {}}); }
void InputSystem::PointerMove(int fingerId, float x, float y) { pending_.push_back({RawKind::Move, fingerId, {x, y}, {}}); }
void InputSystem::PointerUp(int fingerId, float x, float y) { pending_.push_back({RawKind::Up, fingerId, {x, y}, {}}); }
void InputSystem::KeyPress(std::string key) { pending_.push_back({RawKind::Key, 0, {}, std::move(key)}); }
void InputSystem::Back() { pending_.push_back({RawKind::Back, 0, {}, "Escape"}); }
void InputSystem::TextEntry(std::string utf8) { pending_.push_back({RawKind::Text, 0, {}, std::move(utf8)}); }

bool InputSystem::KeyThisFrame(std::string_view key) const {
  for (auto& k : keysThisFrame_)
    if (k.key == key) return true;
  return false;
}

int InputSystem::AddKeyListener(std::function<void(const KeyEvent&)> listener) {
  int id = nextListenerId_++;
  keyListeners_.emplace_back(id, std::move(listener));
  return id;
}

void InputSystem::RemoveKeyListener(int id) {
  std::erase_if(keyListeners_, [id](const auto& e) { return e.first == id; });
}

InputField* InputSystem::FocusedField() const {
  return dynamic_cast<InputField*>(engine_.GetScene().GetComponent(focused_));
}

// The new focus is stored before the old field is deactivated, so code run by that call already
// sees the new one.
void InputSystem::SetFocusedField(InputField* field) {
  InputField* previous = FocusedField();
  focused_ = HandleOf(field);
  if (previous && previous != field) previous->DeactivateInputField();
}

// Builds the draw list afresh on each call, so a hit reflects what handlers changed earlier in the
// same batch.
SceneObject* InputSystem::HitObject(Vec2 p) {
  Scene& scene = engine_.GetScene();
  UiDrawList list = BuildUiDrawList(scene, engine_.Service<Screen>().Size());
  const UiDrawItem* item = HitTest(list, p);
  return item ? scene.Get(item->object) : nullptr;
}

void InputSystem::Process() {
  keysThisFrame_.clear();
  backThisFrame_ = false;
  // Events fed by handlers while processing wait for the next frame.
  std::deque<Raw> batch;
  batch.swap(pending_);
  for (const Raw& r : batch) {
    switch (r.kind) {
      case RawKind::Down: HandleDown(r); break;
      case RawKind::Move: HandleMove(r); break;
      case RawKind::Up: HandleUp(r); break;
      case RawKind::Key: HandleKey(r.key, false); break;
      case RawKind::Back: HandleKey(r.key, true); break;
      case RawKind::Text:
        if (InputField* field = FocusedField(); field && field->freeText) field->ReceiveText(r.key);
        break;
    }
  }
}

// Compares handlers, not objects, so moving between two children of one handler raises nothing. On
// a change the old handler hears its exit before the new one hears its enter.
void InputSystem::UpdateHover(Finger& f, SceneObject* hit) {
  Scene& scene = engine_.GetScene();
  Component* now = FindHandler<PointerEnterExitHandler>(hit);
  Component* before = scene.GetComponent(f.hoverHandler);
  if (now == before) return;
  f.hoverHandler = HandleOf(now);
  if (auto* h = dynamic_cast<PointerEnterExitHandler*>(before)) h->OnPointerExit(f.data);
  if (auto* h = dynamic_cast<PointerEnterExitHandler*>(now)) h->OnPointerEnter(f.data);
}

void InputSystem::HandleDown(const Raw& r) {
  // A repeated press of a finger already down is dropped and keeps its first handlers.
  if (fingers_.count(r.finger)) return;
  // Single-touch: a second finger is ignored for its whole life, even after the first lifts.
  if (!engine_.GetClock().multiTouchEnabled && !fingers_.empty()) return;
  Finger& f = fingers_[r.finger];
  f.data.fingerId = r.finger;
  f.data.position = f.data.pressPosition = r.position;
  SceneObject* hit = HitObject(r.position);
  f.data.hitObject = hit;
  Component* press = FindHandler<PointerDownHandler>(hit);
  Component* click = FindHandler<PointerClickHandler>(hit);
  f.pressHandler = HandleOf(press);
  f.clickHandler = HandleOf(click);
  f.dragHandler = HandleOf(FindHandler<DragHandler>(hit));
  // A press that would not click the focused field ends its editing.
  if (InputField* focused = FocusedField(); focused && focused != click) focused->DeactivateInputField();
  UpdateHover(f, hit);
  if (auto* h = dynamic_cast<PointerDownHandler*>(press)) h->OnPointerDown(f.data);
}

void InputSystem::HandleMove(const Raw& r) {
  auto it = fingers_.find(r.finger);
  // A finger refused in HandleDown has no entry, so its moves, and likewise its release, stop
  // here.
  if (it == fingers_.end()) return;
  Finger& f = it->second;
  Scene& scene = engine_.GetScene();
  f.data.delta = r.position - f.data.position;
  f.data.position = r.position;
  SceneObject* hit = HitObject(r.position);
  f.data.hitObject = hit;
  Component* drag = scene.GetComponent(f.dragHandler);
  if (!f.dragging && drag) {
    Vec2 moved = r.position - f.data.pressPosition;
    // Measured from the press position, so slow movement adds up: with a threshold of 8, three
    // steps of 3 in one direction start the drag on the third.
    if (std::hypot(moved.x, moved.y) >= dragThreshold) {
      f.dragging = f.data.dragging = true;
      // A drag taken by another object (a list under a button) cancels the press:
      // the button lifts and will not click.
      Component* press = scene.GetComponent(f.pressHandler);
      if (press && &press->Owner() != &drag->Owner()) {
        if (auto* h = dynamic_cast<PointerUpHandler*>(press)) h->OnPointerUp(f.data);
        f.pressHandler = {};
        f.clickHandler = {};
      }
      if (auto* h = dynamic_cast<DragHandler*>(drag)) h->OnBeginDrag(f.data);
    }
  }
  // The move that begins a drag also delivers OnDrag. The handler is looked up again because
  // OnBeginDrag may have removed it.
  if (f.dragging)
    if (auto* h = dynamic_cast<DragHandler*>(scene.GetComponent(f.dragHandler))) h->OnDrag(f.data);
  UpdateHover(f, hit);
}

void InputSystem::HandleUp(const Raw& r) {
  auto it = fingers_.find(r.finger);
  if (it == fingers_.end()) return;
  // Copied and erased before any handler runs, so handlers may change the scene or the finger
  // table without leaving a dangling reference.
  Finger f = it->second;
  fingers_.erase(it);
  Scene& scene = engine_.GetScene();
  f.data.delta = r.position - f.data.position;
  f.data.position = r.position;
  SceneObject* hit = HitObject(r.position);
  f.data.hitObject = hit;
  if (auto* h = dynamic_cast<PointerUpHandler*>(scene.GetComponent(f.pressHandler))) h->OnPointerUp(f.data);
  Component* click = scene.GetComponent(f.clickHandler);
  // A click needs the release to find the same handler as the press, though it may be over another
  // child. The order is up, click, end of drag, exit.
  if (click && FindHandler<PointerClickHandler>(hit) == click)
    if (auto* h = dynamic_cast<PointerClickHandler*>(click)) h->OnPointerClick(f.data);
  if (f.dragging)
    if (auto* h = dynamic_cast<DragHandler*>(scene.GetComponent(f.dragHandler))) h->OnEndDrag(f.data);
  // A lifted finger hovers over nothing, so the handler it was on gets its exit.
  if (auto* h = dynamic_cast<PointerEnterExitHandler*>(scene.GetComponent(f.hoverHandler))) h->OnPointerExit(f.data);
}

void InputSystem::HandleKey(const std::string& key, bool back) {
  if (back) backThisFrame_ = true;
  keysThisFrame_.push_back({key});
  KeyEvent event{key};
  // Iterates over a copy, so listeners may add or remove listeners; one removed meanwhile still
  // gets this key.
  auto listeners = keyListeners_;
  for (auto& [id, fn] : listeners)
    if (fn) fn(event);
  // Looked up after the listeners have run, so a listener that moves the focus decides which field
  // gets the key.
  if (InputField* field = FocusedField()) field->ReceiveKey(key);
}

}  // namespace vk::engine
