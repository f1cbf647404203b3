#include "ui/parents/word_list_drop.h"

#include "engine/engine.h"
#include "engine/input_system.h"
#include "framework/resource.h"
#include "learning/word_list_store.h"
#include "startup/game_entry.h"
#include "ui/parents/parent_corner_form.h"
#include "ui/parents/parent_gate_form.h"
#include "ui/ui_extension.h"

namespace Vaskel {

void WordListDrop::Update() {
  auto* engine = vk::engine::Engine::Current();
  auto* ui = GameEntry::UI();
  if (!engine || !ui) return;
  auto files = engine->Service<vk::engine::InputSystem>().TakeDroppedFiles();
  if (files.empty()) return;
  // A corner already open (the gate passed) takes the files at once.
  if (UIExtension::HasUIForm(*ui, UIFormId::ParentCornerForm)) {
    ImportAndShow(files);
    return;
  }
  UIExtension::OpenUIForm(*ui, UIFormId::ParentGateForm, ParentGateRequest{[files] { ImportAndShow(files); }});
}

void WordListDrop::ImportAndShow(const std::vector<std::string>& files) {
  auto* resource = GameEntry::Resource();
  const std::string package = resource ? resource->ReadOnlyPath().string() : std::string();
  std::string message;
  for (const auto& file : files) {
    if (!message.empty()) message += "\n";
    message += ImportWordListFile(file, package).Message();
  }
  auto* ui = GameEntry::UI();
  if (!ui) return;
  if (auto* open = dynamic_cast<ParentCornerForm*>(UIExtension::GetUIForm(*ui, UIFormId::ParentCornerForm))) {
    open->ShowImportResult(message);
    return;
  }
  UIExtension::OpenUIForm(*ui, UIFormId::ParentCornerForm, ParentCornerRequest{true, message});
}

}  // namespace Vaskel
