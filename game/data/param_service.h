#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/gm_param_info.h"
#include "data/param_id.h"
#include "data/param_value.h"
#include "util/gm_debug.h"
#include "util/singleton.h"
#include "util/string_utils.h"

namespace Vaskel {

// Tuning parameters by ParamID. Every answer is nullopt, with the reason logged, when
// the parameter has no row or its text does not have the form asked for; callers pick
// their own fallback rather than meeting an index past the end in a battle.
class ParamService : public VKInstance<ParamService> {
 public:
  void InitData() override {}

  // The parameter's row; nullptr (logged) when the table is not loaded or has no such row.
  const GMParamInfo* FindParamInfo(ParamID id) const;

  std::optional<float> GetFloatValue(ParamID id) const;
  std::optional<int> GetIntValue(ParamID id) const;
  std::optional<std::string> GetStringValue(ParamID id) const;

  // The text cut at "|", each piece converted to T. The two per-mode parameters are
  // checked first (four entries, two numbers per accuracy range), so an answer for
  // them always has one entry per battle mode.
  template <class T>
  std::optional<std::vector<T>> GetArrayValue(ParamID id) const {
    const GMParamInfo* info = FindParamInfo(id);
    if (!info || !CheckModeArray(id, info->Value)) return std::nullopt;
    std::string error;
    auto values = StringUtils::GetArray<T>(info->Value, '|', &error);
    if (!values) GMDebug::Error("ParamService: parameter " + IdText(id) + ": " + (error.empty() ? "empty" : error));
    return values;
  }

  // The per-mode values already cut and converted, index mode - 1.
  std::optional<std::array<CorrectRateRange, ParamValue::ModeCount>> GetAICorrectRates() const;
  std::optional<std::array<float, ParamValue::ModeCount>> GetPlayerMoveSpeeds() const;

 private:
  friend class VKInstance<ParamService>;
  ParamService() = default;
  static std::string IdText(ParamID id) { return std::to_string(static_cast<int>(id)); }
  bool CheckModeArray(ParamID id, const std::string& text) const;
};

}  // namespace Vaskel
