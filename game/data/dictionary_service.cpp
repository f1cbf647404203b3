/*
 * Looks up a text by key in the dictionary table and converts it on request. The number getters go
 * through GetString, so a missing key becomes "0" and parses without an error, while a non-numeric
 * text is logged and gives 0.
 */
#include "data/dictionary_service.h"

#include "data/game_tables.h"

namespace Vaskel {

const GMZJDictionaryInfo* DictionaryService::FindDictionaryInfo(std::string_view key) const {
  return FindFirstRowByKey<GMZJDictionaryInfo>(key);
}

std::string DictionaryService::GetString(std::string_view key) const {
  const GMZJDictionaryInfo* info = FindDictionaryInfo(key);
  return info ? info->Value : "0";
}

int DictionaryService::GetInt(std::string_view key) const {
  return ParseNamedInt("DictionaryService", key, GetString(key)).value_or(0);
}

float DictionaryService::GetFloat(std::string_view key) const {
  return ParseNamedFloat("DictionaryService", key, GetString(key)).value_or(0.0f);
}

}  // namespace Vaskel
