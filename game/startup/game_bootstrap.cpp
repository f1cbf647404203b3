#include "startup/game_bootstrap.h"

#include <filesystem>

#include "battle/battle_look_components.h"
#include "battle/camera_script.h"
#include "battle/level_road_data.h"
#include "entity/entity_extension.h"
#include "data/gm_data_table_helper.h"
#include "ui/back_key.h"
#include "ui/battle_screens.h"
#include "ui/gm_form_key.h"
#include "ui/battle_forms.h"
#include "ui/hp_bar_component.h"
#include "engine/camera.h"
#include "engine/layers.h"
#include "engine/ui_rect_transform.h"
#include "engine/time_components.h"
#include "engine/ui_components.h"
#include "engine/log.h"
#include "engine/preference_store.h"
#include "engine/ui_canvas.h"
#include "engine/ui_rect_transform.h"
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
#include "startup/default_platform_links.h"
#include "profile/game_player_data.h"
#include "startup/builtin_data_component.h"
#include "startup/game_entry.h"
#include "startup/gm_config_component.h"
#include "startup/procedure_change_scene.h"
#include "startup/procedure_check_version.h"
#include "startup/procedure_launch.h"
#include "startup/procedure_main.h"
#include "startup/procedure_once_again.h"
#include "startup/procedure_battle.h"
#include "startup/procedure_preload.h"
#include "startup/procedure_splash.h"
#include "ui/loading_form.h"
#include "ui/parents/play_time_counter.h"
#include "ui/parents/word_list_drop.h"
#include "audio/sound_extension.h"
#include "ui/u_gui_form.h"
#include "ui/u_gui_group_helper.h"
#include "ui/ui_extension.h"
#include "util/instance_lifetime.h"

namespace Vaskel {

namespace fs = std::filesystem;
using vk::engine::Log;

GameBootstrap::GameBootstrap(GameOptions options) : options_(std::move(options)) {
  // Instances left by an earlier run in this process would carry its state over.
  InstanceLifetime::TearDownAll();
  engine_ = std::make_unique<vk::engine::Engine>(vk::engine::EngineConfig{.seed = options_.seed});
  std::string why;
  if (!vk::engine::EnsureDirectory(options_.dataDir, why)) {
    error_ = "data directory '" + options_.dataDir + "' can not be created: " + why;
    Log::Error(error_);
  } else if (!Log::SetFile((fs::path(options_.dataDir) / kLogFileName).string())) {
    Log::Warning("log file in '" + options_.dataDir + "' can not be opened; logging to the console only");
  }
  BuildScene();
  if (options_.beforeFirstFrame) options_.beforeFirstFrame(*engine_);
}

GameBootstrap::~GameBootstrap() { Shutdown(); }

std::string GameBootstrap::SettingFilePath() const { return (fs::path(options_.dataDir) / kSettingFileName).string(); }

void GameBootstrap::BuildScene() {
  // Object templates name these component types; registering twice replaces alike.
  vk::engine::RegisterUiComponents();
  vk::engine::RegisterTimeComponents();
  vk::fw::RegisterUIFormComponents();
  RegisterGameUIComponents();
  RegisterBattleFormComponents();
  RegisterBattleLookComponents();
  RegisterBattleRoadComponents();
  auto& scene = engine_->GetScene();
  auto* entry = scene.CreateObject(kEntryObjectName);
  entry->AddComponent<vk::fw::BaseComponent>();
  entry->AddComponent<vk::fw::DataNodeComponent>();
  entry->AddComponent<vk::fw::DataTableComponent>()->SetDataTableHelper(std::make_unique<GMDataTableHelper>());
  entry->AddComponent<vk::fw::DebuggerComponent>();
  entry->AddComponent<vk::fw::DownloadComponent>();
  auto* entity = entry->AddComponent<vk::fw::EntityComponent>();
  AnswerBattleScreens(*entry->AddComponent<vk::fw::EventComponent>());
  entry->AddComponent<vk::fw::FsmComponent>();
  entry->AddComponent<vk::fw::LocalizationComponent>();
  entry->AddComponent<vk::fw::NetworkComponent>();
  entry->AddComponent<vk::fw::ObjectPoolComponent>();
  auto* procedure = entry->AddComponent<vk::fw::ProcedureComponent>();
  auto* resource = entry->AddComponent<vk::fw::ResourceComponent>();
  entry->AddComponent<vk::fw::SceneComponent>();
  auto* setting = entry->AddComponent<vk::fw::SettingComponent>();
  setting_ = setting;
  // A child plays on when progress cannot be kept (full, read-only or removed data
  // folder); the grown-up nearby is told once a run, and the store keeps retrying.
  setting->SetWriteFailedListener([this] {
    if (saveNoticeShown_) return;
    if (auto* ui = GameEntry::UI(); ui && UIExtension::OpenUIForm(*ui, UIFormId::MsgDialog, std::string(SaveFailedNotice)))
      saveNoticeShown_ = true;
  });
  auto* sound = entry->AddComponent<vk::fw::SoundComponent>();
  auto* uiManager = entry->AddComponent<vk::fw::UIComponent>();
  entry->AddComponent<vk::fw::WebRequestComponent>();
  entry->AddComponent<BuiltinDataComponent>();
  entry->AddComponent<BackKey>();
  entry->AddComponent<GMFormKey>();
  auto* config = entry->AddComponent<GMConfigComponent>();
  auto* platform = entry->AddComponent<PlatformComponent>();
  platform->SetDataDirectory(options_.dataDir);
  platform->SetLinks(DefaultPlatformGameLinks());
  // Before GamePlayerData, so the play time counted is in the store it writes on pause.
  entry->AddComponent<PlayTimeCounter>();
  entry->AddComponent<WordListDrop>();
  // Going to the background saves every self-saving record and writes the store.
  entry->AddComponent<GamePlayerData>();

  resource->SetResourceMode(vk::fw::ResourceMode::Package);
  resource->SetReadOnlyPath(options_.packageDir);
  resource->SetReadWritePath(options_.dataDir);
  sound->SetAssetRoot(options_.packageDir);
  for (const char* group :
       {SoundExtension::MusicGroupName, SoundExtension::SoundGroupName, SoundExtension::UISoundGroupName})
    sound->AddSoundGroup(group);

  if (error_.empty() && !setting->Open(SettingFilePath())) {
    error_ = "preference store '" + SettingFilePath() + "' can not be read; it is left untouched";
    Log::Error(error_);
  }

  std::string configPath = (fs::path(options_.packageDir) / GMConfigComponentBase::ConfigAssetName).string();
  std::string why;
  if (!config->LoadConfigFile(configPath, why)) {
    // Without the build's own switches, the developer defaults would unlock every mode
    // and silence analytics for a player: fall back to a player's build instead.
    Log::Error("GameBootstrap: " + why + "; debug switches stay off");
    config->IsDebugCheat = false;
    config->ShowNetDataLog = false;
  }
  if (options_.debugCheat) config->IsDebugCheat = true;
  if (!options_.serverUrl.empty()) {
    config->ServerUrl = options_.serverUrl;
    config->IsDebugTestUrl = false;
    config->AskServerConditions = true;
  }

  auto* ui = scene.CreateObject("UI", entry);
  auto* forms = scene.CreateObject("UI Form Instances", ui);
  // The root canvas's own rectangle: without it every form measures its children
  // against nothing (zero sizes in layout code and in taps by path).
  forms->AddComponent<vk::engine::RectTransform>();
  auto* canvas = forms->AddComponent<vk::engine::Canvas>();
  forms->AddComponent<vk::engine::CanvasScaler>();
  // Floating bars sit under every form group, so a screen always covers them.
  auto* hpBars = scene.CreateObject("HP Bar Instances", forms);
  hpBars->AddComponent<vk::engine::RectTransform>()->Stretch();
  entry->AddComponent<HPBarComponent>()->SetInstanceRoot(hpBars);
  auto* uiCameraObject = scene.CreateObject("UICamera", ui);
  auto* uiCamera = uiCameraObject->AddComponent<vk::engine::Camera>();
  uiCamera->orthographic = true;
  uiCamera->clearFlags = vk::engine::CameraClearFlags::Depth;
  uiCamera->depth = 10;
  // The forms' camera draws the forms' layer only; seeing the world, it would draw a
  // second, flat copy of the race over the main camera's picture.
  uiCamera->cullingMask = vk::engine::LayerTable::GetMask({"UI"});
  canvas->renderMode = vk::engine::CanvasRenderMode::ScreenSpaceCamera;
  canvas->SetCamera(uiCamera);
  uiManager->SetInstanceRoot(forms);
  AddGameUIGroups(*uiManager);
  // The loading screen covers the start-up until the home screen is ready under it.
  auto* topGroup = uiManager->GetUIGroup("Third");
  LoadingForm::CreateStartupScreen(scene, topGroup ? topGroup->Root() : forms, options_.packageDir);
  auto* entities = scene.CreateObject("Entity Instances", entry);
  entity->SetInstanceRoot(entities);
  // Every kind of entity the game shows has its group from the start.
  EntityExtension::AddEntityGroups(*entity);
  auto* mainCamera = scene.CreateObject("Main Camera");
  mainCamera->SetTag("MainCamera");
  // The home pose, which the game service records and every road race starts from:
  // behind and above the first lane, so all five lanes and the letters ahead show.
  mainCamera->GetTransform().SetPosition({3.0f, 6.5f, -12.5f});
  mainCamera->GetTransform().SetEulerAngles({24, 0, 0});
  // Its sky is what the stack battle shows behind the towers.
  mainCamera->AddComponent<vk::engine::Camera>()->backgroundColor = vk::engine::Color::FromHex("#9ADCFF");
  mainCamera->AddComponent<CameraScript>();

  procedure->AddProcedure(std::make_unique<ProcedureLaunch>());
  procedure->AddProcedure(std::make_unique<ProcedureSplash>());
  procedure->AddProcedure(std::make_unique<ProcedureCheckVersion>());
  procedure->AddProcedure(std::make_unique<ProcedurePreload>());
  procedure->AddProcedure(std::make_unique<ProcedureMain>());
  auto onceAgain = std::make_unique<ProcedureOnceAgain>();
  onceAgain->onStartBattle = [](ProcedureOwner& owner, int) { owner.ChangeState<ProcedureBattle>(); };
  procedure->AddProcedure(std::move(onceAgain));
  procedure->AddProcedure(std::make_unique<ProcedureBattle>());
  procedure->AddProcedure(std::make_unique<ProcedureChangeScene>());
  procedure->SetEntranceProcedure<ProcedureLaunch>();
  if (options_.onProcedureChanged) procedure->SetOnProcedureChanged(options_.onProcedureChanged);

  // Added last so that every framework component is awake when it starts.
  entry->AddComponent<GameEntry>();
}

bool GameBootstrap::Shutdown() {
  if (shutDown_) return true;
  shutDown_ = true;
  engine_->NotifyQuit();
  bool saved = setting_ ? setting_->Save() : true;
  // Destroying the engine destroys the scene: procedures leave with isShutdown and the
  // entry object empties the registry.
  engine_.reset();
  InstanceLifetime::TearDownAll();
  Log::CloseFile();
  return saved;
}

}  // namespace Vaskel
