#include "ui/pause_form.h"

#include "audio/speech_service.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"

namespace Vaskel {

void PauseForm::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  BindButton("Content/Panel/BtnYes", [this] { Answer(true); });
  BindButton("Content/Panel/BtnNo", [this] { Answer(false); });
}

void PauseForm::OnOpen(const vk::engine::UserData& userData) {
  UGuiForm::OnOpen(userData);
  const auto* data = std::any_cast<QuestionData>(&userData);
  data_ = data ? *data : QuestionData{};
  auto label = [this](const char* path, const std::string& value) {
    if (auto* obj = Owner().FindChild(path))
      if (auto* text = obj->GetComponent<vk::engine::Text>()) text->text = value;
  };
  label("Content/Panel/Question", data_.question);
  SpeechService::Instance().SayInstruction(data_.question);
  label("Content/Panel/BtnYes/Text", data_.yes);
  label("Content/Panel/BtnNo/Text", data_.no);
}

void PauseForm::Answer(bool yes) {
  // Taken before closing: the action may open this form again with a new question.
  auto action = std::move(yes ? data_.onYes : data_.onNo);
  data_ = {};
  Close(true);
  if (action) action();
}

}  // namespace Vaskel
