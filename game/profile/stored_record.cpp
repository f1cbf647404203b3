#include "profile/stored_record.h"

#include "framework/setting.h"
#include "startup/game_entry_base.h"
#include "util/gm_debug.h"

namespace Vaskel {

vk::fw::SettingComponent* RecordStore() { return GameEntryBase::Setting(); }

std::string KeepDamagedEntry(std::string_view key, const std::string& text, const std::string& reason,
                             std::string_view outcome) {
  auto* store = RecordStore();
  std::string side = std::string(key) + ".damaged";
  if (!store) {
    GMDebug::Error("stored entry \"" + std::string(key) + "\" does not read (" + reason +
                      ") and there is no setting store to keep it in");
    return {};
  }
  for (int n = 2; store->HasSetting(side); ++n) side = std::string(key) + ".damaged." + std::to_string(n);
  store->SetString(side, text);
  GMDebug::Error("stored entry \"" + std::string(key) + "\" does not read (" + reason + "); its text is kept under \"" +
                    side + "\" and " + std::string(outcome));
  return side;
}

bool ReadStoredText(std::string_view key, std::string& text) {
  auto* store = RecordStore();
  // On false the caller's text is left as it was.
  if (!store || !store->HasSetting(key)) return false;
  text = store->GetObjectText(key);
  return true;
}

bool WriteStoredText(std::string_view key, const std::string& jsonText) {
  auto* store = RecordStore();
  if (!store) {
    GMDebug::Error("\"" + std::string(key) + "\" not saved: there is no setting store");
    return false;
  }
  store->SetString(key, jsonText);
  return true;
}

}  // namespace Vaskel
