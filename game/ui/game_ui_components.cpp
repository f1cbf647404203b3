#include "engine/component_factory.h"
#include "engine/scene_object.h"
#include "ui/u_gui_form.h"

namespace Vaskel {

namespace {
template <class T>
void RegisterPlain(const char* typeName) {
  vk::engine::ComponentFactory::Register(
      typeName, [](vk::engine::SceneObject& owner, const nlohmann::json&, std::string&) -> vk::engine::Component* {
        return owner.AddComponent<T>();
      });
}
}  // namespace

void RegisterGameUIComponents() {
  RegisterPlain<UGuiForm>("UGuiForm");
  RegisterPlain<PlainForm>("PlainForm");
}

}  // namespace Vaskel
