/*
 * Describes a form row as two names and two switches, tied to their columns by one list.
 */
#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "UIFormInfo": one form, keyed by its UIFormId.
class GMUIFormInfo : public GMDataRow<GMUIFormInfo> {
 public:
  static constexpr std::string_view TableName = "UIFormInfo";

  std::string AssetName;
  std::string UIGroupName;
  // Both switches start as false, so a row that has not been filled asks for neither behaviour.
  bool AllowMultiInstance = false;
  bool PauseCoveredUIForm = false;

  static constexpr auto Columns = std::tuple{
      Col("AssetName", &GMUIFormInfo::AssetName),
      Col("UIGroupName", &GMUIFormInfo::UIGroupName),
      Col("AllowMultiInstance", &GMUIFormInfo::AllowMultiInstance),
      Col("PauseCoveredUIForm", &GMUIFormInfo::PauseCoveredUIForm)};
};

}  // namespace Vaskel
