#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/json_fields.h"

namespace Vaskel {

class GMDictionary {
 public:
  GMDictionary() = default;
  GMDictionary(std::string key, std::string value) : mKey(std::move(key)), mValue(std::move(value)) {}
  const std::string& Key() const { return mKey; }
  const std::string& Value() const { return mValue; }
  void SetValue(std::string value) { mValue = std::move(value); }

  std::string mKey;
  std::string mValue;
  static constexpr auto Fields =
      std::tuple{vk::engine::Field("mKey", &GMDictionary::mKey), vk::engine::Field("mValue", &GMDictionary::mValue)};
};

// A small persistent dictionary of text values, kept as one record in the setting
// store. Typed access converts on every call; a getter that finds no entry stores its
// default at once, so the stored record shows every key the game has asked for.
class GMDictionaryData {
 public:
  static constexpr const char* SaveDataKey = "GMDictionaryData";

  // Loaded (or created) on first use; dropped when the game shuts down.
  static GMDictionaryData& Instance();
  static bool HasInstance();

  const GMDictionary* GetDictionary(std::string_view key) const;
  // An entry whose key is already held replaces that entry's value.
  void AddData(GMDictionary entry, bool isSave);
  std::string GetValue(std::string_view key, std::string_view def);
  void SetValue(std::string_view key, std::string_view value);
  // Without this a string literal would pick the bool overload.
  void SetValue(std::string_view key, const char* value) { SetValue(key, std::string_view(value)); }

  // Text that does not read as the asked type is logged with the key and answers the
  // default; the stored text is left as it is.
  int32_t GetInt(std::string_view key, int32_t def);
  bool GetBool(std::string_view key, bool def);
  float GetFloat(std::string_view key, float def);
  int64_t GetLong(std::string_view key, int64_t def);

  void SetValue(std::string_view key, int32_t value, bool isAdd);
  void SetValue(std::string_view key, float value);
  void SetValue(std::string_view key, int64_t value);
  void SetValue(std::string_view key, bool value);
  void SetList(std::string_view key, const std::vector<std::string>& items);
  void CleanAllData();

  void Save();
  const std::vector<GMDictionary>& List() const { return mList; }

  std::vector<GMDictionary> mList;
  static constexpr auto Fields = std::tuple{vk::engine::Field("mList", &GMDictionaryData::mList)};

 private:
  // Rebuilds the index from the list; a later entry with a key seen before replaces
  // the earlier one's value and is dropped from the list.
  void RebuildIndex();
  GMDictionary* Find(std::string_view key);
  std::map<std::string, size_t, std::less<>> mDictionary;
};

}  // namespace Vaskel
