/*
 * Describes one character row as plain fields plus a compile-time list that ties each column name
 * to its field. Speed, Power, Dodge, Fall and Strong each come with a matching Grow column. The
 * row adds no logic of its own, and its id is not among these fields but comes from the base
 * class.
 */
#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "CharacterInfo": loaded at start-up and read by no operation; its rows must still parse.
class GMCharacterInfo : public GMDataRow<GMCharacterInfo> {
 public:
  // The same text is an entry of DataTableNameList::DataTableNames, from which ClassName() makes
  // "Vaskel.GMCharacterInfo"; a rename has to keep them in step.
  static constexpr std::string_view TableName = "CharacterInfo";

  std::string CharacterName;
  std::string AssetName;
  bool IsLock = false;
  int UnLockTimes = 0;
  int UnLockPrice = 0;
  int NowLockTimes = 0;
  float Speed = 0;
  float SpeedGrow = 0;
  float Power = 0;
  float PowerGrow = 0;
  float Dodge = 0;
  float DodgeGrow = 0;
  float Fall = 0;
  float FallGrow = 0;
  float Strong = 0;
  float StrongGrow = 0;
  float Scale = 0;
  std::string Introduction;
  int OwnSkillId = 0;
  float HeadEffectPointY = 0;
  float BodyEffectPointY = 0;

  // Has to stay below the fields, because the in-class initializer of a static member can name
  // only members already declared.
  static constexpr auto Columns = std::tuple{
      Col("CharacterName", &GMCharacterInfo::CharacterName),
      Col("AssetName", &GMCharacterInfo::AssetName),
      Col("IsLock", &GMCharacterInfo::IsLock),
      Col("UnLockTimes", &GMCharacterInfo::UnLockTimes),
      Col("UnLockPrice", &GMCharacterInfo::UnLockPrice),
      Col("NowLockTimes", &GMCharacterInfo::NowLockTimes),
      Col("Speed", &GMCharacterInfo::Speed),
      Col("SpeedGrow", &GMCharacterInfo::SpeedGrow),
      Col("Power", &GMCharacterInfo::Power),
      Col("PowerGrow", &GMCharacterInfo::PowerGrow),
      Col("Dodge", &GMCharacterInfo::Dodge),
      Col("DodgeGrow", &GMCharacterInfo::DodgeGrow),
      Col("Fall", &GMCharacterInfo::Fall),
      Col("FallGrow", &GMCharacterInfo::FallGrow),
      Col("Strong", &GMCharacterInfo::Strong),
      Col("StrongGrow", &GMCharacterInfo::StrongGrow),
      Col("Scale", &GMCharacterInfo::Scale),
      Col("Introduction", &GMCharacterInfo::Introduction),
      Col("OwnSkillId", &GMCharacterInfo::OwnSkillId),
      Col("HeadEffectPointY", &GMCharacterInfo::HeadEffectPointY),
      Col("BodyEffectPointY", &GMCharacterInfo::BodyEffectPointY)};
};

}  // namespace Vaskel
