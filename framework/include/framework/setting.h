#pragma once
// Persistent player settings over the engine's preference store. What the game
// relies on: typed values and JSON objects under text keys, defaults for missing keys,
// an explicit Save at the moments it names, and nothing lost between them: every frame
// in which a value changed ends with the store written to the device, and so do a
// pause, a quit and the component's destruction.
//
// A write that fails is logged by the store and the values stay in memory, marked
// unsaved; it is tried again on the next frame, then at doubling intervals (up to five
// seconds of real time) while it keeps failing, so a full disk does not fill the log.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/preference_store.h"
#include "framework/framework_component.h"

namespace vk::fw {

class SettingComponent : public FrameworkComponent {
 public:
  SettingComponent();
  ~SettingComponent() override;

  // Loads the store file at `path` (a missing file is an empty store) and replaces
  // what the component held. A damaged file is recovered as far as it reads, kept
  // aside and reported once by the store. A file that exists but cannot be read at all
  // is never written over: Open answers false and Save refuses until the next Open.
  bool Open(const std::string& path);
  bool IsOpen() const { return open_; }
  const engine::StoreOpenReport& OpenReport() const { return report_; }
  const std::string& FilePath() const;

  bool HasSetting(std::string_view key) const { return store_->HasKey(key); }
  void RemoveSetting(std::string_view key) { store_->DeleteKey(key); }
  void RemoveAllSettings() { store_->DeleteAll(); }
  std::vector<std::string> GetAllSettingNames() const { return store_->Keys(); }
  size_t Count() const { return store_->Keys().size(); }

  bool GetBool(std::string_view key, bool def = false) const { return store_->GetBool(key, def); }
  int GetInt(std::string_view key, int def = 0) const { return store_->GetInt(key, def); }
  float GetFloat(std::string_view key, float def = 0) const { return store_->GetFloat(key, def); }
  std::string GetString(std::string_view key, std::string_view def = {}) const { return store_->GetString(key, def); }
  void SetBool(std::string_view key, bool v) { store_->SetBool(key, v); }
  void SetInt(std::string_view key, int v) { store_->SetInt(key, v); }
  void SetFloat(std::string_view key, float v) { store_->SetFloat(key, v); }
  void SetString(std::string_view key, std::string_view v) { store_->SetString(key, v); }

  // Objects are stored as compact JSON text. The text form keeps the caller's member
  // order; it is refused (false, logged) when it is not JSON.
  void SetObject(std::string_view key, const nlohmann::json& value);
  void SetObject(std::string_view key, const nlohmann::ordered_json& value);
  bool SetObjectText(std::string_view key, std::string_view jsonText);
  // The stored text; empty when the key is missing.
  std::string GetObjectText(std::string_view key) const { return store_->GetString(key, ""); }
  // The stored object with its member order; empty when missing, empty or not JSON.
  std::optional<nlohmann::ordered_json> GetObject(std::string_view key) const;

  // Writes the store now when something changed. False when the write failed (the
  // values stay in memory and unsaved) or no file was opened.
  bool Save();
  bool Dirty() const { return store_->Dirty(); }
  // Called after each end-of-frame write that failed; the retries go on regardless.
  void SetWriteFailedListener(std::function<void()> listener) { writeFailed_ = std::move(listener); }

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void EndOfFrame();

  std::unique_ptr<engine::PreferenceStore> store_;
  engine::StoreOpenReport report_;
  bool open_ = false;
  bool saveRefused_ = false;
  int hookId_ = 0;
  double nextRetryTime_ = 0;
  double retryDelay_ = 0;
  std::function<void()> writeFailed_;
};

}  // namespace vk::fw
