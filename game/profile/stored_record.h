#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_fields.h"

namespace vk::fw {
class SettingComponent;
}

namespace Vaskel {

// The setting store every player record lives in; null before start-up made one.
vk::fw::SettingComponent* RecordStore();

enum class StoredRecordState {
  Absent,   // no entry, or an empty one: start a new record
  Loaded,   // read into the record
  Damaged,  // present but unreadable: its text was kept aside, the record is untouched
};

// A damaged entry must not be lost when the caller goes on to store a fresh record
// under the same key: its text is copied to "<key>.damaged" (or "<key>.damaged.N"
// when that is taken by an earlier copy) and the error is logged with both names.
// Answers the side key.
std::string KeepDamagedEntry(std::string_view key, const std::string& text, const std::string& reason,
                             std::string_view outcome = "a new record is started");

bool ReadStoredText(std::string_view key, std::string& text);
bool WriteStoredText(std::string_view key, const std::string& jsonText);

template <vk::engine::JsonRecord T>
StoredRecordState LoadStoredRecord(std::string_view key, T& record) {
  std::string text;
  if (!ReadStoredText(key, text) || text.empty()) return StoredRecordState::Absent;
  std::string error;
  if (!vk::engine::FromJsonText(text, record, error)) {
    KeepDamagedEntry(key, text, error);
    return StoredRecordState::Damaged;
  }
  return StoredRecordState::Loaded;
}

// For records too valuable to drop over one bad field (the profile): every field that
// reads keeps its stored value. Damaged only when the text is not a JSON object. Loaded
// with `repaired` set when some fields did not read: they kept their start values and
// the whole text was kept aside.
template <vk::engine::JsonRecord T>
StoredRecordState LoadStoredRecordByField(std::string_view key, T& record, bool& repaired) {
  repaired = false;
  std::string text;
  if (!ReadStoredText(key, text) || text.empty()) return StoredRecordState::Absent;
  std::string error;
  std::vector<std::string> failed;
  if (!vk::engine::FromJsonTextByField(text, record, failed, error)) {
    KeepDamagedEntry(key, text, error);
    return StoredRecordState::Damaged;
  }
  if (failed.empty()) return StoredRecordState::Loaded;
  std::string reasons;
  for (const auto& f : failed) reasons += (reasons.empty() ? "" : "; ") + f;
  KeepDamagedEntry(key, text, reasons, "those fields start again; every other field is kept");
  repaired = true;
  return StoredRecordState::Loaded;
}

// Sets the entry in the store; the store writes it to the disk at the end of the
// frame. False (logged) when there is no store.
template <vk::engine::JsonRecord T>
bool SaveStoredRecord(std::string_view key, const T& record) {
  return WriteStoredText(key, vk::engine::ToJsonText(record));
}

}  // namespace Vaskel
