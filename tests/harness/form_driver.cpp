#include "harness/form_driver.h"

#include <cctype>
#include <vector>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "startup/game_entry.h"
#include "ui/scroll_list.h"
#include "ui/u_gui_form.h"
#include "ui/ui_extension.h"

namespace Vaskel::test {

namespace {
vk::engine::SceneObject* Find(UIFormId id, const std::string& name) {
  auto* ui = GameEntry::UI();
  auto* form = ui ? UIExtension::GetUIForm(*ui, id) : nullptr;
  return form ? form->Owner().FindDescendant(name) : nullptr;
}
}  // namespace

bool FormDriver::WaitFor(const std::function<bool()>& ready, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (ready()) return true;
    game_.Step();
  }
  return ready();
}

bool FormDriver::FormOpen(UIFormId id) const {
  auto* ui = GameEntry::UI();
  auto* form = ui ? UIExtension::GetUIForm(*ui, id) : nullptr;
  return form && form->Owner().ActiveInHierarchy() && !form->IsLeave();
}

bool FormDriver::WaitForForm(UIFormId id, int maxFrames) {
  return WaitFor([&] { return FormOpen(id); }, maxFrames);
}

bool FormDriver::WaitForFormGone(UIFormId id, int maxFrames) {
  return WaitFor([&] { return !FormOpen(id); }, maxFrames);
}

std::string FormDriver::PathIn(UIFormId id, const std::string& name) const {
  auto* o = Find(id, name);
  return o ? o->Path() : std::string();
}

std::string FormDriver::TextIn(UIFormId id, const std::string& name) const {
  auto* o = Find(id, name);
  auto* t = o ? o->GetComponent<vk::engine::Text>() : nullptr;
  return t ? t->text : std::string();
}

bool FormDriver::Shown(UIFormId id, const std::string& name) const {
  auto* o = Find(id, name);
  return o && o->ActiveInHierarchy();
}

bool FormDriver::Tap(UIFormId id, const std::string& name, int maxFrames) {
  if (!WaitFor([&] { return Shown(id, name); }, maxFrames)) return false;
  // The first race's guide lays its copy of the key due over a dark mask: the child
  // taps there, and the copy types the letter.
  if (id == UIFormId::GameForm && name.rfind("Key_", 0) == 0 && Shown(UIFormId::GuideForm, "mClickBtn")) {
    if (!game_.Tap(PathIn(UIFormId::GuideForm, "mClickBtn"))) return false;
    game_.Step();
    return true;
  }
  if (!game_.Tap(PathIn(id, name))) return false;
  game_.Step();
  return true;
}

int FormDriver::ParentGateAnswer() const {
  // Read by hand: sscanf matches the "×" of its format by the current locale, which a
  // test before this one may have changed.
  const std::string q = TextIn(UIFormId::ParentGateForm, "mQuestion");
  std::vector<int> numbers;
  for (size_t i = 0; i < q.size();) {
    if (!std::isdigit(static_cast<unsigned char>(q[i]))) {
      ++i;
      continue;
    }
    int n = 0;
    for (; i < q.size() && std::isdigit(static_cast<unsigned char>(q[i])); ++i) n = n * 10 + (q[i] - '0');
    numbers.push_back(n);
  }
  return numbers.size() == 2 ? numbers[0] * numbers[1] : -1;
}

bool FormDriver::TypeOnParentPad(int number) {
  for (char c : std::to_string(number))
    if (!Tap(UIFormId::ParentGateForm, std::string("Key_") + c)) return false;
  return Tap(UIFormId::ParentGateForm, "Key_OK");
}

vk::engine::SceneObject* FormDriver::HomeCard(int index) {
  auto* list = Find(UIFormId::HomeForm, "mList");
  auto* content = list ? list->FindDescendant("Content") : nullptr;
  if (!content) return nullptr;
  auto find = [&]() -> vk::engine::SceneObject* {
    auto* o = content->FindChild(std::to_string(index));
    return o && o->ActiveInHierarchy() ? o : nullptr;
  };
  if (auto* o = find()) return o;
  if (auto* scroll = list->GetComponent<ScrollList>()) scroll->BackBottom();
  game_.Step(30);
  return find();
}

}  // namespace Vaskel::test
