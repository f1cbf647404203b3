#pragma once

#include <string>
#include <string_view>

#include "data/gm_zj_dictionary_info.h"
#include "util/singleton.h"

namespace Vaskel {

// Named texts. A key that is not in the table answers "0" (0 for numbers).
class DictionaryService : public VKInstance<DictionaryService> {
 public:
  void InitData() override {}

  const GMZJDictionaryInfo* FindDictionaryInfo(std::string_view key) const;
  std::string GetString(std::string_view key) const;
  int GetInt(std::string_view key) const;
  float GetFloat(std::string_view key) const;

 private:
  friend class VKInstance<DictionaryService>;
  DictionaryService() = default;
};

}  // namespace Vaskel
