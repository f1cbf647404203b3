#include "ui/lesson_path_form.h"

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/timer.h"
#include "engine/ui_graphic.h"
#include "engine/ui_selectable.h"
#include "learning/lesson_catalogue.h"
#include "learning/lesson_progress.h"
#include "startup/game_entry.h"
#include "ui/lesson_form.h"
#include "ui/scroll_list.h"
#include "ui/ui_extension.h"

namespace Vaskel {

namespace {
void Message(const std::string& text) {
  if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::MsgDialog, text);
}
void SetChildText(vk::engine::SceneObject& node, const char* child, const std::string& value) {
  if (auto* o = node.FindDescendant(child))
    if (auto* t = o->GetComponent<vk::engine::Text>()) t->text = value;
}
void SetChildSprite(vk::engine::SceneObject& node, const std::string& child, const std::string& sprite) {
  if (auto* o = node.FindDescendant(child))
    if (auto* image = o->GetComponent<vk::engine::Image>()) image->sprite = sprite;
}
}  // namespace

ScrollList* LessonPathForm::List() const {
  auto* list = Owner().FindDescendant("mList");
  return list ? list->GetComponent<ScrollList>() : nullptr;
}

void LessonPathForm::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  if (auto* list = List()) {
    vk::engine::Ref<LessonPathForm> self(this);
    list->onItemRender = [self](int index, vk::engine::SceneObject& node) {
      if (auto* form = self.Get()) form->RenderStone(index, node);
    };
  }
  BindButton("Content/TopBar/BtnClose", [this] { OnBtnCloseClick(); });
  BindButton("Content/mContrast", [this] { OnContrastClick(); });
}

void LessonPathForm::OnOpen(const vk::engine::UserData& userData) {
  UGuiForm::OnOpen(userData);
  Refresh();
  // The lesson due is brought into view after the list's first layout, the one passed
  // before it above it.
  const auto& lessons = LessonCatalogue::Instance().Lessons();
  int next = 0;
  const int id = LessonProgress::Instance().NextLessonId(lessons);
  for (size_t k = 0; k < lessons.size(); ++k)
    if (lessons[k].id == id) next = static_cast<int>(k);
  if (auto* engine = vk::engine::Engine::Current(); engine && next > 0) {
    vk::engine::Ref<LessonPathForm> self(this);
    engine->Service<vk::engine::TimerQueue>().AddTimer(0.05, [self, next] {
      if (auto* form = self.Get())
        if (auto* list = form->List()) list->ScrollToEntry(next - 1);
    });
  }
}

void LessonPathForm::OnResume() {
  UGuiForm::OnResume();
  // Back from a lesson: its stars and the lesson it opened show at once.
  Refresh();
}

void LessonPathForm::Refresh() {
  const int count = static_cast<int>(LessonCatalogue::Instance().Lessons().size());
  if (auto* list = List()) list->SetChildCount(count, true);
  contrasts_ = ContrastPairs(MistakeBook::Instance().Entries());
  if (auto* card = GetObject("mContrast")) {
    card->SetActive(!contrasts_.empty());
    if (!contrasts_.empty()) SetText("mContrastText", "分一分 " + contrasts_.front().contrast);
  }
}

void LessonPathForm::RenderStone(int index, vk::engine::SceneObject& node) {
  const auto& lessons = LessonCatalogue::Instance().Lessons();
  if (index < 0 || index >= static_cast<int>(lessons.size())) return;
  const auto& lesson = lessons[index];
  const auto& progress = LessonProgress::Instance();
  const bool open = progress.Unlocked(lesson.id, lessons);
  const int stars = progress.Stars(lesson.id);
  SetChildText(node, "mNumber", std::to_string(lesson.id));
  SetChildText(node, "mTitle", lesson.title);
  if (auto* image = node.GetComponent<vk::engine::Image>())
    image->sprite = open ? "LessonForm/stone" : "LessonForm/stone_locked";
  if (auto* plate = node.FindDescendant("Stars")) plate->SetActive(open);
  for (int k = 0; k < 3; ++k)
    SetChildSprite(node, "Star" + std::to_string(k), k < stars ? "Common/star_on" : "Common/star_off");
  if (auto* button = node.GetComponent<vk::engine::Button>()) {
    button->onClick.RemoveAllListeners();
    vk::engine::Ref<LessonPathForm> self(this);
    button->onClick.AddListener([self, index] {
      if (auto* form = self.Get(); form && !form->IsLeave()) {
        UGuiForm::PlayClickSound();
        form->OnStoneClick(index);
      }
    });
  }
}

void LessonPathForm::OnStoneClick(int index) {
  const auto& lessons = LessonCatalogue::Instance().Lessons();
  if (index < 0 || index >= static_cast<int>(lessons.size())) return;
  if (!LessonProgress::Instance().Unlocked(lessons[index].id, lessons)) {
    Message("先学完第" + std::to_string(lessons[index - 1].id) + "课");
    return;
  }
  if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::LessonForm, LessonRequest{lessons[index].id});
}

void LessonPathForm::OnContrastClick() {
  if (contrasts_.empty()) return;
  if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::LessonForm, LessonRequest{0, true});
}

void LessonPathForm::OnBtnCloseClick() {
  if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::HomeForm, false);
  Close(true);
}

}  // namespace Vaskel
