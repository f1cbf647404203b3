#include "ui/toast_board.h"

#include <algorithm>
#include <string_view>

#include "framework/ui.h"
#include "startup/game_entry.h"
#include "ui/u_gui_form.h"
#include "ui/ui_extension.h"

namespace Vaskel {

namespace {
// The message form of that entry while it is open, else nullptr.
UGuiForm* LiveForm(int serialId, const char* type) {
  auto* ui = GameEntry::UI();
  auto* form = ui ? ui->GetUIForm(serialId) : nullptr;
  auto* logic = form ? dynamic_cast<UGuiForm*>(form->Logic()) : nullptr;
  return logic && std::string_view(logic->TypeName()) == type ? logic : nullptr;
}
}  // namespace

int ToastBoard::ScreenBeneath(const UGuiForm& toast) {
  auto* ui = GameEntry::UI();
  const auto* own = toast.GetUIForm();
  if (!ui || !own) return 0;
  const vk::fw::UIGroup* best = nullptr;
  for (const auto* group : ui->GetAllUIGroups()) {
    if (group == own->Group() || !group->CurrentUIForm()) continue;
    if (!best || group->Depth() > best->Depth()) best = group;
  }
  return best ? best->CurrentUIForm()->SerialId() : 0;
}

void ToastBoard::Opened(UGuiForm& toast) {
  const int serial = toast.SerialId();
  std::vector<Entry> earlier;
  earlier.swap(entries_);
  entries_.push_back({serial, ScreenBeneath(toast), toast.TypeName()});
  for (const Entry& e : earlier)
    if (e.toast != serial)
      if (auto* form = LiveForm(e.toast, e.type)) form->Close(true);
}

void ToastBoard::Closed(const UGuiForm& toast) {
  const int serial = toast.SerialId();
  std::erase_if(entries_, [serial](const Entry& e) { return e.toast == serial; });
}

void ToastBoard::ScreenClosed(const UGuiForm& screen) {
  const int serial = screen.SerialId();
  std::vector<Entry> going;
  for (const Entry& e : entries_)
    if (e.screen == serial) going.push_back(e);
  for (const Entry& e : going)
    if (auto* form = LiveForm(e.toast, e.type)) form->Close(true);
}

}  // namespace Vaskel
