/*
 * Describes a hero row as plain fields plus a compile-time list that pairs column names with those
 * fields, so generic code can walk a row without knowing this class.
 */
#pragma once

#include <string>
#include <tuple>

#include "data/data_columns.h"

namespace Vaskel {

// Table "HeroInfo": one playable figure, keyed by the hero id the profile stores.
class GMHeroInfo : public GMDataRow<GMHeroInfo> {
 public:
  static constexpr std::string_view TableName = "HeroInfo";

  std::string FbxName;
  std::string Icon;
  // A separate column from HeroType further down; both are plain ints, and nothing here limits
  // their range.
  int Type = 0;
  std::string Name;
  int UnLockNum = 0;
  std::string UnLockDes;
  std::string Desc;
  int RotateMode = 0;
  float UIOffset = 0;
  float UICameraOffset = 0;
  std::string NoteFbx;
  std::string NoteTexture;
  std::string ShaderType;
  int HeroType = 0;
  std::string HeadCode;

  // A new field needs an entry here too, or code that walks the list will not see it. The name is
  // matched as text, so renaming a member alone leaves the column name unchanged.
  static constexpr auto Columns = std::tuple{
      Col("FbxName", &GMHeroInfo::FbxName),
      Col("Icon", &GMHeroInfo::Icon),
      Col("Type", &GMHeroInfo::Type),
      Col("Name", &GMHeroInfo::Name),
      Col("UnLockNum", &GMHeroInfo::UnLockNum),
      Col("UnLockDes", &GMHeroInfo::UnLockDes),
      Col("Desc", &GMHeroInfo::Desc),
      Col("RotateMode", &GMHeroInfo::RotateMode),
      Col("UIOffset", &GMHeroInfo::UIOffset),
      Col("UICameraOffset", &GMHeroInfo::UICameraOffset),
      Col("NoteFbx", &GMHeroInfo::NoteFbx),
      Col("NoteTexture", &GMHeroInfo::NoteTexture),
      Col("ShaderType", &GMHeroInfo::ShaderType),
      Col("HeroType", &GMHeroInfo::HeroType),
      Col("HeadCode", &GMHeroInfo::HeadCode)};
};

}  // namespace Vaskel
