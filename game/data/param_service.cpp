/*
 * Reads tuning parameters by finding the row afresh, then converting its text to the form the
 * caller wants. The getters share FindParamInfo, which logs a missing table or row, and the
 * per-mode getters leave the cutting and checking of text to ParamValue.
 */
#include "data/param_service.h"

#include "data/data_table_extension.h"
#include "data/game_tables.h"

namespace Vaskel {

const GMParamInfo* ParamService::FindParamInfo(ParamID id) const {
  // Fetched on every call rather than kept: the manager may destroy and remake the
  // table, and a kept pointer would then point at freed rows.
  const auto* table = GetGameTable<GMParamInfo>();
  if (!table) {
    GMDebug::Error("ParamService: parameter " + IdText(id) + " asked for before ParamInfo is loaded");
    return nullptr;
  }
  // The enum's number is the row key, so renumbering a ParamID makes it read another row.
  const GMParamInfo* info = table->GetDataRow(static_cast<int>(id));
  if (!info) GMDebug::Error("ParamService: parameter " + IdText(id) + " has no row in ParamInfo");
  return info;
}

std::optional<float> ParamService::GetFloatValue(ParamID id) const {
  const GMParamInfo* info = FindParamInfo(id);
  // A missing row and unreadable text both come back as nullopt; a stored 0 stays a real answer.
  return info ? ParseNamedFloat("ParamService", "parameter " + IdText(id), info->Value) : std::nullopt;
}

std::optional<int> ParamService::GetIntValue(ParamID id) const {
  const GMParamInfo* info = FindParamInfo(id);
  return info ? ParseNamedInt("ParamService", "parameter " + IdText(id), info->Value) : std::nullopt;
}

std::optional<std::string> ParamService::GetStringValue(ParamID id) const {
  const GMParamInfo* info = FindParamInfo(id);
  if (!info) return std::nullopt;
  // The text is copied into the answer, so it stays valid after the table is destroyed.
  return info->Value;
}

// Guards GetArrayValue by running the strict parser and dropping its values. For
// PID_PlayerMoveSpeed, "3|3|2.5" has three entries and fails. Other ids have no fixed shape and
// pass unchecked.
bool ParamService::CheckModeArray(ParamID id, const std::string& text) const {
  std::string error;
  bool ok = true;
  if (id == ParamID::PID_AICorrectRate) ok = ParamValue::ParseCorrectRates(static_cast<int>(id), text, error).has_value();
  if (id == ParamID::PID_PlayerMoveSpeed) ok = ParamValue::ParseModeFloats(static_cast<int>(id), text, error).has_value();
  if (!ok) GMDebug::Error("ParamService: " + error);
  return ok;
}

std::optional<std::array<CorrectRateRange, ParamValue::ModeCount>> ParamService::GetAICorrectRates() const {
  const GMParamInfo* info = FindParamInfo(ParamID::PID_AICorrectRate);
  if (!info) return std::nullopt;
  std::string error;
  auto rates = ParamValue::ParseCorrectRates(static_cast<int>(ParamID::PID_AICorrectRate), info->Value, error);
  // The parser only fills in the error text; logging it is left to this class.
  if (!rates) GMDebug::Error("ParamService: " + error);
  return rates;
}

std::optional<std::array<float, ParamValue::ModeCount>> ParamService::GetPlayerMoveSpeeds() const {
  const GMParamInfo* info = FindParamInfo(ParamID::PID_PlayerMoveSpeed);
  if (!info) return std::nullopt;
  std::string error;
  auto speeds = ParamValue::ParseModeFloats(static_cast<int>(ParamID::PID_PlayerMoveSpeed), info->Value, error);
  if (!speeds) GMDebug::Error("ParamService: " + error);
  return speeds;
}

}  // namespace Vaskel
