/*
 * Checks how data tables are filled from text and binary assets, and that a table is either loaded
 * completely or left empty. PriceRow parses single rows and RecordHelper cuts binary data into
 * rows, while the table under test stores them by id. ReadData works over several frames and
 * answers through success or failure events, so those tests tick until one arrives; ParseData
 * gives its result at once.
 */
#include <charconv>
#include <string>
#include <vector>

#include "asset_fixture.h"

namespace vk::fw::testing {
namespace {

// Text rows "id<TAB>name"; binary rows: one byte id, then the name.
struct PriceRow {
  // Both parsers fill this field and the table looks rows up by it, so it has to be unique within
  // one table.
  int id = 0;
  std::string name;
  int Id() const { return id; }
  bool ParseDataRow(std::string_view text, std::string& error) {
    // Only the first tab separates cells; later tabs would stay part of the name.
    auto tab = text.find('\t');
    if (tab == std::string_view::npos) {
      error = "expected two cells";
      return false;
    }
    auto cell = text.substr(0, tab);
    auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), id);
    // Checking the end pointer as well as the error code rejects trailing characters: for "2x" the
    // number 2 is read, but parsing stops before the x.
    if (ec != std::errc() || end != cell.data() + cell.size()) {
      error = "id \"" + std::string(cell) + "\" is not an integer";
      return false;
    }
    name = std::string(text.substr(tab + 1));
    return true;
  }
  bool ParseDataRow(std::span<const uint8_t> bytes, std::string& error) {
    // The id is read from the first byte, so there must be one. A row of exactly one byte is
    // accepted and has an empty name.
    if (bytes.empty()) {
      error = "row is empty";
      return false;
    }
    id = bytes[0];
    name.assign(bytes.begin() + 1, bytes.end());
    return true;
  }
};

// Length-prefixed binary records, standing in for a game's own framing.
class RecordHelper : public DataTableHelper {
 public:
  // Each record is one length byte followed by that many bytes of row data, so a row holds at most
  // 255 bytes. The row number counts from 0 and serves only the error text.
  bool ParseData(DataTableBase& table, std::string_view, std::span<const uint8_t> data, std::string& error) override {
    size_t pos = 0;
    for (int row = 0; pos < data.size(); ++row) {
      size_t length = data[pos++];
      // Has to come before subspan, whose behaviour is undefined when the range passes the end of
      // the data.
      if (pos + length > data.size()) {
        error = "record " + std::to_string(row) + " ends early";
        return false;
      }
      // The first refused row ends the parse, with the reason already in error.
      if (!table.AddDataRow(data.subspan(pos, length), error)) return false;
      pos += length;
    }
    return true;
  }
};

using DataTableTest = FrameworkFixture;

TEST_F(DataTableTest, ReadsATableFromThePackageIntoRowsById) {
  // The asset mixes \r\n, \n and a lone \r as line ends, and its last row has none. The lone \r
  // also ends the comment "#20", so the row after it is the real 20.
  const std::string asset = "Assets/GameMain/GMResources/DataTables/Txt/PriceInfo.txt";
  package.Write(asset, "# id\tname\r\n30\tthirty\r\n\r\n10\tten\n#20\tcommented\r20\ttwenty");
  auto ok = Collect<LoadDataTableSuccessEventArgs>();
  auto failed = Collect<LoadDataTableFailureEventArgs>();
  DataTable<PriceRow>* table = tables->CreateDataTable<PriceRow>();
  ASSERT_NE(table, nullptr);
  table->ReadData(asset, 100, std::string("preload"));
  // The read has only been started; rows appear in a later tick.
  EXPECT_EQ(table->Count(), 0);
  // Waiting for either event lets a failed load stop at once and show its message below instead of
  // running out of frames.
  ASSERT_TRUE(TickUntil([&] { return !ok->empty() || !failed->empty(); }));
  ASSERT_EQ(ok->size(), 1u) << (failed->empty() ? "" : failed->front().errorMessage);
  EXPECT_EQ(ok->front().dataTableAssetName, asset);
  EXPECT_EQ(std::any_cast<std::string>(ok->front().userData), "preload");

  std::vector<int> ids;
  for (const PriceRow* row : table->GetAllDataRows()) ids.push_back(row->id);
  // Rows come back ordered by id, although the file lists them as 30, 10, 20.
  EXPECT_EQ(ids, (std::vector<int>{10, 20, 30}));
  ASSERT_NE(table->GetDataRow(20), nullptr);
  EXPECT_EQ(table->GetDataRow(20)->name, "twenty");
  EXPECT_EQ(table->GetDataRow(21), nullptr);
  EXPECT_EQ(table->MinIdDataRow()->id, 10);
  EXPECT_EQ(table->MaxIdDataRow()->id, 30);
  EXPECT_EQ(tables->GetDataTable<PriceRow>(), table);
}

TEST_F(DataTableTest, ABadRowOrARepeatedIdFailsTheWholeTable) {
  struct Case {
    std::string content;
    std::string rowMention;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"1\tone\n2x\ttwo\n3\tthree", "line 2", "\"2x\" is not an integer"},
      {"1\tone\n\n# c\n1\tagain", "line 4", "id 1 is already in the table"},
      {"1\tone\nlonely", "line 2", "expected two cells"},
  };
  auto failed = Collect<LoadDataTableFailureEventArgs>();
  auto ok = Collect<LoadDataTableSuccessEventArgs>();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].content);
    const std::string asset = "Tables/Bad" + std::to_string(i) + ".txt";
    package.Write(asset, cases[i].content);
    // Each case needs a new name, because creating a table with the same row type and name again
    // gives null.
    auto* table = tables->CreateDataTable<PriceRow>("Bad" + std::to_string(i));
    ASSERT_NE(table, nullptr);
    table->ReadData(asset, 0, int(i));
    // Failures pile up in one list across the loop, so case i is done when there are i + 1 of
    // them.
    ASSERT_TRUE(TickUntil([&] { return failed->size() == i + 1; }));
    const auto& e = failed->back();
    EXPECT_EQ(e.dataTableAssetName, asset);
    EXPECT_EQ(std::any_cast<int>(e.userData), int(i));
    // The message has to tell on its own which table, which asset, which line and what was wrong.
    for (const std::string& part : {table->FullName(), asset, cases[i].rowMention, cases[i].reason})
      EXPECT_NE(e.errorMessage.find(part), std::string::npos) << "missing " << part << " in " << e.errorMessage;
    EXPECT_EQ(table->Count(), 0) << "rows before the bad one must not stay";
  }
  EXPECT_TRUE(ok->empty());
}

TEST_F(DataTableTest, AMissingAssetFailsWithItsName) {
  auto failed = Collect<LoadDataTableFailureEventArgs>();
  tables->CreateDataTable<PriceRow>()->ReadData("Tables/None.txt");
  ASSERT_TRUE(TickUntil([&] { return !failed->empty(); }));
  EXPECT_EQ(failed->front().dataTableAssetName, "Tables/None.txt");
  EXPECT_NE(failed->front().errorMessage.find("NotExist"), std::string::npos) << failed->front().errorMessage;
}

TEST_F(DataTableTest, TablesAreKeyedByRowTypeAndName) {
  auto* plain = tables->CreateDataTable<PriceRow>();
  auto* named = tables->CreateDataTable<PriceRow>("Extra");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(named, nullptr);
  EXPECT_NE(plain, named);
  EXPECT_EQ(named->FullName(), plain->FullName() + ".Extra");
  EXPECT_NE(plain->FullName().find("PriceRow"), std::string::npos) << plain->FullName();
  // A taken name is refused and the existing table stays registered, as the lookup on the next
  // line shows.
  EXPECT_EQ(tables->CreateDataTable<PriceRow>("Extra"), nullptr);
  EXPECT_EQ(tables->GetDataTable(named->FullName()), named);
  EXPECT_TRUE(tables->DestroyDataTable<PriceRow>("Extra"));
  EXPECT_FALSE(tables->HasDataTable<PriceRow>("Extra"));
  // Destroying the named table leaves the unnamed one of the same row type in place.
  EXPECT_TRUE(tables->HasDataTable<PriceRow>());
  EXPECT_FALSE(tables->DestroyDataTable<PriceRow>("Extra"));
}

TEST_F(DataTableTest, AGameHelperFramesBinaryRowsAndParseDataWorksSynchronously) {
  tables->SetDataTableHelper(std::make_unique<RecordHelper>());
  auto* table = tables->CreateDataTable<PriceRow>();
  // The literals are split because "abc" are hex digits and would otherwise be read as part of the
  // \x07 escape. Length 4 covers id 7 and "abc"; length 3 covers id 2 and "xy".
  const std::string bytes = std::string("\x04\x07") + "abc" + "\x03\x02" + "xy";
  std::string error;
  ASSERT_TRUE(table->ParseData(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                               error, "Bytes/Price.bytes"))
      << error;
  ASSERT_EQ(table->Count(), 2);
  EXPECT_EQ(table->GetDataRow(7)->name, "abc");
  EXPECT_EQ(table->GetDataRow(2)->name, "xy");

  // The second record announces 9 bytes but only 1 follows. The first one is valid, so a table
  // that kept partial results would hold a row.
  const std::string truncated = std::string("\x04\x07") + "abc" + "\x09\x02";
  EXPECT_FALSE(table->ParseData(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(truncated.data()), truncated.size()), error,
      "Bytes/Price.bytes"));
  // The helper supplies the record number, and ParseData adds the asset name it was given.
  EXPECT_NE(error.find("record 1 ends early"), std::string::npos) << error;
  EXPECT_NE(error.find("Bytes/Price.bytes"), std::string::npos) << error;
  // Neither the valid first record nor the two rows of the earlier parse remain after the failure.
  EXPECT_EQ(table->Count(), 0);
}

}  // namespace
}  // namespace vk::fw::testing
