#pragma once
#include <string>

#include "engine/ui_selectable.h"

namespace vk::engine {

class Text;

// Editable text. A tap focuses it; while focused it takes the typed text of the input
// system: printable text is appended (up to characterLimit characters, counted as
// UTF-8 code points, 0 = no limit), "Backspace" removes the last character, "Return"
// or "Escape" ends editing. Tapping elsewhere also ends editing. onEndEdit gets the
// text each time editing ends.
//
// Template properties: those of Selectable, text, characterLimit, textComponent
// (path of the Text that shows it; its text is kept equal to the field's).
class InputField : public Selectable, public PointerClickHandler {
 public:
  const char* TypeName() const override { return "InputField"; }
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  int characterLimit = 0;
  // Takes typed text beyond letters (digits, signs, Chinese): a path, a word list.
  bool freeText = false;

  const std::string& GetText() const { return text_; }
  // Cut to characterLimit; onValueChanged fires when the text changed.
  void SetText(std::string text);
  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  // Fed by the input system while focused.
  void ReceiveKey(const std::string& key);
  // Fed by the input system's text entry while focused, when freeText.
  void ReceiveText(const std::string& utf8);

  void SetTextComponent(Text* text);
  void SetTextComponentPath(std::string path) { textPath_ = std::move(path); }
  void OnPointerClick(const PointerEventData& data) override;

 protected:
  void Start() override { ShowText(); }
  void OnDisable() override;

 private:
  void Assign(std::string text);
  void ShowText();
  std::string text_;
  bool focused_ = false;
  Ref<Component> textComponent_;
  std::string textPath_;
};

// Number of UTF-8 code points; malformed bytes count one each.
int Utf8Length(const std::string& text);
// The first `count` code points.
std::string Utf8Prefix(const std::string& text, int count);

}  // namespace vk::engine
