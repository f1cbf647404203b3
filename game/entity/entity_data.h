#pragma once

#include "engine/math.h"
#include "engine/scene.h"
#include "entity/entity_extension_base.h"

namespace Vaskel {

// What every entity is shown with. Each kind of entity derives its own data from it;
// the data travels as the show's user data in a std::shared_ptr<EntityData>, so an
// entity logic can take it whatever the derived type.
class EntityData {
 public:
  EntityData(int entityId, int typeId) : m_Id(entityId), m_TypeId(typeId) {}
  explicit EntityData(int typeId) : EntityData(EntityExtensionBase::GenerateSerialId(), typeId) {}
  virtual ~EntityData() = 0;

  int Id() const { return m_Id; }
  int TypeId() const { return m_TypeId; }

  int InfoId() const { return mInfoId; }
  void SetInfoId(int value) { mInfoId = value; }
  vk::engine::Vec3 Position() const { return mPosition; }
  void SetPosition(vk::engine::Vec3 value) { mPosition = value; }
  vk::engine::Quat Rotation() const { return mRotation; }
  void SetRotation(vk::engine::Quat value) { mRotation = value; }
  // The object the entity was placed under; empty when it was not, or once that
  // object is gone.
  vk::engine::SceneObject* ParentTransform() const { return mParentTransform.Get(); }
  bool HasParentTransform() const { return mHasParentTransform; }
  void SetParentTransform(vk::engine::SceneObject* value) {
    mParentTransform.Reset(value);
    mHasParentTransform = value != nullptr;
  }
  int ParentEntityId() const { return mParentEntityId; }
  void SetParentEntityId(int value) { mParentEntityId = value; }

  int m_order = 0;

 protected:
  int m_Id = 0;
  int m_TypeId = 0;
  int mInfoId = 0;
  vk::engine::Vec3 mPosition{};
  vk::engine::Quat mRotation{};
  vk::engine::ObjectRef mParentTransform;
  bool mHasParentTransform = false;
  int mParentEntityId = 0;
};

inline EntityData::~EntityData() = default;

// Entity data that always takes a fresh serial id.
class EntityDataAutoId : public EntityData {
 public:
  explicit EntityDataAutoId(int typeId) : EntityData(typeId) {}
};

}  // namespace Vaskel
