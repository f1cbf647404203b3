/*
 * Describes one row holding a background image, a condition and two families of URLs. Columns ties
 * column names to fields, and GeneratePropertyArray builds a group for each URL family, which the
 * count and lookup methods then read.
 */
#pragma once

#include <string>
#include <tuple>

#include "data/property_group.h"

namespace Vaskel {

// Table "BattlePatternInfo": one battle mode card of the home screen, keyed by mode number.
class GMBattlePatternInfo : public GMDataRow<GMBattlePatternInfo> {
 public:
  static constexpr std::string_view TableName = "BattlePatternInfo";

  std::string BgImage;
  std::string TitleUrl;
  std::string TitleUrl1;
  std::string ModelUrl;
  std::string ModelUrl1;
  int Condition = 0;

  // Not listed in Columns, so the groups are not table columns themselves; GeneratePropertyArray
  // builds them.
  PropertyGroup<std::string> m_TitleUrl{"GetTitleUrl", "GetTitleUrlAt"};
  PropertyGroup<std::string> m_ModelUrl{"GetModelUrl", "GetModelUrlAt"};

  static constexpr auto Columns = std::tuple{
      Col("BgImage", &GMBattlePatternInfo::BgImage),
      Col("TitleUrl", &GMBattlePatternInfo::TitleUrl),
      Col("TitleUrl1", &GMBattlePatternInfo::TitleUrl1),
      Col("ModelUrl", &GMBattlePatternInfo::ModelUrl),
      Col("ModelUrl1", &GMBattlePatternInfo::ModelUrl1),
      Col("Condition", &GMBattlePatternInfo::Condition)};

  // Must run before the lookups below are used. Each call passes the row and the name stem its
  // columns share, such as "TitleUrl" for TitleUrl and TitleUrl1.
  void GeneratePropertyArray() {
    BuildGroup(m_TitleUrl, *this, "TitleUrl");
    BuildGroup(m_ModelUrl, *this, "ModelUrl");
  }
  int TitleUrlCount() const { return m_TitleUrl.Count(); }
  PropertyGroup<std::string>::Lookup GetTitleUrl(int id) const { return m_TitleUrl.Get(id); }
  PropertyGroup<std::string>::Lookup GetTitleUrlAt(int index) const { return m_TitleUrl.GetAt(index); }
  int ModelUrlCount() const { return m_ModelUrl.Count(); }
  PropertyGroup<std::string>::Lookup GetModelUrl(int id) const { return m_ModelUrl.Get(id); }
  PropertyGroup<std::string>::Lookup GetModelUrlAt(int index) const { return m_ModelUrl.GetAt(index); }
};

}  // namespace Vaskel
