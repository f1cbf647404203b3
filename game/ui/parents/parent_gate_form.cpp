#include "ui/parents/parent_gate_form.h"

#include "engine/engine.h"
#include "engine/random.h"
#include "startup/game_entry.h"
#include "ui/ui_extension.h"

namespace Vaskel {

namespace {
constexpr const char* kPad = "Content/Panel/Pad/";
vk::engine::TimerQueue* Timers() {
  auto* engine = vk::engine::Engine::Current();
  return engine ? &engine->Service<vk::engine::TimerQueue>() : nullptr;
}
}  // namespace

void ParentGateForm::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  for (int d = 0; d <= 9; ++d) BindButton(std::string(kPad) + "Key_" + std::to_string(d), [this, d] { OnDigit(d); });
  BindButton(std::string(kPad) + "Key_Delete", [this] { OnDelete(); });
  BindButton(std::string(kPad) + "Key_OK", [this] { OnConfirm(); });
  BindButton("Content/BtnClose", [this] { Close(true); });
}

void ParentGateForm::OnOpen(const vk::engine::UserData& userData) {
  UGuiForm::OnOpen(userData);
  const auto* request = std::any_cast<ParentGateRequest>(&userData);
  request_ = request ? *request : ParentGateRequest{};
  wrongInARow_ = 0;
  SetWaiting(false);
  SetText("mNotice", "");
  NewQuestion();
}

void ParentGateForm::OnClose(bool isShutdown, const vk::engine::UserData& userData) {
  if (auto* timers = Timers(); timers && waitTimer_) timers->RemoveTimer(waitTimer_);
  waitTimer_ = {};
  UGuiForm::OnClose(isShutdown, userData);
}

void ParentGateForm::NewQuestion() {
  // A two-digit number times 3 to 9: a child who knows the times tables by heart
  // still cannot say it at once, and a grown-up works it out in a moment. Tens and
  // doubled digits (20, 33) are left out, as their products are the tables again.
  int a = a_, b = b_;
  while ((a == a_ && b == b_) || a % 10 == 0 || a % 11 == 0) {
    a = vk::engine::Random::Range(12, 100);
    b = vk::engine::Random::Range(3, 10);
  }
  a_ = a;
  b_ = b;
  typed_.clear();
  SetText("mQuestion", QuestionText());
  ShowAnswer();
}

std::string ParentGateForm::QuestionText() const {
  return std::to_string(a_) + " × " + std::to_string(b_) + " = ?";
}

void ParentGateForm::ShowAnswer() { SetText("mAnswer", typed_); }

void ParentGateForm::OnDigit(int digit) {
  if (waiting_ || IsLeave() || digit < 0 || digit > 9 || typed_.size() >= MaxDigits) return;
  if (typed_.empty()) SetText("mNotice", "");
  typed_ += static_cast<char>('0' + digit);
  ShowAnswer();
}

void ParentGateForm::OnDelete() {
  if (waiting_ || typed_.empty()) return;
  typed_.pop_back();
  ShowAnswer();
}

void ParentGateForm::OnConfirm() {
  if (waiting_ || IsLeave() || typed_.empty()) return;
  if (std::stoi(typed_) == a_ * b_) {
    auto onPass = std::move(request_.onPass);
    request_ = {};
    Close(true);
    if (onPass) onPass();
    return;
  }
  ++wrongInARow_;
  NewQuestion();
  if (wrongInARow_ >= WrongBeforeWait) {
    wrongInARow_ = 0;
    SetWaiting(true);
    return;
  }
  SetText("mNotice", "不对哦，请换一题再试");
}

void ParentGateForm::SetWaiting(bool waiting) {
  waiting_ = waiting;
  for (int d = 0; d <= 9; ++d) UpdateButtonInteractable("Key_" + std::to_string(d), !waiting);
  UpdateButtonInteractable("Key_Delete", !waiting);
  UpdateButtonInteractable("Key_OK", !waiting);
  if (!waiting) return;
  SetText("mNotice", "请稍等" + std::to_string(static_cast<int>(WaitSeconds)) + "秒再试");
  auto* timers = Timers();
  if (!timers) return;
  if (waitTimer_) timers->RemoveTimer(waitTimer_);
  vk::engine::Ref<ParentGateForm> self(this);
  waitTimer_ = timers->AddTimer(WaitSeconds, [self] {
    if (auto* form = self.Get()) {
      form->waitTimer_ = {};
      form->SetWaiting(false);
      form->SetText("mNotice", "");
    }
  });
}

}  // namespace Vaskel
