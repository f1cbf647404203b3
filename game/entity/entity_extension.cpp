#include "entity/entity_extension.h"

#include "data/game_tables.h"
#include "entity/asset_utility.h"
#include "engine/log.h"

namespace Vaskel {

std::string EntityExtension::InvalidTypeWarning(int typeId) {
  return "Can not load entity id '" + std::to_string(typeId) + "' from data table.";
}

int EntityExtension::ShowEntity(vk::fw::EntityComponent& entityComponent, vk::fw::EntityLogicType logicType,
                                const vk::fw::EntityLogicFactory& logicFactory, const std::string& entityGroup,
                                int priority, std::shared_ptr<EntityData> data) {
  if (!data) {
    vk::engine::Log::Warning("Data is invalid.");
    return 0;
  }
  const auto* table = GetGameTable<GMEntityInfo>();
  const GMEntityInfo* info = table ? table->GetDataRow(data->TypeId()) : nullptr;
  if (!info) {
    vk::engine::Log::Warning(InvalidTypeWarning(data->TypeId()));
    return 0;
  }
  const int id = data->Id();
  entityComponent.ShowEntity(id, logicType, logicFactory, AssetUtility::GetEntityAsset(info->AssetName), entityGroup, priority,
                             std::shared_ptr<EntityData>(std::move(data)));
  return id;
}

// Groups already present are skipped, so a repeat call adds nothing.
void EntityExtension::AddEntityGroups(vk::fw::EntityComponent& entityComponent) {
  for (const char* group : EntityGroups)
    if (!entityComponent.HasEntityGroup(group)) entityComponent.AddEntityGroup(group);
}

}  // namespace Vaskel
