/*
 * Registers factories that add the battle screens' components to a scene object by name. Four of
 * them only add the component; the one for GameForm also turns an optional letterCell property
 * into the object template the form keeps.
 */
#include "ui/battle_forms.h"

#include "engine/component_factory.h"
#include "engine/scene_object.h"
#include "ui/counting_form.h"
#include "ui/gain_form.h"
#include "ui/game_form.h"
#include "ui/game_rank_node.h"
#include "ui/settlement_form.h"

namespace Vaskel {

namespace {
template <class T>
void RegisterPlain(const char* name) {
  vk::engine::ComponentFactory::Register(
      name, [](vk::engine::SceneObject& owner, const nlohmann::json&, std::string&) -> vk::engine::Component* {
        return owner.AddComponent<T>();
      });
}
}  // namespace

void RegisterBattleFormComponents() {
  vk::engine::ComponentFactory::Register(
      "GameForm",
      [](vk::engine::SceneObject& owner, const nlohmann::json& props, std::string& error) -> vk::engine::Component* {
        std::optional<vk::engine::ObjectTemplate> cell;
        // Without a letterCell the form is still added, with mGameLetter empty.
        if (auto it = props.find("letterCell"); it != props.end()) {
          cell = vk::engine::ParseObjectTemplate(it->dump(), owner.Name() + "/letterCell", error);
          // Parsing comes before AddComponent, so a refused template leaves the owner without a
          // GameForm; the parser's reason follows the prefix.
          if (!cell) {
            error = "GameForm: its letterCell template is refused: " + error;
            return nullptr;
          }
        }
        auto* form = owner.AddComponent<GameForm>();
        form->mGameLetter = std::move(cell);
        return form;
      });
  RegisterPlain<GameRankNode>("GameRankNode");
  RegisterPlain<SettlementForm>("SettlementForm");
  RegisterPlain<GainForm>("GainForm");
  RegisterPlain<CountingForm>("CountingForm");
}

}  // namespace Vaskel
