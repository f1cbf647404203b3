#include "framework/setting.h"

#include "engine/engine.h"
#include "engine/json_nesting.h"
#include "engine/log.h"

namespace vk::fw {

namespace {
constexpr double kMaxRetryDelay = 5.0;
}

// Until Open, values live in a store without a file; they can be read and written
// but not saved.
SettingComponent::SettingComponent() : store_(std::make_unique<engine::PreferenceStore>("")) {}
SettingComponent::~SettingComponent() = default;

const std::string& SettingComponent::FilePath() const { return store_->FilePath(); }

bool SettingComponent::Open(const std::string& path) {
  // Replaces the whole store, so values set before Open are not carried over.
  store_ = std::make_unique<engine::PreferenceStore>(path);
  report_ = store_->Load();
  open_ = true;
  saveRefused_ = !report_.ok;
  retryDelay_ = 0;
  nextRetryTime_ = 0;
  if (saveRefused_)
    engine::Log::Error("SettingComponent: " + path + " could not be read; settings will not be written over it");
  return report_.ok;
}

void SettingComponent::SetObject(std::string_view key, const nlohmann::json& value) {
  store_->SetString(key, value.dump());
}

void SettingComponent::SetObject(std::string_view key, const nlohmann::ordered_json& value) {
  store_->SetString(key, value.dump());
}

bool SettingComponent::SetObjectText(std::string_view key, std::string_view jsonText) {
  if (auto deep = engine::JsonNestingError(jsonText); !deep.empty()) {
    engine::Log::Error("SettingComponent: object for '" + std::string(key) + "' is " + deep + "; it was not stored");
    return false;
  }
  if (!nlohmann::ordered_json::accept(jsonText)) {
    engine::Log::Error("SettingComponent: object for '" + std::string(key) + "' is not JSON; it was not stored");
    return false;
  }
  store_->SetString(key, jsonText);
  return true;
}

std::optional<nlohmann::ordered_json> SettingComponent::GetObject(std::string_view key) const {
  std::string text = store_->GetString(key, "");
  if (text.empty() || engine::FindJsonNestingPast(text)) return std::nullopt;
  auto v = nlohmann::ordered_json::parse(text, nullptr, false);
  if (v.is_discarded()) return std::nullopt;
  return v;
}

bool SettingComponent::Save() {
  // Nothing to write counts as success, even before Open.
  if (!store_->Dirty()) return true;
  if (!open_) {
    engine::Log::Error("SettingComponent: settings not saved: no setting file was opened");
    return false;
  }
  if (saveRefused_) {
    engine::Log::Error("SettingComponent: settings not saved: " + store_->FilePath() +
                       " could not be read when opened and is not written over");
    return false;
  }
  // An explicit save ignores the retry delay, and success clears it.
  bool ok = store_->Save();
  if (ok) {
    retryDelay_ = 0;
    nextRetryTime_ = 0;
  }
  return ok;
}

void SettingComponent::EndOfFrame() {
  if (!store_->Dirty() || !open_ || saveRefused_) return;
  double now = GetEngine().GetClock().realtimeSinceStartup;
  if (now < nextRetryTime_) return;
  if (store_->Save()) {
    retryDelay_ = 0;
    nextRetryTime_ = 0;
    return;
  }
  if (writeFailed_) writeFailed_();
  // The first retry comes on the next frame; later ones wait longer each time.
  nextRetryTime_ = now + retryDelay_;
  retryDelay_ = retryDelay_ == 0 ? GetEngine().GetClock().unscaledDeltaTime : std::min(retryDelay_ * 2, kMaxRetryDelay);
  if (retryDelay_ <= 0) retryDelay_ = 1.0 / 60;
}

void SettingComponent::OnApplicationPause(bool paused) {
  if (paused) Save();
}

void SettingComponent::OnApplicationQuit() { Save(); }

void SettingComponent::Awake() {
  FrameworkComponent::Awake();
  hookId_ = GetEngine().AddPhaseHook(engine::Phase::EndOfFrame, [this] { EndOfFrame(); });
}

void SettingComponent::OnDestroy() {
  // The hook captures this, so it must be gone before the component is.
  if (hookId_) GetEngine().RemovePhaseHook(hookId_);
  hookId_ = 0;
  if (store_->Dirty() && open_ && !saveRefused_) store_->Save();
  FrameworkComponent::OnDestroy();
}

}  // namespace vk::fw
