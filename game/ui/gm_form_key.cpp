#include "ui/gm_form_key.h"

#include "engine/engine.h"
#include "engine/input_system.h"
#include "startup/game_entry.h"
#include "startup/gm_config_component.h"
#include "ui/ui_extension.h"
#include "ui/ui_form_id.h"

namespace Vaskel {

void GMFormKey::Update() {
  auto* engine = vk::engine::Engine::Current();
  if (!engine || !engine->Service<vk::engine::InputSystem>().KeyThisFrame(Key)) return;
  auto* config = GameEntry::GmConfig();
  auto* ui = GameEntry::UI();
  if (!config || !config->IsDebugCheat || !ui) return;
  if (!UIExtension::HasUIForm(*ui, UIFormId::GMForm)) UIExtension::OpenUIForm(*ui, UIFormId::GMForm);
}

}  // namespace Vaskel
