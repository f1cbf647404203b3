#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/pointer_events.h"

namespace vk::engine {

class InputField;

// A key of the frame: a single character as UTF-8 text ("a", "3", "好") or a key name
// ("Backspace", "Return", "Escape", "Space", "Tab", "Left", ...).
struct KeyEvent {
  std::string key;
};

// Front ends feed pointer and key input here as it arrives; it is processed in the
// Input phase of the next frame, identically in every front end. Pointer positions
// are screen pixels, y down.
//
// Pointers go to the top-most item of the UI draw list that catches taps. With
// Clock::multiTouchEnabled false only the first finger down is followed; others are
// ignored until it lifts.
class InputSystem : public EngineService {
 public:
  explicit InputSystem(Engine& engine);
  ~InputSystem() override;

  void PointerDown(int fingerId, float x, float y);
  void PointerMove(int fingerId, float x, float y);
  void PointerUp(int fingerId, float x, float y);
  // A typed character or a key name, as in KeyEvent.
  void KeyPress(std::string key);
  // The system back action (Escape on desktop): a key event "Escape" and the back flag.
  void Back();
  // Text a keyboard or an input method typed (digits, signs, Chinese). It goes only to
  // a focused field that takes free text: the race's letters come as KeyPress, and a
  // digit pressed in a race must not count as a letter typed wrong.
  void TextEntry(std::string utf8);

  // Key events processed this frame, in order.
  const std::vector<KeyEvent>& KeysThisFrame() const { return keysThisFrame_; }
  bool BackThisFrame() const { return backThisFrame_; }
  bool KeyThisFrame(std::string_view key) const;
  // Called for every key event, also when an input field is focused. Returns an id.
  int AddKeyListener(std::function<void(const KeyEvent&)> listener);
  void RemoveKeyListener(int id);

  // A file dropped on the window (desktop); kept until someone takes it.
  void DropFile(std::string path) { droppedFiles_.push_back(std::move(path)); }
  std::vector<std::string> TakeDroppedFiles() { return std::exchange(droppedFiles_, {}); }

  // Distance in pixels a finger moves before a press becomes a drag.
  float dragThreshold = 10;

  InputField* FocusedField() const;
  void SetFocusedField(InputField* field);
  bool IsPointerDown(int fingerId) const { return fingers_.count(fingerId) != 0; }
  int PointersDown() const { return static_cast<int>(fingers_.size()); }

 private:
  std::vector<std::string> droppedFiles_;
  enum class RawKind { Down, Move, Up, Key, Back, Text };
  struct Raw {
    RawKind kind;
    int finger = 0;
    Vec2 position{};
    std::string key;
  };
  struct Finger {
    PointerEventData data;
    Handle pressHandler;  // component with PointerDownHandler/PointerUpHandler
    Handle clickHandler;
    Handle dragHandler;
    Handle hoverHandler;
    bool dragging = false;
  };
  void Process();
  void HandleDown(const Raw& r);
  void HandleMove(const Raw& r);
  void HandleUp(const Raw& r);
  void HandleKey(const std::string& key, bool back);
  SceneObject* HitObject(Vec2 p);
  void UpdateHover(Finger& f, SceneObject* hit);

  Engine& engine_;
  int hookId_ = 0;
  std::deque<Raw> pending_;
  std::map<int, Finger> fingers_;
  std::vector<KeyEvent> keysThisFrame_;
  bool backThisFrame_ = false;
  std::vector<std::pair<int, std::function<void(const KeyEvent&)>>> keyListeners_;
  int nextListenerId_ = 1;
  Handle focused_;
};

}  // namespace vk::engine
