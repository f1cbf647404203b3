#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene.h"
#include "engine/user_data.h"
#include "framework/event_pool.h"
#include "framework/framework_component.h"

namespace vk::fw {

class Entity;
class EntityGroup;
class EntityComponent;

// The behaviour of a shown entity. The manager calls the hooks; OnInit runs once per
// instance, the others every time the instance is shown, hidden or attached.
class EntityLogic : public engine::Component {
 public:
  // The framework entity this logic belongs to while it is shown; nullptr while pooled.
  fw::Entity* GetEntity() const { return entity_; }
  int EntityId() const;
  bool Available() const { return entity_ != nullptr; }
  bool Visible() const;
  // Shows or hides the object without hiding the entity.
  void SetVisible(bool visible);
  engine::Transform& CachedTransform() const;

 protected:
  virtual void OnInit(const engine::UserData& /*userData*/) {}
  virtual void OnShow(const engine::UserData& /*userData*/) {}
  virtual void OnHide(bool /*isShutdown*/, const engine::UserData& /*userData*/) {}
  virtual void OnAttached(EntityLogic* /*childEntity*/, engine::SceneObject* /*parentTransform*/,
                          const engine::UserData& /*userData*/) {}
  virtual void OnDetached(EntityLogic* /*childEntity*/, const engine::UserData& /*userData*/) {}
  virtual void OnAttachTo(EntityLogic* /*parentEntity*/, engine::SceneObject* /*parentTransform*/,
                          const engine::UserData& /*userData*/) {}
  virtual void OnDetachFrom(EntityLogic* /*parentEntity*/, const engine::UserData& /*userData*/) {}
  virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

 private:
  friend class EntityComponent;
  fw::Entity* entity_ = nullptr;
  bool initialized_ = false;
};

// Creates (or finds) the logic component on a freshly made instance.
using EntityLogicFactory = std::function<EntityLogic*(engine::SceneObject& instance)>;
// The logic class a factory makes. Two kinds of entity may share one asset; a pooled
// instance is reused only for a show that asks for the same asset and logic class, so
// an instance never comes back with the logic object of another kind.
using EntityLogicType = std::type_index;

// A shown entity: its serial id, asset, group, object and attachments.
class Entity {
 public:
  int Id() const { return id_; }
  const std::string& EntityAssetName() const { return assetName_; }
  EntityGroup* Group() const { return group_; }
  EntityLogic* Logic() const { return logic_.Get(); }
  engine::SceneObject* Object() const { return object_.Get(); }

 private:
  friend class EntityComponent;
  int id_ = 0;
  std::string assetName_;
  EntityLogicType logicType_ = typeid(void);
  EntityGroup* group_ = nullptr;
  engine::Ref<EntityLogic> logic_;
  engine::ObjectRef object_;
  int parentId_ = 0;
  bool hasParent_ = false;
  std::vector<int> childIds_;
};

// A set of entities sharing a pool of hidden instances.
class EntityGroup {
 public:
  const std::string& Name() const { return name_; }
  float InstanceAutoReleaseInterval() const { return autoReleaseInterval_; }
  int InstanceCapacity() const { return capacity_; }
  float InstanceExpireTime() const { return expireTime_; }
  int Priority() const { return priority_; }
  int EntityCount() const { return static_cast<int>(entityIds_.size()); }
  // Hidden instances kept for reuse.
  int PooledInstanceCount() const { return static_cast<int>(pool_.size()); }
  engine::SceneObject* Root() const { return root_.Get(); }
  const std::vector<int>& EntityIds() const { return entityIds_; }

 private:
  friend class EntityComponent;
  struct Pooled {
    std::string assetName;
    EntityLogicType logicType = typeid(void);
    engine::Ref<EntityLogic> logic;
    double releasedAt = 0;
  };
  std::string name_;
  float autoReleaseInterval_ = 60;
  int capacity_ = 16;
  float expireTime_ = 60;
  int priority_ = 0;
  engine::ObjectRef root_;
  std::vector<int> entityIds_;  // in show order
  std::vector<Pooled> pool_;    // oldest first
  double lastRelease_ = 0;
};

struct ShowEntitySuccessEventArgs : GameEventArgs {
  VK_EVENT_ID()
  int entityId = 0;
  std::string entityAssetName;
  std::string entityGroupName;
  engine::Ref<EntityLogic> entityLogic;
  float duration = 0;
  engine::UserData userData;
  EntityLogic* Logic() const { return entityLogic.Get(); }
};

struct ShowEntityFailureEventArgs : GameEventArgs {
  VK_EVENT_ID()
  int entityId = 0;
  std::string entityAssetName;
  std::string entityGroupName;
  std::string errorMessage;
  engine::UserData userData;
};

struct HideEntityCompleteEventArgs : GameEventArgs {
  VK_EVENT_ID()
  int entityId = 0;
  std::string entityAssetName;
  std::string entityGroupName;
  engine::UserData userData;
};

// Shows entities from object templates loaded through the resource manager, pools
// hidden instances per group and keeps the attachment tree.
class EntityComponent : public FrameworkComponent {
 public:
  EntityComponent();
  ~EntityComponent() override;

  // Parent of the group objects; a root object "Entity Instances" is made when unset.
  void SetInstanceRoot(engine::SceneObject* root);

  // At most this many shows complete in one frame; the rest follow on later frames in
  // request order, so a level that shows hundreds of tiles at once spreads its cost
  // over the frames of the countdown instead of stalling one.
  static constexpr int kDefaultShowsPerFrame = 48;
  void SetShowsPerFrame(int shows) { showsPerFrame_ = shows < 1 ? 1 : shows; }
  int ShowsPerFrame() const { return showsPerFrame_; }

  bool AddEntityGroup(const std::string& name, float instanceAutoReleaseInterval = 60, int instanceCapacity = 16,
                      float instanceExpireTime = 60, int priority = 0);
  bool HasEntityGroup(std::string_view name) const { return GetEntityGroup(name) != nullptr; }
  EntityGroup* GetEntityGroup(std::string_view name) const;
  std::vector<EntityGroup*> GetAllEntityGroups() const;

  // Asynchronous: the answer is a show-entity success or failure event. logicType names
  // the class the factory makes (the key of the pool beside the asset name).
  void ShowEntity(int entityId, EntityLogicType logicType, EntityLogicFactory logicFactory,
                  const std::string& entityAssetName, const std::string& entityGroupName, int priority = 0,
                  engine::UserData userData = {});
  template <class TLogic>
  void ShowEntity(int entityId, const std::string& entityAssetName, const std::string& entityGroupName,
                  int priority = 0, engine::UserData userData = {}) {
    ShowEntity(
        entityId, typeid(TLogic),
        [](engine::SceneObject& o) -> EntityLogic* {
          if (auto* existing = o.GetComponent<TLogic>()) return existing;
          return o.AddComponent<TLogic>();
        },
        entityAssetName, entityGroupName, priority, std::move(userData));
  }

  // Hides a shown entity (or cancels one that is loading). Unknown ids are logged and
  // otherwise ignored.
  void HideEntity(int entityId, engine::UserData userData = {});
  void HideEntity(Entity* entity, engine::UserData userData = {});
  void HideAllLoadedEntities(engine::UserData userData = {});
  void HideAllLoadingEntities();

  bool AttachEntity(int childEntityId, int parentEntityId, std::string_view parentTransformPath = {},
                    engine::UserData userData = {});
  bool DetachEntity(int childEntityId, engine::UserData userData = {});
  void DetachChildEntities(int parentEntityId, engine::UserData userData = {});

  bool IsLoadingEntity(int entityId) const;
  bool HasEntity(int entityId) const { return GetEntity(entityId) != nullptr; }
  bool HasEntity(std::string_view entityAssetName) const;
  Entity* GetEntity(int entityId) const;
  std::vector<Entity*> GetEntities(std::string_view entityAssetName) const;
  Entity* GetParentEntity(int childEntityId) const;
  std::vector<Entity*> GetChildEntities(int parentEntityId) const;
  std::vector<Entity*> GetAllLoadedEntities() const;
  std::vector<int> GetAllLoadingEntityIds() const;
  int EntityCount() const { return static_cast<int>(entities_.size()); }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  struct Loading;
  engine::SceneObject* InstanceRoot();
  void Complete(Loading& request, const class Asset* asset, float duration, const std::string& loadError);
  // An answer of the resource manager: completed at once while this frame's budget of
  // shows lasts and nothing waits before it, else kept, in order, for later frames.
  void Arrive(const std::shared_ptr<Loading>& request, const class Asset* asset, float duration,
              const std::string& loadError);
  bool TakeShowBudget();
  void CompleteArrived();
  void Fail(int entityId, const std::string& assetName, const std::string& groupName, std::string message,
            engine::UserData userData);
  void ReturnToPool(EntityGroup& group, const std::string& assetName, EntityLogicType logicType, EntityLogic* logic);
  void ReleaseExpired(EntityGroup& group, double now, bool force);
  void DetachInternal(Entity& child, const engine::UserData& userData);

  engine::ObjectRef instanceRoot_;
  bool ownsInstanceRoot_ = false;
  std::vector<std::unique_ptr<EntityGroup>> groups_;
  std::map<int, std::unique_ptr<Entity>> entities_;
  // Grows whenever entities_ gains or loses an entity.
  uint64_t entityChanges_ = 0;
  // The entities an update walks, taken as it begins.
  std::vector<std::pair<int, Entity*>> updating_;
  std::vector<std::shared_ptr<Loading>> loading_;
  // Answered shows over the frame's budget, in request order.
  std::deque<std::shared_ptr<Loading>> arrived_;
  int showsPerFrame_ = kDefaultShowsPerFrame;
  int showsThisFrame_ = 0;
  uint64_t budgetFrame_ = ~uint64_t{0};
  std::unique_ptr<class TemplateCache> templates_;
};

}  // namespace vk::fw
