#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "fire_event.h"
#include "framework/entity.h"
#include "framework/resource.h"
#include "template_cache.h"

namespace vk::fw {

namespace {
double Now() {
  auto* e = engine::Engine::Current();
  return e ? e->GetClock().realtimeSinceStartup : 0.0;
}
}  // namespace

// entity_ is set only while the logic is shown, so a pooled logic reports id 0 and not visible,
// and SetVisible has no effect on it.
int EntityLogic::EntityId() const { return entity_ ? entity_->Id() : 0; }
bool EntityLogic::Visible() const { return entity_ && Owner().ActiveSelf(); }
void EntityLogic::SetVisible(bool visible) {
  if (entity_) Owner().SetActive(visible);
}
engine::Transform& EntityLogic::CachedTransform() const { return Owner().GetTransform(); }

struct EntityComponent::Loading {
  int entityId = 0;
  EntityLogicType logicType = typeid(void);
  EntityLogicFactory factory;
  std::string assetName;
  std::string groupName;
  engine::UserData userData;
  bool cancelled = false;
  // Kept while the answer waits for a frame's budget.
  std::shared_ptr<const engine::ObjectTemplate> tpl;
  std::string loadError;
  float duration = 0;
  bool answered = false;
};

EntityComponent::EntityComponent() : templates_(std::make_unique<TemplateCache>()) {}
EntityComponent::~EntityComponent() = default;

void EntityComponent::SetInstanceRoot(engine::SceneObject* root) {
  instanceRoot_.Reset(root);
  ownsInstanceRoot_ = false;
  // Existing group roots move along, so groups added before and after this call share one parent.
  for (auto& g : groups_)
    if (auto* r = g->root_.Get()) r->SetParent(root, false);
}

engine::SceneObject* EntityComponent::InstanceRoot() {
  // The root is made on first need, and made again if the earlier object has since been destroyed.
  if (auto* r = instanceRoot_.Get()) return r;
  instanceRoot_.Reset(GetScene().CreateObject("Entity Instances"));
  ownsInstanceRoot_ = true;
  return instanceRoot_.Get();
}

bool EntityComponent::AddEntityGroup(const std::string& name, float instanceAutoReleaseInterval,
                                     int instanceCapacity, float instanceExpireTime, int priority) {
  if (name.empty()) {
    engine::Log::Error("Entity group name is empty");
    return false;
  }
  // A duplicate name is refused without a log line; the existing group keeps its settings.
  if (HasEntityGroup(name)) return false;
  auto g = std::make_unique<EntityGroup>();
  g->name_ = name;
  g->autoReleaseInterval_ = instanceAutoReleaseInterval;
  // A negative capacity such as -5 becomes 0, which means that a hidden instance is destroyed at
  // once instead of being kept.
  g->capacity_ = std::max(0, instanceCapacity);
  g->expireTime_ = instanceExpireTime;
  g->priority_ = priority;
  g->root_.Reset(GetScene().CreateObject("Entity Group - " + name, InstanceRoot()));
  // Counting starts at creation, so the first expiry sweep comes a full interval later.
  g->lastRelease_ = Now();
  groups_.push_back(std::move(g));
  return true;
}

// The result stays valid as more groups are added, because groups_ stores pointers to the groups
// and not the groups themselves.
EntityGroup* EntityComponent::GetEntityGroup(std::string_view name) const {
  for (auto& g : groups_)
    if (g->name_ == name) return g.get();
  return nullptr;
}

std::vector<EntityGroup*> EntityComponent::GetAllEntityGroups() const {
  std::vector<EntityGroup*> out;
  for (auto& g : groups_) out.push_back(g.get());
  return out;
}

// Reports one failed show both ways, as a log warning and as a failure event. The message is
// logged first because it is moved into the event afterwards.
void EntityComponent::Fail(int entityId, const std::string& assetName, const std::string& groupName,
                           std::string message, engine::UserData userData) {
  engine::Log::Warning(message);
  ShowEntityFailureEventArgs e;
  e.entityId = entityId;
  e.entityAssetName = assetName;
  e.entityGroupName = groupName;
  e.errorMessage = std::move(message);
  e.userData = std::move(userData);
  FireEvent(this, std::move(e));
}

void EntityComponent::ShowEntity(int entityId, EntityLogicType logicType, EntityLogicFactory logicFactory,
                                 const std::string& entityAssetName, const std::string& entityGroupName, int priority,
                                 engine::UserData userData) {
  const std::string where = "Show entity " + std::to_string(entityId) + " ('" + entityAssetName + "')";
  std::string problem;
  if (!logicFactory)
    problem = "no logic factory given";
  else if (entityAssetName.empty())
    problem = "the asset name is empty";
  else if (!HasEntityGroup(entityGroupName))
    problem = "entity group '" + entityGroupName + "' does not exist";
  else if (HasEntity(entityId))
    problem = "an entity with this id is already shown";
  else if (IsLoadingEntity(entityId))
    problem = "an entity with this id is already loading";
  auto* resources = FrameworkRegistry::Get<ResourceComponent>();
  if (problem.empty() && !resources) problem = "there is no resource manager";
  if (!problem.empty()) {
    Fail(entityId, entityAssetName, entityGroupName, where + ": " + problem, std::move(userData));
    return;
  }
  auto request = std::make_shared<Loading>();
  request->entityId = entityId;
  request->logicType = logicType;
  request->factory = std::move(logicFactory);
  request->assetName = entityAssetName;
  request->groupName = entityGroupName;
  request->userData = std::move(userData);
  loading_.push_back(request);
  // Every show goes through the resource manager, even for a pooled or parsed asset,
  // so answers keep request order and always arrive on a later frame.
  std::weak_ptr<Loading> weak = request;
  LoadAssetCallbacks callbacks;
  callbacks.success = [this, weak](const std::string&, const Asset& asset, float duration, const engine::UserData&) {
    if (auto r = weak.lock()) Arrive(r, &asset, duration, {});
  };
  callbacks.failure = [this, weak](const std::string&, LoadResourceStatus status, const std::string& message,
                                   const engine::UserData&) {
    if (auto r = weak.lock())
      Arrive(r, nullptr, 0, std::string("asset did not load (") + LoadResourceStatusName(status) + "): " + message);
  };
  resources->LoadAsset(entityAssetName, std::move(callbacks), priority);
}

bool EntityComponent::TakeShowBudget() {
  auto* e = engine::Engine::Current();
  const uint64_t frame = e ? static_cast<uint64_t>(e->GetClock().frameCount) : 0;
  if (frame != budgetFrame_) {
    budgetFrame_ = frame;
    showsThisFrame_ = 0;
  }
  if (showsThisFrame_ >= showsPerFrame_) return false;
  ++showsThisFrame_;
  return true;
}

void EntityComponent::Arrive(const std::shared_ptr<Loading>& request, const Asset* asset, float duration,
                             const std::string& loadError) {
  if (arrived_.empty() && TakeShowBudget()) {
    Complete(*request, asset, duration, loadError);
    return;
  }
  // The asset is made into its template now, while it is at hand; the show itself
  // waits its turn.
  request->answered = true;
  request->duration = duration;
  request->loadError = loadError;
  if (asset) {
    std::string error;
    request->tpl = templates_->Get(*asset, error);
    if (!request->tpl) request->loadError = error;
  }
  arrived_.push_back(request);
  GetEngine().RequestFrame();
}

void EntityComponent::CompleteArrived() {
  while (!arrived_.empty() && TakeShowBudget()) {
    auto request = std::move(arrived_.front());
    arrived_.pop_front();
    Complete(*request, nullptr, request->duration, request->loadError);
  }
  if (!arrived_.empty()) GetEngine().RequestFrame();
}

void EntityComponent::Complete(Loading& request, const Asset* asset, float duration, const std::string& loadError) {
  auto self = std::find_if(loading_.begin(), loading_.end(), [&](auto& p) { return p.get() == &request; });
  if (self == loading_.end()) return;
  std::shared_ptr<Loading> keep = *self;
  loading_.erase(self);
  if (request.cancelled) return;
  const std::string where = "Show entity " + std::to_string(request.entityId) + " ('" + request.assetName + "')";
  EntityGroup* group = GetEntityGroup(request.groupName);
  if (!group || !group->Root()) {
    Fail(request.entityId, request.assetName, request.groupName,
         where + ": entity group '" + request.groupName + "' no longer exists", request.userData);
    return;
  }
  if (!asset && !request.tpl) {
    Fail(request.entityId, request.assetName, request.groupName, where + ": " + loadError, request.userData);
    return;
  }

  EntityLogic* logic = nullptr;
  for (auto it = group->pool_.begin(); it != group->pool_.end(); ++it) {
    if (it->assetName != request.assetName || it->logicType != request.logicType) continue;
    logic = it->logic.Get();
    group->pool_.erase(it);
    break;
  }
  if (!logic) {
    std::string error;
    auto tpl = asset ? templates_->Get(*asset, error) : request.tpl;
    if (!tpl) {
      Fail(request.entityId, request.assetName, request.groupName, where + ": " + error, request.userData);
      return;
    }
    engine::SceneObject* object = engine::InstantiateTemplate(GetScene(), *tpl, group->Root(), error);
    if (!object) {
      Fail(request.entityId, request.assetName, request.groupName, where + ": " + error, request.userData);
      return;
    }
    logic = request.factory(*object);
    if (!logic) {
      GetScene().Destroy(object);
      Fail(request.entityId, request.assetName, request.groupName, where + ": the logic factory made no logic",
           request.userData);
      return;
    }
  }

  auto entity = std::make_unique<Entity>();
  entity->id_ = request.entityId;
  entity->assetName_ = request.assetName;
  entity->logicType_ = request.logicType;
  entity->group_ = group;
  entity->logic_.Reset(logic);
  entity->object_.Reset(&logic->Owner());
  Entity* raw = entity.get();
  entities_[request.entityId] = std::move(entity);
  ++entityChanges_;
  group->entityIds_.push_back(request.entityId);
  logic->entity_ = raw;
  engine::SceneObject& object = logic->Owner();
  if (object.Parent() != group->Root()) object.SetParent(group->Root(), false);
  object.SetActive(true);
  if (!logic->initialized_) {
    logic->initialized_ = true;
    logic->OnInit(request.userData);
  }
  logic->OnShow(request.userData);

  ShowEntitySuccessEventArgs e;
  e.entityId = request.entityId;
  e.entityAssetName = request.assetName;
  e.entityGroupName = request.groupName;
  e.entityLogic.Reset(logic);
  e.duration = duration;
  e.userData = request.userData;
  FireEvent(this, std::move(e));
}

void EntityComponent::ReturnToPool(EntityGroup& group, const std::string& assetName, EntityLogicType logicType,
                                   EntityLogic* logic) {
  engine::SceneObject& object = logic->Owner();
  object.SetActive(false);
  if (auto* root = group.Root(); root && object.Parent() != root) object.SetParent(root, false);
  group.pool_.push_back({assetName, logicType, engine::Ref<EntityLogic>(logic), Now()});
  ReleaseExpired(group, Now(), false);
}

// Trims one pool in three steps: dead entries, then the oldest ones above capacity, then, only
// when forced, those past their expiry time.
void EntityComponent::ReleaseExpired(EntityGroup& group, double now, bool force) {
  auto& pool = group.pool_;
  auto release = [&](EntityGroup::Pooled& p) {
    if (auto* l = p.logic.Get()) GetScene().Destroy(&l->Owner());
  };
  // Instances whose object died elsewhere cannot be reused.
  pool.erase(std::remove_if(pool.begin(), pool.end(), [](auto& p) { return !p.logic; }), pool.end());
  // Entries are appended on return, so the front is the one released earliest.
  while (static_cast<int>(pool.size()) > group.capacity_) {
    release(pool.front());
    pool.erase(pool.begin());
  }
  if (!force) return;
  pool.erase(std::remove_if(pool.begin(), pool.end(),
                            [&](auto& p) {
                              // An instance released at 100 with an expiry time of 60 goes in the
                              // first forced sweep at 160 or later. remove_if tests each entry
                              // exactly once, so destroying inside the test happens once per
                              // instance.
                              bool expired = now - p.releasedAt >= group.expireTime_;
                              if (expired) release(p);
                              return expired;
                            }),
             pool.end());
}

void EntityComponent::HideEntity(int entityId, engine::UserData userData) {
  for (auto& l : loading_)
    if (l->entityId == entityId && !l->cancelled) {
      l->cancelled = true;
      loading_.erase(std::find(loading_.begin(), loading_.end(), l));
      return;
    }
  Entity* entity = GetEntity(entityId);
  if (!entity) {
    engine::Log::Warning("Hide entity " + std::to_string(entityId) + ": no such entity is shown");
    return;
  }
  // Children stay shown; they go back under their own group rather than into the
  // parent's pool with it.
  DetachChildEntities(entityId, userData);
  if (entity->hasParent_) DetachInternal(*entity, userData);

  EntityGroup* group = entity->group_;
  std::string assetName = entity->assetName_;
  EntityLogicType logicType = entity->logicType_;
  EntityLogic* logic = entity->Logic();
  if (logic) logic->OnHide(false, userData);
  auto& ids = group->entityIds_;
  ids.erase(std::remove(ids.begin(), ids.end(), entityId), ids.end());
  entities_.erase(entityId);
  ++entityChanges_;
  if (logic) {
    logic->entity_ = nullptr;
    ReturnToPool(*group, assetName, logicType, logic);
  }

  HideEntityCompleteEventArgs e;
  e.entityId = entityId;
  e.entityAssetName = assetName;
  e.entityGroupName = group->name_;
  e.userData = std::move(userData);
  FireEvent(this, std::move(e));
}

void EntityComponent::HideEntity(Entity* entity, engine::UserData userData) {
  if (!entity) {
    engine::Log::Warning("Hide entity: no entity given");
    return;
  }
  HideEntity(entity->Id(), std::move(userData));
}

void EntityComponent::HideAllLoadedEntities(engine::UserData userData) {
  // The ids are copied because hiding changes entities_. They are tested again below, as a
  // callback of one hide may have hidden others.
  std::vector<int> ids;
  for (auto& [id, e] : entities_) ids.push_back(id);
  for (int id : ids)
    if (HasEntity(id)) HideEntity(id, userData);
}

// Drops the pending requests without any event; their late answers find no request to lock.
void EntityComponent::HideAllLoadingEntities() {
  for (auto& l : loading_) l->cancelled = true;
  loading_.clear();
}

// Puts one shown entity under another, or under a named transform of it. Returns false and changes
// nothing when an entity is missing, both are the same, or the link would form a loop.
bool EntityComponent::AttachEntity(int childEntityId, int parentEntityId, std::string_view parentTransformPath,
                                   engine::UserData userData) {
  const std::string where =
      "Attach entity " + std::to_string(childEntityId) + " to " + std::to_string(parentEntityId);
  Entity* child = GetEntity(childEntityId);
  Entity* parent = GetEntity(parentEntityId);
  if (!child || !parent || !child->Logic() || !parent->Logic()) {
    engine::Log::Warning(where + ": both entities must be shown");
    return false;
  }
  if (childEntityId == parentEntityId) {
    engine::Log::Warning(where + ": an entity can not be attached to itself");
    return false;
  }
  // Walks from the new parent up to its topmost ancestor. If 2 already hangs below 1, attaching 1
  // to 2 visits 2, then 1, finds the child and is refused; a loop would make this walk endless.
  for (Entity* p = parent; p; p = GetParentEntity(p->Id()))
    if (p->Id() == childEntityId) {
      engine::Log::Warning(where + ": the parent is attached below the child");
      return false;
    }
  engine::SceneObject* target = parent->Object();
  // An unknown path is not a failure: the child goes to the parent's own object with a warning.
  if (!parentTransformPath.empty()) {
    if (auto* found = target->FindChild(parentTransformPath))
      target = found;
    else
      engine::Log::Warning(where + ": no transform '" + std::string(parentTransformPath) +
                           "' under the parent, attached to its root");
  }
  // A child has one parent at a time, so the old link is undone, with its callbacks, before the
  // new one is made.
  if (child->hasParent_) DetachInternal(*child, userData);
  // Both sides of the link and the scene hierarchy are updated before the callbacks, the child's
  // first and then the parent's.
  child->hasParent_ = true;
  child->parentId_ = parentEntityId;
  parent->childIds_.push_back(childEntityId);
  child->Object()->SetParent(target, true);
  child->Logic()->OnAttachTo(parent->Logic(), target, userData);
  parent->Logic()->OnAttached(child->Logic(), target, userData);
  return true;
}

// Undoes both sides of a link and moves the child back below its group's root. Expects a child
// that has a parent.
void EntityComponent::DetachInternal(Entity& child, const engine::UserData& userData) {
  Entity* parent = GetEntity(child.parentId_);
  // Cleared before the callbacks run, so these already see the child as unattached.
  child.hasParent_ = false;
  child.parentId_ = 0;
  if (auto* o = child.Object(); o && child.group_->Root()) o->SetParent(child.group_->Root(), true);
  // If the parent is no longer registered, the child is still freed, but neither side gets a
  // callback.
  if (!parent) return;
  auto& ids = parent->childIds_;
  ids.erase(std::remove(ids.begin(), ids.end(), child.id_), ids.end());
  if (parent->Logic()) parent->Logic()->OnDetached(child.Logic(), userData);
  if (child.Logic()) child.Logic()->OnDetachFrom(parent->Logic(), userData);
}

bool EntityComponent::DetachEntity(int childEntityId, engine::UserData userData) {
  Entity* child = GetEntity(childEntityId);
  if (!child || !child->hasParent_) return false;
  DetachInternal(*child, userData);
  return true;
}

void EntityComponent::DetachChildEntities(int parentEntityId, engine::UserData userData) {
  Entity* parent = GetEntity(parentEntityId);
  if (!parent) return;
  // A copy, because each detach removes its id from the parent's own list.
  auto ids = parent->childIds_;
  for (int id : ids) DetachEntity(id, userData);
}

bool EntityComponent::IsLoadingEntity(int entityId) const {
  return std::any_of(loading_.begin(), loading_.end(),
                     [&](auto& l) { return l->entityId == entityId && !l->cancelled; });
}

bool EntityComponent::HasEntity(std::string_view entityAssetName) const {
  return !GetEntities(entityAssetName).empty();
}

Entity* EntityComponent::GetEntity(int entityId) const {
  auto it = entities_.find(entityId);
  return it == entities_.end() ? nullptr : it->second.get();
}

std::vector<Entity*> EntityComponent::GetEntities(std::string_view entityAssetName) const {
  std::vector<Entity*> out;
  for (auto& [id, e] : entities_)
    if (e->assetName_ == entityAssetName) out.push_back(e.get());
  return out;
}

// Returns null for an unknown child, for one without a parent, and when the parent's id is no
// longer registered.
Entity* EntityComponent::GetParentEntity(int childEntityId) const {
  Entity* child = GetEntity(childEntityId);
  return child && child->hasParent_ ? GetEntity(child->parentId_) : nullptr;
}

std::vector<Entity*> EntityComponent::GetChildEntities(int parentEntityId) const {
  std::vector<Entity*> out;
  // Ids whose entity is gone are skipped, so the result can be shorter than the stored list.
  if (Entity* parent = GetEntity(parentEntityId))
    for (int id : parent->childIds_)
      if (Entity* c = GetEntity(id)) out.push_back(c);
  return out;
}

std::vector<Entity*> EntityComponent::GetAllLoadedEntities() const {
  std::vector<Entity*> out;
  for (auto& [id, e] : entities_) out.push_back(e.get());
  return out;
}

std::vector<int> EntityComponent::GetAllLoadingEntityIds() const {
  std::vector<int> out;
  for (auto& l : loading_)
    if (!l->cancelled) out.push_back(l->entityId);
  return out;
}

void EntityComponent::Update() {
  CompleteArrived();
  auto* e = engine::Engine::Current();
  float dt = e ? static_cast<float>(e->GetClock().deltaTime) : 0.f;
  float realDt = e ? static_cast<float>(e->GetClock().unscaledDeltaTime) : 0.f;
  // Entities whose object was destroyed elsewhere are forgotten; ids are copied first
  // because an OnUpdate may show or hide entities.
  updating_.clear();
  for (auto& [id, entity] : entities_) updating_.emplace_back(id, entity.get());
  const uint64_t taken = entityChanges_;
  for (size_t i = 0; i < updating_.size(); ++i) {
    const int id = updating_[i].first;
    // While nothing was shown or hidden since the list was taken, its entities are there.
    Entity* entity = entityChanges_ == taken ? updating_[i].second : GetEntity(id);
    if (!entity) continue;
    EntityLogic* logic = entity->Logic();
    if (!logic) {
      auto& gids = entity->group_->entityIds_;
      gids.erase(std::remove(gids.begin(), gids.end(), id), gids.end());
      entities_.erase(id);
      ++entityChanges_;
      continue;
    }
    if (logic->Owner().ActiveInHierarchy()) logic->OnUpdate(dt, realDt);
  }
  double now = Now();
  for (auto& g : groups_) {
    if (now - g->lastRelease_ < g->autoReleaseInterval_) continue;
    g->lastRelease_ = now;
    ReleaseExpired(*g, now, true);
  }
}

void EntityComponent::OnDestroy() {
  for (auto& [id, entity] : entities_)
    if (auto* logic = entity->Logic()) {
      logic->OnHide(true, {});
      logic->entity_ = nullptr;
    }
  entities_.clear();
  ++entityChanges_;
  loading_.clear();
  arrived_.clear();
  FrameworkComponent::OnDestroy();
}

}  // namespace vk::fw
