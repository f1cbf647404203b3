/*
 * Checks three small rules of the game: how asset names turn into resource paths, how entity
 * serial ids count down, and how a data table name splits into a row type and a table name. The
 * path and serial cases compare plain return values. The table case also listens to the engine
 * log, because a refused name shows itself both as an empty result and as a warning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_table_loading.h"
#include "engine/log.h"
#include "entity/asset_utility.h"
#include "entity/entity_extension_base.h"

using namespace Vaskel;

namespace {

TEST(AssetUtility, EveryRuleGivesItsPath) {
  const std::string r = "Assets/GameMain/GMResources/";
  // These extensions are read from AssetUtility, so the cases check that the right one is chosen,
  // not how it is spelled. Endings such as .txt, .ogg and .FBX are written out and so are fixed
  // exactly.
  const std::string t(AssetUtility::TemplateExtension), m(AssetUtility::MaterialExtension);
  struct Case {
    std::string got, want;
  };
  const Case cases[] = {
      {AssetUtility::GetDataTableAsset("HeroInfo", LoadType::Text), r + "DataTables/Txt/HeroInfo.txt"},
      {AssetUtility::GetDataTableAsset("HeroInfo", LoadType::Bytes), r + "DataTables/Bytes/HeroInfo.bytes"},
      {AssetUtility::GetDataTableAsset("HeroInfo", LoadType::OnlyTextInEditor), r + "DataTables/Bytes/HeroInfo.bytes"},
      {AssetUtility::GetFontAsset2("NotoSansCJK.ttc"), r + "Fonts/NotoSansCJK.ttc"},
      {AssetUtility::GetMusicAsset("bgm_home"), r + "Sounds/bgm_home.ogg"},
      {AssetUtility::GetSoundAsset("coin"), r + "Sounds/coin.ogg"},
      {AssetUtility::GetUISoundAsset("button"), r + "Sounds/UISound/button.wav"},
      {AssetUtility::GetEntityAsset("LevelEntity"), r + "Entities/LevelEntity" + t},
      {AssetUtility::GetUIFormAsset("HomeForm"), r + "UI/" + std::string(AssetUtility::UIFormFolder) + "/HomeForm" + t},
      {AssetUtility::GetUISpriteAsset("HomeForm/bg"), r + "UI/Sprites/HomeForm/bg.png"},
      {AssetUtility::GetUIAsset("Hero/Hero_01"), r + "UI/Hero/Hero_01.png"},
      {AssetUtility::GetAtlasAsset("Common"), r + "UI/Atlas/Common" + std::string(AssetUtility::AtlasExtension)},
      {AssetUtility::GetMaterialAsset("Road", false), r + "Materials/Road" + m},
      {AssetUtility::GetMaterialAsset("Model/Road", true), r + "Model/Road" + m},
      {AssetUtility::GetFashionMaterialAsset("Coat"), r + "Model/Fashion/Materials/Coat" + m},
      {AssetUtility::GetUIMaterialAsset("Gray"), r + "UI/Materials/Gray" + m},
      {AssetUtility::GetTextureAsset("Sky"), r + "Textures/Sky.png"},
      {AssetUtility::GetModelAsset("Hero_01"), r + "Actor/Model/Hero_01.FBX"},
      // Names go in as they are: no trimming, no change of case.
      {AssetUtility::GetSoundAsset(" Mixed Case "), r + "Sounds/ Mixed Case .ogg"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(EntitySerialIds, AreNegativeAndNeverRepeat) {
  // The counter lives for the whole run: only the step between calls is fixed here.
  const int first = EntityExtensionBase::GenerateSerialId();
  const int second = EntityExtensionBase::GenerateSerialId();
  // Other code in the same run may already have drawn ids, so only the upper bound of the first
  // one is certain.
  EXPECT_LE(first, -2);
  EXPECT_EQ(second, first - 1);
}

TEST(LoadDataTableNames, RulesRefuseWithTheirWarnings) {
  std::vector<std::string> warnings;
  const int sink = vk::engine::Log::AddSink([&](vk::engine::LogLevel level, std::string_view line) {
    if (level == vk::engine::LogLevel::Warning) warnings.emplace_back(line);
  });
  auto plain = DataTableExtension::ResolveDataTable("HeroInfo");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->rowType->rowName, "HeroInfo");
  EXPECT_EQ(plain->tableName, "");
  // The part before the underscore picks the row type and the part after it names the table:
  // HeroInfo_Second gives Vaskel.GMHeroInfo and "Second".
  auto named = DataTableExtension::ResolveDataTable("HeroInfo_Second");
  ASSERT_TRUE(named);
  EXPECT_EQ(named->rowType->className, "Vaskel.GMHeroInfo");
  EXPECT_EQ(named->tableName, "Second");
  EXPECT_TRUE(warnings.empty());

  // Each refusal adds one warning in call order, so the indexes 0, 1 and 2 below stand for the
  // empty name, the second underscore and the unknown row type.
  EXPECT_FALSE(DataTableExtension::ResolveDataTable(""));
  EXPECT_FALSE(DataTableExtension::ResolveDataTable("HeroInfo_A_B"));
  EXPECT_FALSE(DataTableExtension::ResolveDataTable("PetInfo"));
  // The sink writes into a local vector by reference, so it must not outlive this function.
  vk::engine::Log::RemoveSink(sink);
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("Data table name is invalid."), std::string::npos);
  EXPECT_NE(warnings[1].find("Data table name is invalid."), std::string::npos);
  EXPECT_NE(warnings[2].find("Can not get data row type with class name 'Vaskel.GMPetInfo'."), std::string::npos);
}

}  // namespace
