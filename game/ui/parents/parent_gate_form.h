#pragma once
#include <functional>
#include <string>

#include "engine/timer.h"
#include "ui/u_gui_form.h"

namespace Vaskel {

// What the gate is opened with: what happens once a grown-up answered.
struct ParentGateRequest {
  std::function<void()> onPass;
};

// The parents' gate: a two-digit by one-digit multiplication a grown-up works out
// and a young child cannot, typed on a number pad. A wrong answer brings a new question; the third wrong
// answer in a row closes the pad for a short wait, so tapping around never gets through.
// Children under "Content/Panel": "mQuestion", "AnswerBox/mAnswer", "mNotice",
// "Pad/Key_0".."Pad/Key_9", "Pad/Key_Delete", "Pad/Key_OK"; "Content/BtnClose".
class ParentGateForm : public UGuiForm {
 public:
  static constexpr int WrongBeforeWait = 3;
  static constexpr double WaitSeconds = 15;
  static constexpr size_t MaxDigits = 3;
  const char* TypeName() const override { return "ParentGateForm"; }

  void OnDigit(int digit);
  void OnDelete();
  void OnConfirm();
  bool Waiting() const { return waiting_; }
  // The question on show, as "47 × 8 = ?".
  std::string QuestionText() const;

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnOpen(const vk::engine::UserData& userData) override;
  void OnClose(bool isShutdown, const vk::engine::UserData& userData) override;

 private:
  void NewQuestion();
  void ShowAnswer();
  void SetWaiting(bool waiting);

  ParentGateRequest request_;
  int a_ = 0;
  int b_ = 0;
  std::string typed_;
  int wrongInARow_ = 0;
  bool waiting_ = false;
  vk::engine::TimerId waitTimer_{};
};

}  // namespace Vaskel
