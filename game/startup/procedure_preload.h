#pragma once
#include <map>
#include <string>

#include <vector>

#include "engine/user_data.h"
#include "framework/event_pool.h"
#include "startup/procedure_base.h"

namespace vk::fw {
struct LoadDataTableSuccessEventArgs;
struct LoadDataTableFailureEventArgs;
struct ShowEntitySuccessEventArgs;
struct ShowEntityFailureEventArgs;
struct OpenUIFormSuccessEventArgs;
}  // namespace vk::fw

namespace Vaskel {

class EntityData;

// Loads the tables, fonts, entity assets, forms and the profile before the home screen.
// Every load is an item of m_LoadedFlag; the procedure moves on only when all are set,
// so any failure keeps the game here with the error in the log.
class ProcedurePreload : public ProcedureBase {
 public:
  static constexpr const char* DataTablePrefix = "DataTable.";
  static constexpr const char* FontPrefix = "Font.";
  static constexpr const char* FormPrefix = "UIForm.";
  static constexpr const char* DictionaryPrefix = "Dictionary.";
  static constexpr const char* AtlasPrefix = "Atlas.";
  // The profile reads the init table when it creates a new player, so it is an item
  // of its own that starts only once every table has loaded.
  static constexpr const char* ProfileItem = "Profile.UsetData";
  static constexpr const char* MainFontNames[] = {"BMFont1", "BMFont2"};

  bool UseNativeDialog() const override { return true; }

  const std::map<std::string, bool>& LoadedFlags() const { return m_LoadedFlag; }

  // What the items count, by kind.
  struct Counts {
    int tables = 0;
    int fonts = 0;
    int entities = 0;
    int forms = 0;
  };
  Counts CountItems() const;
  bool AllLoaded() const;
  // "preload: 35 tables, 2 fonts, 308 entity assets, 2 forms", for the trace.
  std::string SummaryLine() const;

  // A package file whose hash is not the manifest's, or a table that does not load or
  // loads without a row, is a damaged installation: the preload stops on a screen that
  // says so and names the file, and the run ends with a failing exit code.
  static constexpr const char* DamagedText = "the game's files are damaged: please reinstall";
  bool Damaged() const { return !damage_.empty(); }
  // "<asset>: <reason>" of the first table that stopped the preload.
  const std::string& Damage() const { return damage_; }

  void OnLoadDataTableSuccess(const void* sender, const vk::fw::LoadDataTableSuccessEventArgs& e);
  void OnLoadDataTableFailure(const void* sender, const vk::fw::LoadDataTableFailureEventArgs& e);
  // No framework event reports dictionaries and no step loads one; the handlers keep
  // the item rules for a dictionary loader that would.
  void OnLoadDictionarySuccess(const std::string& dictionaryAssetName, const vk::engine::UserData& userData);
  void OnLoadDictionaryFailure(const std::string& dictionaryAssetName, const std::string& errorMessage,
                               const vk::engine::UserData& userData);
  void OnShowEntitySuccess(const void* sender, const vk::fw::ShowEntitySuccessEventArgs& e);
  void OnShowEntityFailure(const void* sender, const vk::fw::ShowEntityFailureEventArgs& e);
  void OnOpenUIFormSuccess(const void* sender, const vk::fw::OpenUIFormSuccessEventArgs& e);

 protected:
  void OnEnter(ProcedureOwner& owner) override;
  void OnUpdate(ProcedureOwner& owner, double elapsedSeconds, double realElapsedSeconds) override;
  void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

 private:
  void PreloadResources();
  void LoadDataTable(std::string_view dataTableName);
  void LoadFont(const std::string& fontName);
  void LoadEntity();
  // Each record draws its own serial id; the kind-specific records (cube, road letter,
  // prop, level, ground, runner) carry nothing the asset load reads.
  void LoadEntityComplete(const EntityData& data, const std::string& itemName);
  void LoadProfileWhenTablesLoaded();
  void LoadUIForms();
  void LoadAtlas(const std::string& atlasName);
  void LoadDictionary(const std::string& /*dictionaryName*/) {}
  bool AllTablesLoaded() const;
  void StopDamaged(const std::string& assetName, const std::string& reason);
  // Every package file against the manifest's hashes, before anything is read; false
  // (the preload stopped on the damage screen) on a mismatch.
  bool CheckPackage();

  std::map<std::string, bool> m_LoadedFlag;
  bool entityInfoLoaded_ = false;
  bool uiFormInfoLoaded_ = false;
  bool profileStarted_ = false;
  bool formsStarted_ = false;
  std::string damage_;
  std::map<std::string, std::string> tableNames_;  // asset name -> data table name
  std::vector<vk::fw::SubscriptionId> subscriptions_;
};

}  // namespace Vaskel
