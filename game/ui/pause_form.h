#pragma once
#include <functional>
#include <string>

#include "ui/u_gui_form.h"

namespace Vaskel {

// A question with two answers, as the back key asks it ("退出比赛？", "退出游戏？").
struct QuestionData {
  std::string question;
  std::string yes;
  std::string no;
  std::function<void()> onYes;
  std::function<void()> onNo;
};

// The question over whatever is shown. Children: "Content/Panel/Question",
// "Content/Panel/BtnYes", "Content/Panel/BtnNo" (each button with a "Text").
class PauseForm : public UGuiForm {
 public:
  const char* TypeName() const override { return "PauseForm"; }
  // Closes the question and runs the answer's action; the back key answers no.
  void Answer(bool yes);

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnOpen(const vk::engine::UserData& userData) override;

 private:
  QuestionData data_;
};

}  // namespace Vaskel
