#pragma once
#include "engine/component.h"

namespace vk::engine {
class Camera;
class CanvasScaler;
}  // namespace vk::engine

namespace vk::fw {
class BaseComponent;
class DataNodeComponent;
class DataTableComponent;
class DebuggerComponent;
class DownloadComponent;
class EntityComponent;
class EventComponent;
class FsmComponent;
class LocalizationComponent;
class NetworkComponent;
class ObjectPoolComponent;
class ProcedureComponent;
class ResourceComponent;
class SceneComponent;
class SettingComponent;
class SoundComponent;
class UIComponent;
class WebRequestComponent;
}  // namespace vk::fw

namespace Vaskel {

class BuiltinDataComponent;
class PlatformComponentBase;
class GMConfigComponentBase;

// Declares a static property: `static T* Name()` and `static void SetName(T*)`.
#define VASKEL_REGISTRY_PROPERTY(Type, Name)          \
 public:                                              \
  static Type* Name() { return s_##Name; }            \
  static void Set##Name(Type* value) { s_##Name = value; } \
                                                      \
 private:                                             \
  inline static Type* s_##Name = nullptr;

// The static registry through which every part of the game reaches the framework's
// components. It is filled once, when the entry object starts, and emptied when the
// entry object goes, so the next run starts from an empty registry.
class GameEntryBase : public vk::engine::Component {
  VASKEL_REGISTRY_PROPERTY(vk::fw::BaseComponent, Base)
  VASKEL_REGISTRY_PROPERTY(vk::fw::DataNodeComponent, DataNode)
  VASKEL_REGISTRY_PROPERTY(vk::fw::DataTableComponent, DataTable)
  VASKEL_REGISTRY_PROPERTY(vk::fw::DebuggerComponent, Debugger)
  VASKEL_REGISTRY_PROPERTY(vk::fw::DownloadComponent, Download)
  VASKEL_REGISTRY_PROPERTY(vk::fw::EntityComponent, Entity)
  VASKEL_REGISTRY_PROPERTY(vk::fw::EventComponent, Event)
  VASKEL_REGISTRY_PROPERTY(vk::fw::FsmComponent, Fsm)
  VASKEL_REGISTRY_PROPERTY(vk::fw::LocalizationComponent, Localization)
  VASKEL_REGISTRY_PROPERTY(vk::fw::NetworkComponent, Network)
  VASKEL_REGISTRY_PROPERTY(vk::fw::ObjectPoolComponent, ObjectPool)
  VASKEL_REGISTRY_PROPERTY(vk::fw::ProcedureComponent, Procedure)
  VASKEL_REGISTRY_PROPERTY(vk::fw::ResourceComponent, Resource)
  VASKEL_REGISTRY_PROPERTY(vk::fw::SceneComponent, Scene)
  VASKEL_REGISTRY_PROPERTY(vk::fw::SettingComponent, Setting)
  VASKEL_REGISTRY_PROPERTY(vk::fw::SoundComponent, Sound)
  VASKEL_REGISTRY_PROPERTY(vk::fw::UIComponent, UI)
  VASKEL_REGISTRY_PROPERTY(vk::fw::WebRequestComponent, WebRequest)
  VASKEL_REGISTRY_PROPERTY(BuiltinDataComponent, BuiltinData)
  VASKEL_REGISTRY_PROPERTY(PlatformComponentBase, Platform)
  VASKEL_REGISTRY_PROPERTY(GMConfigComponentBase, GmConfig)
  VASKEL_REGISTRY_PROPERTY(vk::engine::Camera, UICamera)
  VASKEL_REGISTRY_PROPERTY(vk::engine::Camera, MainCamera)
  VASKEL_REGISTRY_PROPERTY(vk::engine::CanvasScaler, CanvasScaler)

 public:
  // Clears the framework components and Platform; leaves BuiltinData, GmConfig and the
  // cameras and scaler. No start-up step calls it.
  static void Init();
  // Every property, for the end of a run.
  static void ClearAll();
};

}  // namespace Vaskel
