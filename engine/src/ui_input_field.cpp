#include "engine/ui_input_field.h"

#include <algorithm>

#include "engine/input_system.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"

namespace vk::engine {

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
// Byte length of the code point starting at i (1 for a stray byte).
size_t CodePointLength(const std::string& s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte tells the length: 0xE2 >> 4 is 0xE, so 3 bytes. A sequence that is cut short or
  // broken counts as 1, which keeps callers advancing and inside the string.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  if (i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if (!IsContinuation(static_cast<unsigned char>(s[i + k]))) return 1;
  return n;
}
}  // namespace

int Utf8Length(const std::string& text) {
  int count = 0;
  for (size_t i = 0; i < text.size(); i += CodePointLength(text, i)) ++count;
  return count;
}

std::string Utf8Prefix(const std::string& text, int count) {
  size_t i = 0;
  for (int n = 0; n < count && i < text.size(); ++n) i += CodePointLength(text, i);
  return text.substr(0, i);
}

void InputField::Assign(std::string text) {
  // Trimming comes before the comparison, so input that trims down to the current text raises no
  // event. A limit of 0 or less means no limit.
  if (characterLimit > 0 && Utf8Length(text) > characterLimit) text = Utf8Prefix(text, characterLimit);
  if (text == text_) return;
  text_ = std::move(text);
  ShowText();
  onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string text) { Assign(std::move(text)); }

void InputField::SetTextComponent(Text* text) {
  textComponent_.Reset(text);
  textPath_.clear();
  ShowText();
}

void InputField::ShowText() {
  // The path is looked up once, at the first display, and then dropped. SetTextComponent clears it
  // so that a later lookup can't replace the component it was given.
  if (!textPath_.empty()) {
    if (SceneObject* o = Owner().FindChild(textPath_)) textComponent_.Reset(o->GetComponent<Text>());
    textPath_.clear();
  }
  if (auto* t = dynamic_cast<Text*>(textComponent_.Get())) t->text = text_;
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  GetEngine().Service<InputSystem>().SetFocusedField(this);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the calls below, so that a repeated deactivation from a listener returns at the
  // check above and onEndEdit fires once.
  focused_ = false;
  auto& input = GetEngine().Service<InputSystem>();
  // Another field may hold the focus by now, and it must keep it.
  if (input.FocusedField() == this) input.SetFocusedField(nullptr);
  onEndEdit.Invoke(text_);
}

void InputField::ReceiveKey(const std::string& key) {
  if (!focused_) return;
  if (key == "Backspace") {
    if (text_.empty()) return;
    // Steps back over continuation bytes to remove a whole code point: in the bytes 61 C3 A9, end
    // goes from 2 to 1 and leaves 61.
    size_t end = text_.size() - 1;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end]))) --end;
    Assign(text_.substr(0, end));
  } else if (key == "Return" || key == "Enter" || key == "Escape") {
    DeactivateInputField();
  } else if (key == "Space") {
    Assign(text_ + " ");
  } else if (Utf8Length(key) == 1 && static_cast<unsigned char>(key[0]) >= 0x20 && key[0] != 0x7F) {
    // Named keys ("Left", "Tab") are longer than one character and never become text.
    if (characterLimit > 0 && Utf8Length(text_) >= characterLimit) return;
    Assign(text_ + key);
  }
}

void InputField::ReceiveText(const std::string& utf8) {
  if (!focused_) return;
  std::string kept;
  for (size_t i = 0; i < utf8.size();) {
    size_t n = 1;
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead >= 0xF0) n = 4;
    else if (lead >= 0xE0) n = 3;
    else if (lead >= 0xC0) n = 2;
    n = std::min(n, utf8.size() - i);
    // Control characters never become text.
    if (!(n == 1 && (lead < 0x20 || lead == 0x7F))) kept += utf8.substr(i, n);
    i += n;
  }
  if (kept.empty()) return;
  if (characterLimit > 0) {
    std::string room = text_;
    for (size_t i = 0; i < kept.size() && static_cast<int>(Utf8Length(room)) < characterLimit;) {
      size_t n = 1;
      while (i + n < kept.size() && IsContinuation(static_cast<unsigned char>(kept[i + n]))) ++n;
      room += kept.substr(i, n);
      i += n;
    }
    Assign(room);
    return;
  }
  Assign(text_ + kept);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

// Disabling a focused field ends the edit, so onEndEdit fires here too.
void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

}  // namespace vk::engine
