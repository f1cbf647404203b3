#include "startup/game_entry.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui_canvas.h"
#include "engine/json_fields.h"
#include "engine/log.h"
#include "framework/base.h"
#include "framework/data_node.h"
#include "framework/data_table.h"
#include "framework/debugger.h"
#include "framework/download.h"
#include "framework/entity.h"
#include "framework/event_pool.h"
#include "framework/fsm.h"
#include "framework/localization.h"
#include "framework/network.h"
#include "framework/object_pool.h"
#include "framework/procedure.h"
#include "framework/resource.h"
#include "framework/scene_manager.h"
#include "framework/setting.h"
#include "framework/sound.h"
#include "framework/ui.h"
#include "framework/web_request.h"
#include "platform/platform_component.h"
#include "profile/player_service.h"
#include "startup/builtin_data_component.h"
#include "startup/constant.h"
#include "startup/gm_config_component.h"
#include "util/gm_time_utils.h"

namespace Vaskel {

using vk::fw::FrameworkRegistry;

// Results are stored as the registry returns them, with no check here, which is why Start tests
// DataNode() and Base() before using them.
void GameEntry::InitBuiltinComponents() {
  SetBase(FrameworkRegistry::Get<vk::fw::BaseComponent>());
  SetDataNode(FrameworkRegistry::Get<vk::fw::DataNodeComponent>());
  SetDataTable(FrameworkRegistry::Get<vk::fw::DataTableComponent>());
  SetDebugger(FrameworkRegistry::Get<vk::fw::DebuggerComponent>());
  SetDownload(FrameworkRegistry::Get<vk::fw::DownloadComponent>());
  SetEntity(FrameworkRegistry::Get<vk::fw::EntityComponent>());
  SetEvent(FrameworkRegistry::Get<vk::fw::EventComponent>());
  SetFsm(FrameworkRegistry::Get<vk::fw::FsmComponent>());
  SetLocalization(FrameworkRegistry::Get<vk::fw::LocalizationComponent>());
  SetNetwork(FrameworkRegistry::Get<vk::fw::NetworkComponent>());
  SetObjectPool(FrameworkRegistry::Get<vk::fw::ObjectPoolComponent>());
  SetProcedure(FrameworkRegistry::Get<vk::fw::ProcedureComponent>());
  SetResource(FrameworkRegistry::Get<vk::fw::ResourceComponent>());
  SetScene(FrameworkRegistry::Get<vk::fw::SceneComponent>());
  SetSetting(FrameworkRegistry::Get<vk::fw::SettingComponent>());
  SetSound(FrameworkRegistry::Get<vk::fw::SoundComponent>());
  SetUI(FrameworkRegistry::Get<vk::fw::UIComponent>());
  SetWebRequest(FrameworkRegistry::Get<vk::fw::WebRequestComponent>());
  SetBuiltinData(FrameworkRegistry::Get<BuiltinDataComponent>());
}

void GameEntry::InitCustomComponents() {
  // These objects are part of the scene the bootstrap builds; a missing one is a
  // broken scene, reported here rather than crashing the first form that needs it.
  auto& scene = GetScene();
  auto* forms = scene.Find(kFormsPath);
  if (!forms) vk::engine::Log::Error(std::string("GameEntry: the scene has no object '") + kFormsPath + "'");
  // When the forms object is missing, the scaler and UICanvas end up null and the match value 0,
  // and start-up goes on.
  SetCanvasScaler(forms ? forms->GetComponent<vk::engine::CanvasScaler>() : nullptr);
  auto* uiCamera = scene.Find(kUICameraPath);
  if (!uiCamera) vk::engine::Log::Error(std::string("GameEntry: the scene has no object '") + kUICameraPath + "'");
  SetUICamera(uiCamera ? uiCamera->GetComponent<vk::engine::Camera>() : nullptr);
  UICanvas = forms ? forms->GetComponent<vk::engine::Canvas>() : nullptr;
  // Reads the scaler back through the registry, so it has to come after SetCanvasScaler.
  OriginalMatchWidthOrHeight = CanvasScaler() ? CanvasScaler()->matchWidthOrHeight : 0.0f;
  SetMainCamera(vk::engine::Camera::Main(scene));
  auto* config = FrameworkRegistry::Get<GMConfigComponent>();
  // GameEntry declares GmConfig and Platform again with its own types. That hides the base
  // properties but leaves them as separate static slots, so both are written; otherwise code that
  // goes through GameEntryBase would still see null.
  GameEntry::SetGmConfig(config);
  GameEntryBase::SetGmConfig(config);
  auto* platform = FrameworkRegistry::Get<PlatformComponent>();
  GameEntry::SetPlatform(platform);
  GameEntryBase::SetPlatform(platform);
}

void GameEntry::Start() {
  InitBuiltinComponents();
  InitCustomComponents();
  // The once-a-second hook has nothing to do on the desktop, so no timer repeats it: it
  // would wake a resting screen every second to draw the same picture.
  TimeRepeat();
  if (auto* node = DataNode()) node->SetData(Constant::DataKey::NeedOffLine, true);
  auto& clock = GetEngine().GetClock();
  clock.targetFrameRate = 60;
  if (auto* base = Base()) base->SetFrameRate(60);
  clock.multiTouchEnabled = false;
}

void GameEntry::OnApplicationPause(bool paused) {
  auto* setting = Setting();
  if (!setting) return;
  if (paused) {
    // Without network time an empty string is stored, so an older time can not be mistaken for the
    // start of this pause.
    std::string text = GMTimeUtils::IsNetTime() ? GMTimeUtils::CurrentNetTimeText() : std::string();
    setting->SetString(Constant::DataKey::OfflineTime, text);
    return;
  }
  // Back from the background: the stored time is read but nothing uses it yet.
  std::string text = setting->GetString(Constant::DataKey::OfflineTime, "");
  if (text.empty()) return;
}

void GameEntry::OnApplicationQuit() {
  auto* setting = Setting();
  // A quit during start-up has no profile yet: writing an empty record here would
  // replace the player's stored profile.
  if (!setting || profileWritten_ || !PlayerService::HasInstance() || !PlayerService::Instance().HasUserData())
    return;
  auto* profile = PlayerService::Instance().UserData();
  // The time is stamped before ToJson builds the record; in the other order the stored profile
  // would carry the previous value.
  profile->mLastOfflineTime = GMTimeUtils::IsNetTime() ? GMTimeUtils::CurrentNetTimeText() : std::string();
  setting->SetObject(Constant::DataKey::UsetData, vk::engine::ToJson(*profile));
  // The store may already have had its own quit notification; flush so the profile
  // is not left for a final write that might not come.
  setting->Save();
  // A later quit notification stops at the guard above, so this object does not write the profile
  // again.
  profileWritten_ = true;
}

void GameEntry::OnDestroy() {
  // FindService is tested for null, so the object can still be destroyed when there is no timer
  // queue.
  if (auto* timers = GetEngine().FindService<vk::engine::TimerQueue>()) timers->RemoveTimer(repeatTimer_);
  // ClearAll reaches only the base class's slots. These properties and the two static fields
  // outlive the object, so they are reset here to keep stale pointers out of the next run.
  GameEntry::SetGmConfig(nullptr);
  GameEntry::SetPlatform(nullptr);
  GameEntry::SetHPBar(nullptr);
  UICanvas = nullptr;
  OriginalMatchWidthOrHeight = 0;
  GameEntryBase::ClearAll();
}

}  // namespace Vaskel
