/*
 * Checks the reading of data tables below the manager, from raw bytes to filled row objects. Text
 * tables are split into lines and tab-separated cells, binary ones into records with a length
 * prefix, and both forms go through LoadTableRows, which fills a vector of rows or an error
 * string. Binary input comes from WriteBinaryTable for round trips, or from hand-written bytes
 * where the framing must be wrong. Further tests cover the seven-bit integers the binary form is
 * built on, the grouped columns and the splitting of table names.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "data/data_row_catalogue.h"
#include "data/data_table_loader.h"

using namespace Vaskel;

namespace {

// The span only points into the text, so the text must outlive the call that reads it.
std::span<const uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::vector<uint8_t> Encode(int32_t v) {
  BinaryWriter w;
  w.Write7BitEncodedInt(v);
  return w.Bytes();
}

// A failed load is recorded with EXPECT_TRUE and does not stop the calling test, so callers assert
// the row count before they index the result.
template <class Row>
std::vector<Row> LoadText(std::string_view text, std::string& error, std::string_view name = "T.txt") {
  std::vector<Row> rows;
  EXPECT_TRUE(LoadTableRows(name, AsBytes(text), rows, error)) << error;
  return rows;
}

TEST(SevenBitInt, EncodesAndDecodesKnownValues) {
  struct Case {
    int32_t value;
    std::vector<uint8_t> bytes;
  };
  // Seven bits go out at a time, lowest first, with 0x80 marking that more follow. 300 is 2 * 128
  // + 44, so it becomes 0x2C | 0x80 = 0xAC, then 0x02. Negative values are written as their 32-bit
  // pattern: after four groups of seven bits, four bits remain, which gives 0x0F for -1 and 0x08
  // for INT32_MIN.
  const Case cases[] = {{0, {0x00}},
                        {127, {0x7F}},
                        {128, {0x80, 0x01}},
                        {300, {0xAC, 0x02}},
                        {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
                        {INT32_MIN, {0x80, 0x80, 0x80, 0x80, 0x08}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Encode(c.value), c.bytes);
    BinaryReader r(c.bytes);
    // Starts at a value found in none of the cases, so a reader that leaves v untouched is caught,
    // even for 0.
    int32_t v = 7;
    std::string error;
    ASSERT_TRUE(r.Read7BitEncodedInt(v, error)) << error;
    EXPECT_EQ(v, c.value);
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(SevenBitInt, FifthByteWithTopBitAndCutOffAreErrors) {
  std::string error;
  int32_t v = 0;
  // The fifth byte still announces another one, which is the error; the 0x01 after it shows that
  // the failure is not caused by running out of input.
  const std::vector<uint8_t> tooLong{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
  BinaryReader a(tooLong);
  EXPECT_FALSE(a.Read7BitEncodedInt(v, error));
  EXPECT_NE(error.find("longer than 5 bytes"), std::string::npos) << error;
  // 0xAC has its top bit set, so a second byte is due but the input ends.
  const std::vector<uint8_t> cut{0xAC};
  BinaryReader b(cut);
  EXPECT_FALSE(b.Read7BitEncodedInt(v, error));
  EXPECT_NE(error.find("cut off"), std::string::npos) << error;
  // Bits past 32 are dropped rather than rejected, as writers of negative values do.
  const std::vector<uint8_t> high{0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  BinaryReader c(high);
  EXPECT_TRUE(c.Read7BitEncodedInt(v, error));
  // Four groups give bits 0 to 27 and the low four bits of 0x7F give bits 28 to 31, so the result
  // equals that of the usual 0x0F ending.
  EXPECT_EQ(v, -1);
}

TEST(TextFraming, LineEndsCommentsBlankLinesAndByteOrderMark) {
  // Mixes CR LF, LF and a lone CR as line ends, and leaves the last row without one. The byte
  // order mark must be removed first, or the opening line would not start with # and would be read
  // as a row.
  const std::string text =
      "\xEF\xBB\xBF# header comment\r\n"
      "#\tId\t\tCoin\r\n"
      "\t1\t\t10\r\n"
      "\r\n"
      "\t2\t\t20\n"
      "\n\n"
      "\t3\t\t30\r"
      "# trailing comment\n"
      "\t4\t\t40";
  std::string error;
  auto rows = LoadText<GMAEnergyInfo>(text, error);
  ASSERT_EQ(rows.size(), 4u);
  // In a row such as "\t1\t\t10" cell 0 is empty, cell 1 is the id, cell 2 is skipped and cell 3
  // is Coin. Ids 1 to 4 therefore pair with coins 10 to 40.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rows[i].Id(), i + 1);
    EXPECT_EQ(rows[i].Coin, (i + 1) * 10);
  }
}

TEST(TextFraming, QuotesAreStrippedAndExtraCellsIgnored) {
  std::string error;
  // Cell 0 may hold text other than a # mark without affecting the row. The quotes have to go
  // before conversion, as "7" with its quotes is not an integer.
  auto rows = LoadText<GMAEnergyInfo>("x\t\"7\"\tlabel\t\"12\"\textra\tmore\n", error);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Id(), 7);
  EXPECT_EQ(rows[0].Coin, 12);
}

TEST(TextFraming, CellTwoHoldsFirstColumnOnlyForLabelledClasses) {
  std::string error;
  auto sound = LoadText<GMSoundInfo>("\t3\tClick\tclick_a\t0.5\t7\t0\n", error);
  ASSERT_EQ(sound.size(), 1u);
  EXPECT_EQ(sound[0].Sound, "Click");
  EXPECT_EQ(sound[0].AssetName, "click_a");
  EXPECT_FLOAT_EQ(sound[0].Volume, 0.5f);  // cell 4
  EXPECT_EQ(sound[0].Priority, 7);         // cell 5

  // Priority and Volume stand in the opposite order to the sound table above, so the two classes
  // cannot share one column list.
  auto ui = LoadText<GMUISoundInfo>("\t4\tTap\ttap_a\t7\t0.5\n", error);
  ASSERT_EQ(ui.size(), 1u);
  EXPECT_EQ(ui[0].Priority, 7);  // cell 4
  EXPECT_FLOAT_EQ(ui[0].Volume, 0.5f);

  auto names = LoadText<GMNameInfo>("\t1\t小星\t0\n", error);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].Name, "小星");
  EXPECT_EQ(names[0].Type, 0);

  auto music = LoadText<GMMusicInfo>("\t1\tHome\thome_bgm\t2\t0.8\n", error);
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].Sound, "Home");
  EXPECT_EQ(music[0].Priority, 2);

  // Hero has no label column: cell 2 is skipped and FbxName is cell 3.
  std::string hero = "\t1\tignored\tfbx\ticon\t1\t小红\t0\tdes\tdesc\t0\t0.5\t1.5\tnf\tnt\tst\t2\tH1";
  auto heroes = LoadText<GMHeroInfo>(hero, error);
  ASSERT_EQ(heroes.size(), 1u);
  EXPECT_EQ(heroes[0].FbxName, "fbx");
  EXPECT_EQ(heroes[0].Name, "小红");
  EXPECT_EQ(heroes[0].HeroType, 2);
  EXPECT_EQ(heroes[0].HeadCode, "H1");
}

TEST(TextFraming, MalformedRowsFailTheTableNamingRowAndColumn) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Cell 0 and the skipped cell 2 are included in the count, so HeadCode, at index 16 + 1 = 17, is
  // the one cell missing.
  const std::string hero17 = "\t1\t\tfbx\ticon\t1\tname\t0\tdes\tdesc\t0\t0.5\t1.5\tnf\tnt\tst\t2";  // 17 cells
  const Case cases[] = {
      {"\t1\t\t10\n\t2\t\t1x\n", "HeroInfo.txt line 2, column Coin: \"1x\" is not an integer"},
      {"\t1\t\t10\n\tone\t\t10\n", "HeroInfo.txt line 2, column Id: \"one\" is not an integer"},
      {"\t1\n", "HeroInfo.txt line 1, column Coin: too few cells"},
      {"\t1\t\t10\n\t1\t\t20\n", "HeroInfo.txt line 2, column Id: id 1 repeats the row of line 1"},
      {"\t1\t\t\n", "HeroInfo.txt line 1, column Coin: \"\" is not an integer"},
  };
  // The table name is only a label in the messages, which is why energy rows can be loaded as
  // HeroInfo.txt. Line numbers start at 1. A cell that exists but is empty is a conversion error,
  // whereas a row that ends early has too few cells.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<GMAEnergyInfo> rows;
    std::string error;
    EXPECT_FALSE(LoadTableRows("HeroInfo.txt", AsBytes(c.text), rows, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // The first, second and fourth cases begin with a good row, so this also checks that rows read
    // before the failure are not handed back.
    EXPECT_TRUE(rows.empty());
  }
  std::vector<GMHeroInfo> heroes;
  std::string error;
  EXPECT_FALSE(LoadTableRows("HeroInfo.txt", AsBytes(hero17), heroes, error));
  EXPECT_NE(error.find("column HeadCode: too few cells (17 of 18)"), std::string::npos) << error;
  EXPECT_TRUE(LoadTableRows("HeroInfo.txt", AsBytes(hero17 + "\tH"), heroes, error)) << error;
}

TEST(TextFraming, ConversionsIgnoreLocaleAndAcceptBoolInAnyCase) {
  // A locale with "," as decimal point must not change how "0.25" reads.
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied into a string because a later setlocale call may overwrite the buffer the pointer
  // refers to.
  std::string saved = old ? old : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  EXPECT_FLOAT_EQ(DataTableExtension::ParseFloat("0.25").value(), 0.25f);
  EXPECT_FALSE(DataTableExtension::ParseFloat("0,25"));
  std::setlocale(LC_ALL, saved.c_str());

  struct Case {
    std::string_view cell;
    std::optional<bool> value;
  };
  // An empty {} stands for no value: only the words true and false convert, so "1" is refused
  // rather than read as true.
  const Case bools[] = {{"True", true}, {"FALSE", false}, {"tRuE", true}, {"1", {}}, {"yes", {}}, {"", {}}};
  for (auto [cell, value] : bools) {
    SCOPED_TRACE(cell);
    EXPECT_EQ(DataTableExtension::ParseBool(cell), value);
  }
  EXPECT_EQ(DataTableExtension::ParseInt("-42"), -42);
  EXPECT_FALSE(DataTableExtension::ParseInt("4 2"));
  // The digits are valid but the number does not fit into 32 bits, so it is refused instead of
  // wrapped.
  EXPECT_FALSE(DataTableExtension::ParseInt("99999999999"));
  EXPECT_FALSE(DataTableExtension::ParseFloat("nan"));
}

TEST(BinaryFraming, RoundTripsEveryColumnTypeThroughTheWriter) {
  GMUIFormInfo form;
  form.m_Id = 300;
  form.AssetName = "设置Form";
  form.UIGroupName = "Default";
  form.AllowMultiInstance = false;
  form.PauseCoveredUIForm = true;
  GMSoundInfo sound;
  // A negative id takes the five-byte integer form, so the round trip covers that as well.
  sound.m_Id = -1;
  sound.AssetName = "bgm";
  sound.Volume = 0.75f;
  sound.Priority = 3;
  // A second record shows that reading resumes at the right byte after the first one.
  GMUIFormInfo next = form;
  next.m_Id = 301;
  const auto formBytes = WriteBinaryTable(std::vector{form, next});
  // Record: length, then id 300 as AC 02, then the text columns.
  EXPECT_EQ(formBytes[1], 0xAC);
  EXPECT_EQ(formBytes[2], 0x02);
  std::vector<GMUIFormInfo> forms;
  std::string error;
  ASSERT_TRUE(LoadTableRows("UIFormInfo.bytes", formBytes, forms, error)) << error;
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(forms[0].Id(), 300);
  EXPECT_EQ(forms[1].Id(), 301);
  EXPECT_EQ(forms[1].AssetName, "设置Form");
  EXPECT_TRUE(forms[1].PauseCoveredUIForm);
  EXPECT_FALSE(forms[1].AllowMultiInstance);

  std::vector<GMSoundInfo> sounds;
  ASSERT_TRUE(LoadTableRows("SoundInfo.bytes", WriteBinaryTable(std::vector{sound}), sounds, error)) << error;
  EXPECT_EQ(sounds[0].Id(), -1);
  EXPECT_FLOAT_EQ(sounds[0].Volume, 0.75f);
  EXPECT_EQ(sounds[0].Priority, 3);
}

TEST(BinaryFraming, BadLengthsAndShortRowsFailTheTable) {
  GMAEnergyInfo row;
  row.m_Id = 1;
  row.Coin = 300;
  const auto good = WriteBinaryTable(std::vector{row});  // 03 01 AC 02
  // Pins the layout the cases below are altered from: length 3, id 1, then 300 as AC 02.
  ASSERT_EQ(good, (std::vector<uint8_t>{0x03, 0x01, 0xAC, 0x02}));
  struct Case {
    std::vector<uint8_t> bytes;
    std::string expected;
  };
  const Case cases[] = {
      {{0x00}, "row 1: length 0"},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x01}, "row 1: length -1"},
      {{0x09, 0x01, 0xAC, 0x02}, "row 1: length 9"},
      {{0x03, 0x01, 0xAC, 0x02, 0x80}, "row 2: length at offset 4 is cut off"},
      {{0x02, 0x01, 0xAC, 0x02}, "row 1, column Coin: bytes end early"},
      {{0x01, 0x01}, "row 1, column Coin: bytes end early"},
  };
  // A length must be positive and fit in the bytes that remain. With length 2 the row ends after
  // 01 AC, so Coin is cut short even though its 02 is still in the buffer: a column may not borrow
  // bytes from beyond its record. The lone 0x80 sits at offset 4 and belongs to the second row's
  // length.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    std::vector<GMAEnergyInfo> rows;
    std::string error;
    EXPECT_FALSE(LoadTableRows("AEnergyInfo.bytes", c.bytes, rows, error));
    EXPECT_NE(error.find("AEnergyInfo.bytes " + c.expected), std::string::npos) << error;
  }
  // Leftover bytes inside a row's declared length are skipped, not read as a row.
  std::vector<GMAEnergyInfo> rows;
  std::string error;
  // Length 5 covers 01 AC 02 and two spare 7F bytes. The next record then starts at 03, with id 2,
  // coin 5 and one spare byte.
  const std::vector<uint8_t> padded{0x05, 0x01, 0xAC, 0x02, 0x7F, 0x7F, 0x03, 0x02, 0x05, 0x00};
  ASSERT_TRUE(LoadTableRows("AEnergyInfo.bytes", padded, rows, error)) << error;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].Id(), 2);
  EXPECT_EQ(rows[1].Coin, 5);
}

TEST(BinaryFraming, TextLengthMayNotRunPastItsRow) {
  // UIFormInfo row: id 1, AssetName declares 50 bytes but the row holds 2.
  const std::vector<uint8_t> bytes{0x04, 0x01, 0x32, 'a', 'b', 0x04, 0x02, 0x00, 0x00, 0x00};
  std::vector<GMUIFormInfo> rows;
  std::string error;
  // 0x32 is 50. The text must be checked against its own four-byte record, not just against the
  // end of the input.
  EXPECT_FALSE(LoadTableRows("UIFormInfo.bytes", bytes, rows, error));
  EXPECT_NE(error.find("row 1, column AssetName: text length 50"), std::string::npos) << error;
}

TEST(GroupedColumns, BuiltFromNumberedColumnsWithExactErrorTexts) {
  std::string error;
  auto skills = LoadText<GMSkillInfo>("\t1\t\tn\ti\t1\t2\t3\t4\t0.5\t1\t2\t3\t4\t5\tintro one\tintro two\n", error);
  ASSERT_EQ(skills.size(), 1u);
  const auto& s = skills[0];
  // Introduction and Inreoduction are separate groups, each with one member here. The plain getter
  // takes the number at the end of the column name, the At getter a position counted from 0. The
  // second group's only column is number 2, so id 2 and index 0 give the same text, while id 1 is
  // an error.
  EXPECT_EQ(s.IntroductionCount(), 1);
  EXPECT_EQ(*s.GetIntroduction(1).value, "intro one");
  EXPECT_EQ(s.InreoductionCount(), 1);
  EXPECT_EQ(*s.GetInreoduction(2).value, "intro two");
  EXPECT_EQ(*s.GetInreoductionAt(0).value, "intro two");
  auto missing = s.GetInreoduction(1);
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.error, "GetInreoduction with invalid id '1'.");
  EXPECT_EQ(s.GetIntroductionAt(1).error, "GetIntroductionAt with invalid index '1'.");
  EXPECT_EQ(s.GetInreoductionAt(-1).error, "GetInreoductionAt with invalid index '-1'.");

  // The bare stem TitleUrl is its own column, not a member of the group; the groups
  // are rebuilt after a binary parse too.
  GMBattlePatternInfo mode;
  mode.m_Id = 2;
  mode.TitleUrl = "open";
  mode.TitleUrl1 = "locked";
  mode.ModelUrl = "m";
  mode.ModelUrl1 = "m_locked";
  std::vector<GMBattlePatternInfo> modes;
  ASSERT_TRUE(LoadTableRows("BattlePatternInfo.bytes", WriteBinaryTable(std::vector{mode}), modes, error)) << error;
  // The count is 1 although two columns begin with TitleUrl, and id 0 does not reach the bare one.
  EXPECT_EQ(modes[0].TitleUrlCount(), 1);
  EXPECT_EQ(*modes[0].GetTitleUrl(1).value, "locked");
  EXPECT_EQ(*modes[0].GetModelUrlAt(0).value, "m_locked");
  EXPECT_EQ(modes[0].GetTitleUrl(0).error, "GetTitleUrl with invalid id '0'.");
}

TEST(DataTableName, SplitsRowAndTableNames) {
  // The name is split at an underscore into a row name and an optional table name; a second
  // underscore makes it invalid. The class name is built from the row name alone, so differently
  // named tables can share one row class.
  auto plain = DataTableExtension::SplitDataTableName("HeroInfo");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->ClassName(), "Vaskel.GMHeroInfo");
  EXPECT_EQ(plain->tableName, "");
  auto named = DataTableExtension::SplitDataTableName("HeroInfo_Winter");
  ASSERT_TRUE(named);
  EXPECT_EQ(named->rowName, "HeroInfo");
  EXPECT_EQ(named->tableName, "Winter");
  EXPECT_FALSE(DataTableExtension::SplitDataTableName(""));
  EXPECT_FALSE(DataTableExtension::SplitDataTableName("HeroInfo_A_B"));
  EXPECT_NE(FindDataRowTypeByClassName(plain->ClassName()), nullptr);
  EXPECT_EQ(FindDataRowTypeByClassName("Vaskel.GMNoSuchInfo"), nullptr);
  // Every listed table has a row class of its own name.
  for (auto name : DataTableNameList::DataTableNames) {
    SCOPED_TRACE(name);
    EXPECT_NE(FindDataRowTypeByClassName("Vaskel.GM" + std::string(name)), nullptr);
  }
}

}  // namespace
