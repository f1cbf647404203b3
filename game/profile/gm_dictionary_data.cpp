#include "profile/gm_dictionary_data.h"

#include <charconv>
#include <memory>

#include "engine/preference_store.h"
#include "profile/stored_record.h"
#include "util/gm_debug.h"
#include "util/gm_time_utils.h"
#include "util/instance_lifetime.h"

namespace Vaskel {

namespace {

GMDictionaryData* gInstance = nullptr;

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  // The whole text must be one number: "12" reads as 12, while "12x", " 12", "+12" and a number
  // too large for the type all fail.
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

void LogBadValue(std::string_view key, std::string_view text, std::string_view type) {
  GMDebug::Error("GMDictionaryData: \"" + std::string(key) + "\" holds \"" + std::string(text) + "\", not " +
                    std::string(type) + "; the default is used");
}

// The clock's day mark lives in this dictionary.
[[maybe_unused]] const bool kDayMarkKept = [] {
  GMTimeUtils::KeepDayMarkIn({[] { return GMDictionaryData::Instance().GetValue("DayTime", ""); },
                              [](const std::string& text) { GMDictionaryData::Instance().SetValue("DayTime", text); }});
  return true;
}();

}  // namespace

GMDictionaryData& GMDictionaryData::Instance() {
  if (!gInstance) {
    auto data = std::make_unique<GMDictionaryData>();
    LoadStoredRecord(SaveDataKey, *data);
    // The index is not part of the stored record, so it has to be built before a key is looked up.
    data->RebuildIndex();
    gInstance = data.release();
    InstanceLifetime::Register([] {
      delete gInstance;
      // Clearing the pointer lets a later Instance() call load the record again.
      gInstance = nullptr;
    });
    gInstance->Save();
  }
  return *gInstance;
}

bool GMDictionaryData::HasInstance() { return gInstance != nullptr; }

void GMDictionaryData::RebuildIndex() {
  std::vector<GMDictionary> unique;
  mDictionary.clear();
  for (auto& entry : mList) {
    auto it = mDictionary.find(entry.mKey);
    // For a=1, b=2, a=3 the list becomes a=3, b=2, with a at position 0 and b at 1.
    if (it != mDictionary.end()) {
      unique[it->second].mValue = std::move(entry.mValue);
      continue;
    }
    // The key is copied into the index before the entry is moved from.
    mDictionary.emplace(entry.mKey, unique.size());
    unique.push_back(std::move(entry));
  }
  mList = std::move(unique);
}

GMDictionary* GMDictionaryData::Find(std::string_view key) {
  auto it = mDictionary.find(key);
  // The map holds positions because the vector can move its entries when it grows; the pointer
  // answered here is good only until the list changes.
  return it == mDictionary.end() ? nullptr : &mList[it->second];
}

const GMDictionary* GMDictionaryData::GetDictionary(std::string_view key) const {
  auto it = mDictionary.find(key);
  return it == mDictionary.end() ? nullptr : &mList[it->second];
}

void GMDictionaryData::AddData(GMDictionary entry, bool isSave) {
  if (auto* held = Find(entry.mKey)) {
    held->mValue = std::move(entry.mValue);
  } else {
    mDictionary.emplace(entry.mKey, mList.size());
    mList.push_back(std::move(entry));
  }
  if (isSave) Save();
}

std::string GMDictionaryData::GetValue(std::string_view key, std::string_view def) {
  if (auto* held = Find(key)) return held->mValue;
  AddData(GMDictionary(std::string(key), std::string(def)), true);
  return std::string(def);
}

void GMDictionaryData::SetValue(std::string_view key, std::string_view value) {
  if (auto* held = Find(key)) {
    held->mValue = std::string(value);
    Save();
    return;
  }
  AddData(GMDictionary(std::string(key), std::string(value)), true);
}

int32_t GMDictionaryData::GetInt(std::string_view key, int32_t def) {
  std::string text = GetValue(key, std::to_string(def));
  int32_t v = 0;
  if (!ParseNumber(text, v)) {
    LogBadValue(key, text, "a 32-bit integer");
    return def;
  }
  return v;
}

bool GMDictionaryData::GetBool(std::string_view key, bool def) {
  std::string text = GetValue(key, def ? "1" : "0");
  int32_t v = 0;
  if (!ParseNumber(text, v)) {
    LogBadValue(key, text, "an integer switch");
    return def;
  }
  // "2" answers true, "0" and "-1" answer false; the word "true" is not a number and gives the
  // default.
  return v > 0;
}

float GMDictionaryData::GetFloat(std::string_view key, float def) {
  std::string text = GetValue(key, vk::engine::FormatFloat(def));
  float v = 0;
  if (!ParseNumber(text, v)) {
    LogBadValue(key, text, "a number");
    return def;
  }
  return v;
}

int64_t GMDictionaryData::GetLong(std::string_view key, int64_t def) {
  std::string text = GetValue(key, std::to_string(def));
  int64_t v = 0;
  if (!ParseNumber(text, v)) {
    LogBadValue(key, text, "a 64-bit integer");
    return def;
  }
  return v;
}

void GMDictionaryData::SetValue(std::string_view key, int32_t value, bool isAdd) {
  // With "5" held, adding 3 stores "8"; a missing key counts as 0.
  if (isAdd) value += GetInt(key, 0);
  SetValue(key, std::string_view(std::to_string(value)));
}

void GMDictionaryData::SetValue(std::string_view key, float value) {
  SetValue(key, std::string_view(vk::engine::FormatFloat(value)));
}

void GMDictionaryData::SetValue(std::string_view key, int64_t value) {
  SetValue(key, std::string_view(std::to_string(value)));
}

void GMDictionaryData::SetValue(std::string_view key, bool value) { SetValue(key, std::string_view(value ? "1" : "0")); }

void GMDictionaryData::SetList(std::string_view key, const std::vector<std::string>& items) {
  std::string joined;
  for (size_t i = 0; i < items.size(); ++i) {
    // The items "a" and "b" are stored as "a,b", joined as they are; an empty list stores an empty
    // text.
    if (i) joined += ',';
    joined += items[i];
  }
  SetValue(key, std::string_view(joined));
}

void GMDictionaryData::CleanAllData() {
  mList.clear();
  mDictionary.clear();
  Save();
}

void GMDictionaryData::Save() { SaveStoredRecord(SaveDataKey, *this); }

}  // namespace Vaskel
