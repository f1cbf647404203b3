#pragma once

#include <string>
#include <string_view>

#include "data/gm_init_info.h"
#include "util/singleton.h"

namespace Vaskel {

// Named start values of a new profile. A key that is not in the table answers "0"
// (0 for numbers), so a profile made before a key was authored still starts.
class GMInitManager : public VKInstance<GMInitManager> {
 public:
  void InitData() override {}

  const GMInitInfo* FindInitInfo(std::string_view key) const;
  std::string GetString(std::string_view key) const;
  int GetInt(std::string_view key) const;
  float GetFloat(std::string_view key) const;

  int FindDefaultHeroId() const { return GetInt("DefaultHeroId"); }
  int FindDefaultDiamond() const { return GetInt("Diamond"); }
  int FindDefaultGold() const { return GetInt("Gold"); }
  int FindAdGetDiamond() const { return GetInt("AdGetDiamond"); }
  int FindAdGetGold() const { return GetInt("AdGetGold"); }

 private:
  friend class VKInstance<GMInitManager>;
  GMInitManager() = default;
};

}  // namespace Vaskel
