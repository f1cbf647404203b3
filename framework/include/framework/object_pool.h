#pragma once
// Named pools of reusable objects. What the game relies on: a single-spawn pool
// ("HPBarItem") from which a free object is spawned, or, when none is free, a new one
// made by the caller and registered as spawned; unspawned objects wait for reuse and
// are released (their Release hook destroys what they wrap) once the pool holds more
// unused objects than its capacity or they stayed unused past the expire time. Pools
// release on their own every auto-release interval of real time.
#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/log.h"
#include "framework/framework_component.h"

namespace vk::fw {

// An object a pool owns. A derived type wraps the real thing (a scene object, a
// buffer) and frees it in Release.
class PoolObject {
 public:
  explicit PoolObject(std::string name = {}) : name_(std::move(name)) {}
  virtual ~PoolObject() = default;
  const std::string& Name() const { return name_; }
  // A locked object is never released.
  bool Locked() const { return locked_; }
  void SetLocked(bool locked) { locked_ = locked; }
  int SpawnCount() const { return spawnCount_; }
  bool IsInUse() const { return spawnCount_ > 0; }
  double LastUseTime() const { return lastUseTime_; }

 protected:
  virtual void OnSpawn() {}
  virtual void OnUnspawn() {}
  // Frees what the object wraps; isShutdown when the pool itself goes.
  virtual void Release(bool /*isShutdown*/) {}
  // Lets an object refuse release for now.
  virtual bool CustomCanReleaseFlag() const { return true; }

 private:
  friend class ObjectPoolBase;
  template <class T>
  friend class ObjectPool;
  std::string name_;
  bool locked_ = false;
  int spawnCount_ = 0;
  double lastUseTime_ = 0;
};

struct ObjectPoolSettings {
  int capacity = std::numeric_limits<int>::max();
  double expireTime = std::numeric_limits<double>::infinity();  // seconds unused before release
  double autoReleaseInterval = std::numeric_limits<double>::infinity();
  int priority = 0;
};

class ObjectPoolBase {
 public:
  ObjectPoolBase(std::string name, bool allowMultiSpawn, const ObjectPoolSettings& s)
      : name_(std::move(name)), allowMultiSpawn_(allowMultiSpawn), settings_(s) {}
  virtual ~ObjectPoolBase() = default;
  ObjectPoolBase(const ObjectPoolBase&) = delete;
  ObjectPoolBase& operator=(const ObjectPoolBase&) = delete;

  const std::string& Name() const { return name_; }
  virtual std::type_index ObjectType() const = 0;
  bool AllowMultiSpawn() const { return allowMultiSpawn_; }
  int Capacity() const { return settings_.capacity; }
  void SetCapacity(int capacity);
  double ExpireTime() const { return settings_.expireTime; }
  void SetExpireTime(double seconds);
  double AutoReleaseInterval() const { return settings_.autoReleaseInterval; }
  void SetAutoReleaseInterval(double seconds) { settings_.autoReleaseInterval = seconds; }
  int Priority() const { return settings_.priority; }

  int Count() const { return static_cast<int>(objects_.size()); }
  int CanReleaseCount() const;

  // Releases unused objects: those past the expire time, then the oldest until no
  // more than `capacity` objects remain. Locked and in-use objects stay.
  void Release();
  // Releases every unused object.
  void ReleaseAllUnused();
  // Releases everything, in use or not; the pool is then empty.
  void Shutdown();
  // Advances the pool's clock (real seconds since start) and auto-releases.
  void Update(double now);
  double Now() const { return now_; }

 protected:
  bool CanRelease(const PoolObject& o) const { return !o.IsInUse() && !o.locked_ && o.CustomCanReleaseFlag(); }
  void ReleaseAt(size_t index, bool isShutdown);
  void ReleaseOver(int keep, bool expiredToo);

  std::string name_;
  bool allowMultiSpawn_;
  ObjectPoolSettings settings_;
  std::vector<std::unique_ptr<PoolObject>> objects_;
  double now_ = 0;
  double lastAutoRelease_ = 0;
};

template <class T>
class ObjectPool final : public ObjectPoolBase {
  static_assert(std::is_base_of_v<PoolObject, T>, "pooled types derive from PoolObject");

 public:
  using ObjectPoolBase::ObjectPoolBase;
  ~ObjectPool() override { Shutdown(); }
  std::type_index ObjectType() const override { return typeid(T); }

  // Takes ownership; `spawned` when the caller uses the object straight away.
  T* Register(std::unique_ptr<T> object, bool spawned) {
    if (!object) return nullptr;
    T* raw = object.get();
    raw->lastUseTime_ = now_;
    objects_.push_back(std::move(object));
    if (spawned) Mark(*raw);
    return raw;
  }
  bool CanSpawn(const std::string& name = {}) const { return Free(name) != nullptr; }
  // A free object of that name (any name when empty), or null. In a multi-spawn pool
  // an object in use is still free.
  T* Spawn(const std::string& name = {}) {
    T* o = Free(name);
    if (o) Mark(*o);
    return o;
  }
  // False (logged) for an object of another pool or one not in use.
  bool Unspawn(T* object) {
    for (auto& o : objects_) {
      if (o.get() != object) continue;
      if (object->spawnCount_ <= 0) {
        engine::Log::Error("ObjectPool '" + name_ + "': unspawn of object '" + object->Name() + "' that is not in use");
        return false;
      }
      --object->spawnCount_;
      object->lastUseTime_ = now_;
      object->OnUnspawn();
      return true;
    }
    engine::Log::Error("ObjectPool '" + name_ + "': unspawn of an object that is not in this pool");
    return false;
  }
  bool Contains(const T* object) const {
    return std::any_of(objects_.begin(), objects_.end(), [&](auto& o) { return o.get() == object; });
  }

 private:
  T* Free(const std::string& name) const {
    for (auto& o : objects_) {
      if (!name.empty() && o->Name() != name) continue;
      if (allowMultiSpawn_ || !o->IsInUse()) return static_cast<T*>(o.get());
    }
    return nullptr;
  }
  void Mark(T& o) {
    ++o.spawnCount_;
    o.lastUseTime_ = now_;
    o.OnSpawn();
  }
};

class ObjectPoolComponent : public FrameworkComponent {
 public:
  ~ObjectPoolComponent() override;

  template <class T>
  ObjectPool<T>* CreateSingleSpawnObjectPool(const std::string& name, const ObjectPoolSettings& s = {}) {
    return Create<T>(name, false, s);
  }
  template <class T>
  ObjectPool<T>* CreateMultiSpawnObjectPool(const std::string& name, const ObjectPoolSettings& s = {}) {
    return Create<T>(name, true, s);
  }
  template <class T>
  ObjectPool<T>* GetObjectPool(const std::string& name) const {
    return static_cast<ObjectPool<T>*>(Find(typeid(T), name));
  }
  template <class T>
  bool HasObjectPool(const std::string& name) const {
    return Find(typeid(T), name) != nullptr;
  }
  template <class T>
  bool DestroyObjectPool(const std::string& name) {
    return Destroy(typeid(T), name);
  }
  size_t Count() const { return pools_.size(); }
  void Release();
  void ReleaseAllUnused();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  template <class T>
  ObjectPool<T>* Create(const std::string& name, bool multi, const ObjectPoolSettings& s) {
    if (Find(typeid(T), name)) {
      engine::Log::Error("ObjectPoolComponent: a pool named '" + name + "' of that type already exists");
      return nullptr;
    }
    auto pool = std::make_unique<ObjectPool<T>>(name, multi, s);
    auto* raw = pool.get();
    raw->Update(Now());
    pools_.push_back(std::move(pool));
    return raw;
  }
  ObjectPoolBase* Find(std::type_index type, const std::string& name) const;
  bool Destroy(std::type_index type, const std::string& name);
  double Now() const;

  std::vector<std::unique_ptr<ObjectPoolBase>> pools_;
};

}  // namespace vk::fw
