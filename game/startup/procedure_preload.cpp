#include "startup/procedure_preload.h"

#include <any>
#include <filesystem>
#include <memory>
#include <optional>

#include "data/data_table_extension.h"
#include "data/data_table_loading.h"
#include "data/gm_entity_info.h"
#include "engine/log.h"
#include "engine/user_data.h"
#include "entity/asset_utility.h"
#include "entity/entity_data.h"
#include "framework/data_table.h"
#include "framework/entity.h"
#include "framework/resource.h"
#include "framework/setting.h"
#include "framework/ui.h"
#include "profile/gm_hero_manager.h"
#include "profile/player_service.h"
#include "startup/constant.h"
#include "startup/game_entry.h"
#include "startup/package_manifest.h"
#include "startup/procedure_main.h"
#include "ui/game_font.h"
#include "battle/hint_data.h"
#include "ui/loading_form.h"
#include "ui/u_gui_form.h"
#include "ui/ui_extension.h"
#include "util/gm_debug.h"

namespace Vaskel {

namespace {
using vk::engine::Log;

// The entity kinds whose assets a battle shows in large numbers, as the preload
// draws them: the item prefix and the entity type id of each.
struct PreloadEntityKind {
  // Starts the item's name in m_LoadedFlag; a number is added to tell items of one kind apart.
  const char* itemPrefix;
  // The row looked up in the GMEntityInfo table to find the asset.
  int typeId;
};
constexpr PreloadEntityKind kCube{"CubeBaseEntity.", 2001};
constexpr PreloadEntityKind kRoadLetter{"RoadABCEntity.", 3001};
constexpr PreloadEntityKind kProp{"PropEntity.", 4001};
constexpr const char* kLevelPrefix = "LevelEntity.";
// Each level has its own type id, which also ends its item name, as in "LevelEntity.1001".
constexpr int kLevelTypeIds[] = {1001, 1002, 1003};
constexpr PreloadEntityKind kRunner{"PlayerEntity.", 0};
constexpr int kCubeCount = 200;
constexpr int kRoadLetterCount = 50;
constexpr int kRunnerCount = 5;

// CountItems recognises entity items by this list, so a new kind needs its prefix here to be
// counted.
const char* const kEntityPrefixes[] = {kCube.itemPrefix, kRoadLetter.itemPrefix, kProp.itemPrefix, kLevelPrefix,
                                       kRunner.itemPrefix};

// A string shorter than the prefix is simply unequal: "Prop" does not start with "PropEntity.".
bool StartsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string FontFailure(const std::string& fontName, const std::string& assetName, const std::string& error) {
  return "Can not load font '" + fontName + "' from '" + assetName + "' with error message '" + error + "'.";
}
}  // namespace

// Counts registered items whether or not they have loaded, by the prefix of their names. Names
// that match no prefix, such as those of dictionaries or atlases unless they share one, are left
// out. Once LoadEntity has run, the entities come to 200 cubes, 50 road letters, 50 props, 3
// levels and 5 runners, 308 in all.
ProcedurePreload::Counts ProcedurePreload::CountItems() const {
  Counts counts;
  for (auto& [name, loaded] : m_LoadedFlag) {
    if (StartsWith(name, DataTablePrefix))
      ++counts.tables;
    else if (StartsWith(name, FontPrefix))
      ++counts.fonts;
    else if (StartsWith(name, FormPrefix))
      ++counts.forms;
    else
      for (const char* prefix : kEntityPrefixes)
        if (StartsWith(name, prefix)) {
          ++counts.entities;
          // An item is counted once, under the first prefix that fits.
          break;
        }
  }
  return counts;
}

std::string ProcedurePreload::SummaryLine() const {
  const Counts c = CountItems();
  return "preload: " + std::to_string(c.tables) + " tables, " + std::to_string(c.fonts) + " fonts, " +
         std::to_string(c.entities) + " entity assets, " + std::to_string(c.forms) + " forms";
}

// True for an empty map too, so items must be registered in OnEnter before the first update asks.
bool ProcedurePreload::AllLoaded() const {
  for (auto& [name, loaded] : m_LoadedFlag)
    if (!loaded) return false;
  return true;
}

// Looks at table items alone, because the profile has to wait for the tables but not for fonts or
// entities.
bool ProcedurePreload::AllTablesLoaded() const {
  for (auto& [name, loaded] : m_LoadedFlag)
    if (StartsWith(name, DataTablePrefix) && !loaded) return false;
  return true;
}

void ProcedurePreload::OnEnter(ProcedureOwner& owner) {
  ProcedureBase::OnEnter(owner);
  auto* events = GameEntry::Event();
  subscriptions_ = {
      events->Subscribe<vk::fw::LoadDataTableSuccessEventArgs>(
          [this](const void* s, const vk::fw::LoadDataTableSuccessEventArgs& e) { OnLoadDataTableSuccess(s, e); }),
      events->Subscribe<vk::fw::LoadDataTableFailureEventArgs>(
          [this](const void* s, const vk::fw::LoadDataTableFailureEventArgs& e) { OnLoadDataTableFailure(s, e); }),
      events->Subscribe<vk::fw::ShowEntityFailureEventArgs>(
          [this](const void* s, const vk::fw::ShowEntityFailureEventArgs& e) { OnShowEntityFailure(s, e); }),
      events->Subscribe<vk::fw::ShowEntitySuccessEventArgs>(
          [this](const void* s, const vk::fw::ShowEntitySuccessEventArgs& e) { OnShowEntitySuccess(s, e); }),
      events->Subscribe<vk::fw::OpenUIFormSuccessEventArgs>(
          [this](const void* s, const vk::fw::OpenUIFormSuccessEventArgs& e) { OnOpenUIFormSuccess(s, e); }),
  };
  m_LoadedFlag.clear();
  damage_.clear();
  tableNames_.clear();
  entityInfoLoaded_ = uiFormInfoLoaded_ = profileStarted_ = formsStarted_ = false;
  if (!CheckPackage()) return;
  PreloadResources();
  // Known from the start, so the procedure cannot finish before the profile exists.
  m_LoadedFlag[ProfileItem] = false;
  for (const char* font : MainFontNames) LoadFont(font);
}

void ProcedurePreload::OnUpdate(ProcedureOwner& owner, double elapsedSeconds, double realElapsedSeconds) {
  ProcedureBase::OnUpdate(owner, elapsedSeconds, realElapsedSeconds);
  if (Damaged() || !AllLoaded()) return;
  ChangeState<ProcedureMain>(owner);
}

void ProcedurePreload::OnLeave(ProcedureOwner& owner, bool isShutdown) {
  ProcedureBase::OnLeave(owner, isShutdown);
  // These handlers capture this object and would otherwise go on changing its flags after it has
  // been left.
  if (auto* events = GameEntry::Event())
    for (auto id : subscriptions_) events->Unsubscribe(id);
  subscriptions_.clear();
}

void ProcedurePreload::PreloadResources() {
  for (std::string_view name : DataTableNameList::DataTableNames) LoadDataTable(name);
  if (auto* setting = GameEntry::Setting()) setting->Save();
}

void ProcedurePreload::LoadDataTable(std::string_view dataTableName) {
  const std::string assetName = AssetUtility::GetDataTableAsset(dataTableName, LoadType::Bytes);
  m_LoadedFlag[DataTablePrefix + assetName] = false;
  tableNames_[assetName] = std::string(dataTableName);
  auto* dataTables = GameEntry::DataTable();
  if (!dataTables || !DataTableExtension::LoadDataTable(*dataTables, dataTableName, assetName,
                                                        vk::engine::Identity(this))) {
    // Refused before any read started, so no event will come for this table.
    Log::Error("Can not load data table '" + assetName + "' from '" + assetName +
               "' with error message 'the load could not be started'.");
    StopDamaged(assetName, "the load could not be started");
  }
}

bool ProcedurePreload::CheckPackage() {
  auto* resource = GameEntry::Resource();
  if (!resource) return true;
  auto damage = CheckPackageFiles(resource->ReadOnlyPath(), resource->ReadWritePath());
  if (!damage) return true;
  Log::Error("Can not use the package file '" + damage->file + "': " + damage->reason + ".");
  StopDamaged(damage->file, damage->reason);
  return false;
}

void ProcedurePreload::StopDamaged(const std::string& assetName, const std::string& reason) {
  if (Damaged()) return;
  damage_ = assetName + ": " + reason;
  Log::Error(std::string("The preload stops: ") + DamagedText + " (" + damage_ + ").");
  // The file is named on the screen too, for whoever helps the child reinstall; its
  // whole path is in the log.
  LoadingForm::ShowDamaged(std::string(DamagedText) + "\n" + std::filesystem::path(assetName).filename().string());
}

namespace {
// Rows of the table a load event names; nullopt when the table cannot be found.
std::optional<int> LoadedRowCount(const std::string& dataTableName) {
  auto resolved = DataTableExtension::ResolveDataTable(dataTableName);
  auto* manager = GameEntry::DataTable();
  if (!resolved || !manager) return std::nullopt;
  auto* table = resolved->rowType->findTable(*manager, resolved->tableName);
  if (!table) return std::nullopt;
  return table->Count();
}
}  // namespace

void ProcedurePreload::OnLoadDataTableSuccess(const void*, const vk::fw::LoadDataTableSuccessEventArgs& e) {
  if (!vk::engine::IsIdentity(e.userData, this)) return;
  // Every table of the game has rows; one without is as damaged as one that fails, and
  // a mode reading it could never finish.
  if (auto name = tableNames_.find(e.dataTableAssetName); name != tableNames_.end()) {
    auto rows = LoadedRowCount(name->second);
    if (rows && *rows == 0) {
      Log::Error("Can not load data table '" + e.dataTableAssetName + "' from '" + e.dataTableAssetName +
                 "' with error message 'the table has no rows'.");
      StopDamaged(e.dataTableAssetName, "the table has no rows");
      return;
    }
  }
  m_LoadedFlag[DataTablePrefix + e.dataTableAssetName] = true;
  if (e.dataTableAssetName.find("EntityInfo") != std::string::npos) {
    entityInfoLoaded_ = true;
    LoadEntity();
  } else if (e.dataTableAssetName.find("UIFormInfo") != std::string::npos) {
    uiFormInfoLoaded_ = true;
  }
  LoadProfileWhenTablesLoaded();
}

void ProcedurePreload::OnLoadDataTableFailure(const void*, const vk::fw::LoadDataTableFailureEventArgs& e) {
  if (!vk::engine::IsIdentity(e.userData, this)) return;
  Log::Error("Can not load data table '" + e.dataTableAssetName + "' from '" + e.dataTableAssetName +
             "' with error message '" + e.errorMessage + "'.");
  StopDamaged(e.dataTableAssetName, e.errorMessage);
}

void ProcedurePreload::LoadProfileWhenTablesLoaded() {
  if (profileStarted_ || !AllTablesLoaded()) return;
  // Set first, so a further table event cannot initialise the profile twice.
  profileStarted_ = true;
  PlayerService::Instance().InitData();
  // The hero list belongs to the profile: loading it here stores a first player's list
  // (the default hero owned) before any screen asks for it.
  GMHeroManager::Instance();
  // When this turns true, the forms are registered as pending later in this same call, so an
  // update cannot find everything loaded in between.
  m_LoadedFlag[ProfileItem] = PlayerService::Instance().HasUserData();
  if (!m_LoadedFlag[ProfileItem]) {
    Log::Error("Can not load the player's profile.");
    return;
  }
  // The preloaded forms read the profile when they open.
  if (uiFormInfoLoaded_) LoadUIForms();
}

// The item counts as loaded when the settings asset has been read, parsed and its font file
// resolved, not merely when the asset arrives.
void ProcedurePreload::LoadFont(const std::string& fontName) {
  const std::string itemName = FontPrefix + fontName;
  const std::string assetName =
      AssetUtility::GetFontAsset2(fontName + std::string(AssetUtility::FontSettingsExtension));
  m_LoadedFlag[itemName] = false;
  auto* resource = GameEntry::Resource();
  if (!resource) {
    Log::Error(FontFailure(fontName, assetName, "there is no resource manager"));
    return;
  }
  vk::fw::LoadAssetCallbacks callbacks;
  // Runs after LoadFont may have returned, so the names are captured by value.
  callbacks.success = [this, fontName, itemName](const std::string& name, const vk::fw::Asset& asset, float,
                                                  const vk::engine::UserData&) {
    std::string error;
    auto font = ParseFontAsset(asset.Text(), name, error);
    // Parsing and resolving both report through the same error text; if either fails, the item
    // stays pending.
    if (!font || !ResolveFontFile(*font, error)) {
      Log::Error(FontFailure(fontName, name, error));
      return;
    }
    m_LoadedFlag[itemName] = true;
    // The parsed font is moved into the shared object, so it must not be used after this line.
    UGuiForm::SetMainFont(std::make_shared<const GameFont>(std::move(*font)));
  };
  callbacks.failure = [fontName](const std::string& name, vk::fw::LoadResourceStatus, const std::string& message,
                                 const vk::engine::UserData&) { Log::Error(FontFailure(fontName, name, message)); };
  // Fonts are requested with their own priority, whereas entities and atlases use 0.
  resource->LoadAsset(assetName, std::move(callbacks), Constant::AssetPriority::FontAsset, vk::engine::Identity(this));
}

// Registers and requests 308 items. Index 0 draws a cube, a road letter and a prop, and so on up
// to index 49; from index 50 to 199 only cubes follow. The levels and the runners come last.
void ProcedurePreload::LoadEntity() {
  // The order of the draws fixes each item's serial id, which battles rely on only
  // through the counter having moved by one per item.
  for (int index = 0; index < kCubeCount; ++index) {
    LoadEntityComplete(EntityDataAutoId(kCube.typeId), kCube.itemPrefix + std::to_string(index));
    // There are 50 letters and 50 props, spread among the first 50 cubes rather than drawn after
    // them.
    if (index < kRoadLetterCount) {
      LoadEntityComplete(EntityDataAutoId(kRoadLetter.typeId), kRoadLetter.itemPrefix + std::to_string(index));
      LoadEntityComplete(EntityDataAutoId(kProp.typeId), kProp.itemPrefix + std::to_string(index));
    }
  }
  for (int typeId : kLevelTypeIds)
    LoadEntityComplete(EntityDataAutoId(typeId), kLevelPrefix + std::to_string(typeId));
  // The runner items share one type id and thus one table row; the number only keeps their names
  // apart.
  for (int road = 0; road < kRunnerCount; ++road)
    LoadEntityComplete(EntityDataAutoId(kRunner.typeId), kRunner.itemPrefix + std::to_string(road));
}

void ProcedurePreload::LoadEntityComplete(const EntityData& data, const std::string& itemName) {
  const int typeId = data.TypeId();
  m_LoadedFlag[itemName] = false;
  auto* dataTables = GameEntry::DataTable();
  auto* table = dataTables ? dataTables->GetDataTable<GMEntityInfo>() : nullptr;
  const GMEntityInfo* row = table ? table->GetDataRow(typeId) : nullptr;
  if (!row) {
    Log::Error("Can not load entity id '" + std::to_string(typeId) + "' from data table.");
    return;
  }
  auto* resource = GameEntry::Resource();
  if (!resource) return;
  vk::fw::LoadAssetCallbacks callbacks;
  callbacks.success = [this, itemName](const std::string& assetName, const vk::fw::Asset&, float,
                                       const vk::engine::UserData&) {
    m_LoadedFlag[itemName] = true;
    // Three hundred lines a start: for a developer's debug log only.
    Log::Debug(assetName);
  };
  callbacks.failure = [](const std::string& assetName, vk::fw::LoadResourceStatus, const std::string& message,
                         const vk::engine::UserData&) {
    GMDebug::LogError("实体加载失败 " + assetName + ": " + message);
  };
  resource->LoadAsset(AssetUtility::GetEntityAsset(row->AssetName), std::move(callbacks), 0,
                      vk::engine::Identity(this));
}

void ProcedurePreload::LoadUIForms() {
  // Keeps the two forms from being registered and opened twice.
  if (formsStarted_) return;
  formsStarted_ = true;
  // Both forms are registered before either is opened; otherwise a success event raised during the
  // opening would have its true overwritten with false.
  m_LoadedFlag[std::string(FormPrefix) + std::string(UIFormIdName(UIFormId::HintForm))] = false;
  m_LoadedFlag[std::string(FormPrefix) + std::string(UIFormIdName(UIFormId::ShopForm))] = false;
  auto* ui = GameEntry::UI();
  if (!ui) {
    Log::Error("Can not preload the forms: there is no UI manager.");
    return;
  }
  UIExtension::OpenUIForm(*ui, UIFormId::HintForm, HintData(HintType::Combo, "1", {}, true));
  UIExtension::OpenUIForm(*ui, UIFormId::ShopForm, true);
}

// Marks a form that has opened as loaded and closes it again, since it was opened just to be
// loaded.
void ProcedurePreload::OnOpenUIFormSuccess(const void*, const vk::fw::OpenUIFormSuccessEventArgs& e) {
  auto* logic = e.Logic();
  if (!logic) return;
  // The plain form base stands in for screens whose class is not built yet, so the
  // form is known by its asset name, which the form table ties to its id.
  const std::string object = logic->Owner().Name();
  for (UIFormId id : {UIFormId::HintForm, UIFormId::ShopForm, UIFormId::HomeForm}) {
    const std::string name(UIFormIdName(id));
    // The whole name is compared, bare or with the "(Clone)" that Unity adds to instances, so a
    // longer name that merely begins the same way does not match.
    if (object == name || object == name + "(Clone)") {
      // For the home form, which is not registered here, this adds an entry that is already true,
      // so it cannot hold up AllLoaded.
      m_LoadedFlag[FormPrefix + name] = true;
      break;
    }
  }
  // Runs for forms that matched no id as well: a form that opens while this procedure is listening
  // does not stay open.
  if (auto* ui = GameEntry::UI()) ui->CloseUIForm(logic);
}

void ProcedurePreload::OnLoadDictionarySuccess(const std::string& dictionaryAssetName,
                                               const vk::engine::UserData& userData) {
  if (!vk::engine::IsIdentity(userData, this)) return;
  // Adds the entry if it is not there yet, already marked as loaded.
  m_LoadedFlag[DictionaryPrefix + dictionaryAssetName] = true;
}

void ProcedurePreload::OnLoadDictionaryFailure(const std::string& dictionaryAssetName,
                                               const std::string& errorMessage, const vk::engine::UserData& userData) {
  // The item's flag is not touched, so a dictionary registered as pending stays pending.
  if (!vk::engine::IsIdentity(userData, this)) return;
  Log::Error("Can not load dictionary '" + dictionaryAssetName + "' from '" + dictionaryAssetName +
             "' with error message '" + errorMessage + "'.");
}

void ProcedurePreload::OnShowEntitySuccess(const void*, const vk::fw::ShowEntitySuccessEventArgs&) {}

// Reports failures from any sender and changes no flag, because the preload asks for assets and
// does not show entities.
void ProcedurePreload::OnShowEntityFailure(const void*, const vk::fw::ShowEntityFailureEventArgs& e) {
  Log::Error("Show entity failure with error message '" + e.errorMessage + "'.");
}

// Differs from LoadFont in that both outcomes set the flag, so a broken atlas is logged but does
// not hold the player on this procedure.
void ProcedurePreload::LoadAtlas(const std::string& atlasName) {
  const std::string itemName = AtlasPrefix + atlasName;
  const std::string assetName = AssetUtility::GetAtlasAsset(atlasName);
  m_LoadedFlag[itemName] = false;
  auto* resource = GameEntry::Resource();
  if (!resource) return;
  vk::fw::LoadAssetCallbacks callbacks;
  // An atlas only speeds up the first draw, so a failed one still counts as done.
  callbacks.success = [this, itemName](const std::string&, const vk::fw::Asset&, float, const vk::engine::UserData&) {
    m_LoadedFlag[itemName] = true;
  };
  callbacks.failure = [this, itemName, atlasName](const std::string& name, vk::fw::LoadResourceStatus,
                                                  const std::string& message, const vk::engine::UserData&) {
    m_LoadedFlag[itemName] = true;
    Log::Error("Can not load atlas '" + atlasName + "' from '" + name + "' with error message '" + message + "'.");
  };
  resource->LoadAsset(assetName, std::move(callbacks), 0, vk::engine::Identity(this));
}

}  // namespace Vaskel
