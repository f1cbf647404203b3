/*
 * Holds a skill row and gathers its numbered text columns into two groups that can be asked by
 * number or by position. GeneratePropertyArray fills the groups from the fields through the column
 * list, so it has to run after the fields are set and before a group is read.
 */
#pragma once

#include <string>
#include <tuple>

#include "data/property_group.h"

namespace Vaskel {

// Table "SkillInfo": loaded at start-up and read by no operation; its rows must still parse.
class GMSkillInfo : public GMDataRow<GMSkillInfo> {
 public:
  static constexpr std::string_view TableName = "SkillInfo";

  std::string Name;
  std::string Icon;
  int Type = 0;
  int UnlockCost = 0;
  int MaxLevel = 0;
  int LevelUpCostBase = 0;
  float LevelUpCostK = 0;
  float SkillBase = 0;
  float LevelUpGrowth = 0;
  int CumulativeNumber = 0;
  float Range = 0;
  float BuffDuration = 0;
  std::string Introduction1;
  std::string Inreoduction2;

  // The two strings only label the error text of a failed lookup; the columns are chosen by the
  // stem given to BuildGroup.
  PropertyGroup<std::string> m_Introduction{"GetIntroduction", "GetIntroductionAt"};
  PropertyGroup<std::string> m_Inreoduction{"GetInreoduction", "GetInreoductionAt"};

  static constexpr auto Columns = std::tuple{
      Col("Name", &GMSkillInfo::Name),
      Col("Icon", &GMSkillInfo::Icon),
      Col("Type", &GMSkillInfo::Type),
      Col("UnlockCost", &GMSkillInfo::UnlockCost),
      Col("MaxLevel", &GMSkillInfo::MaxLevel),
      Col("LevelUpCostBase", &GMSkillInfo::LevelUpCostBase),
      Col("LevelUpCostK", &GMSkillInfo::LevelUpCostK),
      Col("SkillBase", &GMSkillInfo::SkillBase),
      Col("LevelUpGrowth", &GMSkillInfo::LevelUpGrowth),
      Col("CumulativeNumber", &GMSkillInfo::CumulativeNumber),
      Col("Range", &GMSkillInfo::Range),
      Col("BuffDuration", &GMSkillInfo::BuffDuration),
      Col("Introduction1", &GMSkillInfo::Introduction1),
      Col("Inreoduction2", &GMSkillInfo::Inreoduction2)};

  // Each group is cleared first, so a repeated call does not add duplicates. The groups hold
  // copies, so a later change to a field shows only after another call. The stems must match the
  // column spelling exactly: "Inreoduction" picks up "Inreoduction2" as number 2.
  void GeneratePropertyArray() {
    BuildGroup(m_Introduction, *this, "Introduction");
    BuildGroup(m_Inreoduction, *this, "Inreoduction");
  }
  int IntroductionCount() const { return m_Introduction.Count(); }
  // With "Introduction1" as the only match, number 1 and position 0 give the same text, while
  // number 2 gives a null value and an error.
  PropertyGroup<std::string>::Lookup GetIntroduction(int id) const { return m_Introduction.Get(id); }
  PropertyGroup<std::string>::Lookup GetIntroductionAt(int index) const { return m_Introduction.GetAt(index); }
  int InreoductionCount() const { return m_Inreoduction.Count(); }
  PropertyGroup<std::string>::Lookup GetInreoduction(int id) const { return m_Inreoduction.Get(id); }
  PropertyGroup<std::string>::Lookup GetInreoductionAt(int index) const { return m_Inreoduction.GetAt(index); }
};

}  // namespace Vaskel
