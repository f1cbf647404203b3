/*
 * Runs whole tables through the data table manager and the resource manager, using the fixture's
 * shared tables, loaded and failed lists. A load is only requested by LoadDataTable; its outcome
 * appears in one of the two lists while the test ticks, so tests wait before they look at results.
 * The first test compares both shipped forms of each table with the authored text, the second
 * covers naming rules, and the last damages a copy of the package to see how failures are
 * reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/data_row_catalogue.h"
#include "data/data_table_loader.h"
#include "game_table_fixture.h"
#include "harness/game_harness.h"
#include "harness/log_capture.h"

namespace Vaskel::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, not an error, so callers find out from the
// checks they make on the content.
std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Walks the class's own column list, so a column added there is compared without a change here.
// The comparison is exact, floats included: both forms must yield the same value, not merely a
// close one.
template <class Row>
bool SameColumns(const Row& a, const Row& b) {
  if (a.Id() != b.Id()) return false;
  return std::apply([&](const auto&... column) { return ((a.*(column.member) == b.*(column.member)) && ...); },
                    Row::Columns);
}

using DataTableManagerTest = GameTableFixture;

TEST_F(DataTableManagerTest, EveryTableLoadsInBothFormsFromTheBuiltPackageAndTheFormsAgree) {
  ASSERT_TRUE(LoadAllTables(LoadType::Bytes));
  // The name "Txt" keeps these tables apart from the unnamed ones of the same row classes, so both
  // sets can be held at once.
  ASSERT_TRUE(LoadAllTables(LoadType::Text, "Txt"));
  // Reports each failed table before the assertion below ends the test, so one run shows them all.
  for (const auto& f : *failed) ADD_FAILURE() << f.errorMessage;
  ASSERT_EQ(loaded->size(), 2 * DataTableNameList::DataTableNames.size());
  // The first result comes from the binary pass. any_cast needs the exact stored type, so the user
  // data must be a std::string here and not a literal pointer.
  EXPECT_EQ(std::any_cast<std::string>(loaded->front().userData), "AEnergyInfo");
  EXPECT_EQ(loaded->front().dataTableAssetName, "Assets/GameMain/GMResources/DataTables/Bytes/AEnergyInfo.bytes");

  int tablesChecked = 0;
  // An ASSERT inside the lambda leaves only the call for that row class, and the remaining classes
  // are still checked.
  ForEachDataRowClass([&]<class Row>() {
    SCOPED_TRACE(std::string(Row::TableName));
    const auto* binary = tables->GetDataTable<Row>();
    const auto* text = tables->GetDataTable<Row>("Txt");
    ASSERT_NE(binary, nullptr);
    ASSERT_NE(text, nullptr);
    // The authored file, framed apart from the manager, says how many rows there are.
    std::vector<Row> authored;
    std::string error;
    const auto source = fs::path(PINYINRUN_SOURCE_DIR) / "assets/package" /
                        AssetUtility::GetDataTableAsset(Row::TableName, LoadType::Text);
    ASSERT_TRUE(LoadTableRows(source.string(), ReadFile(source), authored, error)) << error;
    ASSERT_FALSE(authored.empty());
    // With equal counts, finding each authored id in both tables also rules out additional rows.
    EXPECT_EQ(binary->Count(), static_cast<int>(authored.size()));
    EXPECT_EQ(text->Count(), static_cast<int>(authored.size()));
    for (const Row& row : authored) {
      const Row* fromBytes = binary->GetDataRow(row.Id());
      const Row* fromText = text->GetDataRow(row.Id());
      ASSERT_TRUE(fromBytes && fromText) << "row " << row.Id();
      EXPECT_TRUE(SameColumns(row, *fromBytes)) << "binary row " << row.Id() << " differs";
      EXPECT_TRUE(SameColumns(row, *fromText)) << "text row " << row.Id() << " differs";
    }
    ++tablesChecked;
  });
  // Classes that left early through an ASSERT are not counted. The number has to change when a row
  // class is added or removed.
  EXPECT_EQ(tablesChecked, 35);

  // The comparisons above read all forms through the same row classes, so a column bound to the
  // wrong member could still agree with itself. These literal values would expose that.
  const auto* hero = tables->GetDataTable<GMHeroInfo>()->GetDataRow(1);
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->Name, "小明");
  EXPECT_EQ(hero->FbxName, "Hero_01");
  EXPECT_EQ(hero->UnLockNum, 0);
  const auto* sound = tables->GetDataTable<GMSoundInfo>()->GetDataRow(1000);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->Sound, "BattleMusic");  // the label in cell 2 is this class's first column
  EXPECT_EQ(sound->AssetName, "bgm_battle");
  EXPECT_FLOAT_EQ(sound->Volume, 0.6f);
  EXPECT_TRUE(sound->IsLoop);
  const auto* level = tables->GetDataTable<GMLevelInfo1>()->GetDataRow(1);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->Text, "一");
  EXPECT_EQ(level->Spell, "yi");
  EXPECT_EQ(tables->GetDataTable<GMParamInfo>()->GetDataRow(2)->Value, "3|3|2.5|2");
  EXPECT_EQ(tables->GetDataTable<GMEntityInfo>()->GetDataRow(901)->AssetName, "MapEntity");
}

TEST_F(DataTableManagerTest, NameRulesRefuseBeforeAnyTableIsMade) {
  const std::string asset = AssetUtility::GetDataTableAsset("HeroInfo", LoadType::Bytes);
  struct Case {
    std::string name;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {"", "Data table name is invalid."},
      {"HeroInfo_A_B", "Data table name is invalid."},
      {"NoSuchInfo", "Can not get data row type with class name 'Vaskel.GMNoSuchInfo'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_FALSE(DataTableExtension::LoadDataTable(*tables, c.name, asset));
    EXPECT_EQ(log.Count(vk::engine::LogLevel::Warning, c.warning), 1);
  }
  // A refused name must not leave an empty table behind.
  EXPECT_EQ(tables->Count(), 0);

  ASSERT_TRUE(DataTableExtension::LoadDataTable(*tables, "HeroInfo_Shop", asset, 7));
  EXPECT_FALSE(DataTableExtension::LoadDataTable(*tables, "HeroInfo_Shop", asset))
      << "a second load of one name must not replace the table being read";
  // Waits for either outcome, so a failed load ends the wait and shows up in the next assertion.
  ASSERT_TRUE(TickUntil([&] { return !loaded->empty() || !failed->empty(); }));
  ASSERT_EQ(loaded->size(), 1u);
  EXPECT_EQ(std::any_cast<int>(loaded->front().userData), 7);
  // Loading "HeroInfo_Shop" fills only the table named Shop; the unnamed hero table must not come
  // into being.
  EXPECT_FALSE(tables->HasDataTable<GMHeroInfo>());
  ASSERT_TRUE(tables->HasDataTable<GMHeroInfo>("Shop"));
  EXPECT_GE(tables->GetDataTable<GMHeroInfo>("Shop")->Count(), 9);
}

// A copy of the built package with one file broken, so the failure comes through the
// resource manager and the helper exactly as at start-up.
class BrokenPackageTest : public GameTableFixture {
 protected:
  // The base fixture and dir are both constructed before this body runs, even though dir is
  // declared last. Redirecting the resource manager to the copy lets tests overwrite files without
  // touching the built package.
  BrokenPackageTest() {
    fs::copy(PINYINRUN_PACKAGE_DIR, dir.Path() / "package", fs::copy_options::recursive);
    resources->SetReadOnlyPath(dir.Path() / "package");
  }
  void Write(const std::string& asset, const std::vector<uint8_t>& bytes) {
    // Truncation matters when the new content is shorter than the old. The temporary stream closes
    // at the end of the statement, so a following load sees the complete file.
    std::ofstream(dir.Path() / "package" / asset, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<uint8_t> Read(const std::string& asset) { return ReadFile(dir.Path() / "package" / asset); }
  TempDir dir;
};

TEST_F(BrokenPackageTest, AMalformedTableFailsNamingItsAssetTheRowAndTheColumn) {
  const std::string heroText = AssetUtility::GetDataTableAsset("HeroInfo", LoadType::Text);
  std::string text;
  for (uint8_t b : Read(heroText)) text.push_back(static_cast<char>(b));
  // Hero 2's unlock price: the sixth cell of the row.
  const size_t row = text.find("\t2\t\tHero_02\t");
  ASSERT_NE(row, std::string::npos);
  // The search starts at hero 2's row, since an earlier row could contain the same price. The five
  // characters replaced are the number and the tabs on both sides, so the cell count stays the
  // same and only the conversion can fail.
  const size_t price = text.find("\t300\t", row);
  text.replace(price, 5, "\t3oo\t");
  Write(heroText, std::vector<uint8_t>(text.begin(), text.end()));

  // Level 1 of the binary form ("一", 3 bytes) claims a text longer than its record.
  const std::string levelBytes = AssetUtility::GetDataTableAsset("LevelInfo1", LoadType::Bytes);
  auto bytes = Read(levelBytes);
  ASSERT_GT(bytes.size(), 4u);
  ASSERT_EQ(bytes[1], 1) << "record 1 starts with id 1";
  ASSERT_EQ(bytes[2], 3) << "then the byte length of its text";
  // 0x7F is 127, the largest length that still fits in one byte, so no later byte moves and the
  // record's own length stays right.
  bytes[2] = 0x7F;
  Write(levelBytes, bytes);

  ASSERT_TRUE(DataTableExtension::LoadDataTable(*tables, "HeroInfo", heroText));
  ASSERT_TRUE(DataTableExtension::LoadDataTable(*tables, "LevelInfo1", levelBytes));
  ASSERT_TRUE(DataTableExtension::LoadDataTable(*tables, "InitInfo",
                                                AssetUtility::GetDataTableAsset("InitInfo", LoadType::Bytes)));
  // Counts both lists, because two of the three requests are meant to fail.
  ASSERT_TRUE(TickUntil([&] { return loaded->size() + failed->size() == 3; }));
  ASSERT_EQ(failed->size(), 2u);
  ASSERT_EQ(loaded->size(), 1u) << "an intact table beside broken ones still loads";

  // Indexing failed by position relies on failures arriving in the order the loads were requested:
  // hero first, then level.
  const auto& hero = failed->at(0);
  EXPECT_EQ(hero.dataTableAssetName, heroText);
  for (const std::string& part : {heroText, std::string("line "), std::string("column UnLockNum"), std::string("\"3oo\"")})
    EXPECT_NE(hero.errorMessage.find(part), std::string::npos) << part << " missing in: " << hero.errorMessage;
  // The table itself still exists after a failed load, so it can be fetched, but it must hold no
  // rows.
  EXPECT_EQ(tables->GetDataTable<GMHeroInfo>()->Count(), 0) << "rows before the bad one must not stay";

  const auto& level = failed->at(1);
  EXPECT_EQ(level.dataTableAssetName, levelBytes);
  EXPECT_NE(level.errorMessage.find(levelBytes), std::string::npos) << level.errorMessage;
  // Binary tables have no lines, so their messages give a record number where text tables give a
  // line.
  EXPECT_NE(level.errorMessage.find("row 1"), std::string::npos) << level.errorMessage;
  EXPECT_NE(level.errorMessage.find("column Text"), std::string::npos) << level.errorMessage;
  EXPECT_EQ(tables->GetDataTable<GMLevelInfo1>()->Count(), 0);
}

}  // namespace
}  // namespace Vaskel::test
