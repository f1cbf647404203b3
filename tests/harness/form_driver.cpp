#include "harness/form_driver.h"

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "startup/game_entry.h"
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
  if (!game_.Tap(PathIn(id, name))) return false;
  game_.Step();
  return true;
}

}  // namespace Vaskel::test
