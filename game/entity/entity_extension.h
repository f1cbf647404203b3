#pragma once

#include <memory>
#include <string>

#include "data/gm_entity_info.h"
#include "entity/entity.h"
#include "entity/entity_data.h"
#include "entity/entity_extension_base.h"
#include "framework/entity.h"

namespace Vaskel {

// The game's show operations. Each kind names its logic class and the data class it
// is shown with as template arguments, so the kinds' classes plug in where they are
// written; the group of each kind is fixed here.
class EntityExtension : public EntityExtensionBase {
 public:
  // Every group a kind below is shown in; the entity manager must have them all.
  static constexpr const char* EntityGroups[] = {"Map", "Player", "Level", "Wall", "Prop"};

  // Shows an entity of the data's type (a row of the entity table) with the data as
  // user data, and answers the data's id; the entity appears once its asset has
  // loaded. Answers 0, with a warning, without data or without the type's row.
  static int ShowEntity(vk::fw::EntityComponent& entityComponent, vk::fw::EntityLogicType logicType,
                        const vk::fw::EntityLogicFactory& logicFactory, const std::string& entityGroup, int priority,
                        std::shared_ptr<EntityData> data);

  template <class TLogic>
  static int ShowEntity(vk::fw::EntityComponent& entityComponent, const std::string& entityGroup, int priority,
                        std::shared_ptr<EntityData> data) {
    static_assert(std::is_base_of_v<Entity, TLogic>, "the game's entities derive from Entity");
    return ShowEntity(entityComponent, typeid(TLogic), &MakeLogic<TLogic>, entityGroup, priority, std::move(data));
  }

  template <class TLogic, class TData>
  static int ShowMapEntity(vk::fw::EntityComponent& em, std::shared_ptr<TData> data) {
    return ShowEntity<TLogic>(em, "Map", 0, std::move(data));
  }
  template <class TLogic, class TData>
  static int ShowAIEntity(vk::fw::EntityComponent& em, std::shared_ptr<TData> data) {
    if (data) data->IsAi = true;
    return ShowEntity<TLogic>(em, "Player", 0, std::move(data));
  }
  template <class TLogic, class TData>
  static int ShowPlayerEntity(vk::fw::EntityComponent& em, std::shared_ptr<TData> data) {
    if (data) data->IsAi = false;
    return ShowEntity<TLogic>(em, "Player", 0, std::move(data));
  }
  template <class TLogic, class TData>
  static int ShowLevelEntity(vk::fw::EntityComponent& em, std::shared_ptr<TData> data) {
    return ShowEntity<TLogic>(em, "Level", 0, std::move(data));
  }
  template <class TLogic, class TData>
  static int ShowCubeEntity(vk::fw::EntityComponent& em, std::shared_ptr<TData> data) {
    return ShowEntity<TLogic>(em, "Wall", 0, std::move(data));
  }
  template <class TLogic, class TData>
  static int ShowABCEntity(vk::fw::EntityComponent& em, std::shared_ptr<TData> data) {
    return ShowEntity<TLogic>(em, "Wall", 0, std::move(data));
  }
  template <class TLogic, class TData>
  static int ShowPropEntity(vk::fw::EntityComponent& em, std::shared_ptr<TData> data) {
    return ShowEntity<TLogic>(em, "Prop", 0, std::move(data));
  }
  template <class TLogic, class TData>
  static int ShowUIHeroEntity(vk::fw::EntityComponent& em, std::shared_ptr<TData> data) {
    return ShowEntity<TLogic>(em, "Player", 0, std::move(data));
  }
  template <class TLogic, class TData>
  static int ShowSceneEntity(vk::fw::EntityComponent& em, std::shared_ptr<TData> data) {
    return ShowEntity<TLogic>(em, "Player", 0, std::move(data));
  }
  template <class TLogic, class TData>
  static int ShowNewGroundEntity(vk::fw::EntityComponent& em, std::shared_ptr<TData> data) {
    return ShowEntity<TLogic>(em, "Level", 0, std::move(data));
  }
  template <class TLogic, class TData>
  static int ShowNewPlayerEntity(vk::fw::EntityComponent& em, std::shared_ptr<TData> data) {
    return ShowEntity<TLogic>(em, "Player", 0, std::move(data));
  }
  template <class TLogic, class TData>
  static int ShowNewCubeEntity(vk::fw::EntityComponent& em, std::shared_ptr<TData> data) {
    return ShowEntity<TLogic>(em, "Wall", 0, std::move(data));
  }
  template <class TLogic, class TData>
  static int ShowArrivalEntity(vk::fw::EntityComponent& em, std::shared_ptr<TData> data) {
    return ShowEntity<TLogic>(em, "Level", 0, std::move(data));
  }

  // Adds the groups every kind needs that the manager does not have yet.
  static void AddEntityGroups(vk::fw::EntityComponent& entityComponent);

  static std::string InvalidTypeWarning(int typeId);

 private:
  template <class TLogic>
  static vk::fw::EntityLogic* MakeLogic(vk::engine::SceneObject& instance) {
    if (auto* existing = instance.GetComponent<TLogic>()) return existing;
    return instance.AddComponent<TLogic>();
  }
};

}  // namespace Vaskel
