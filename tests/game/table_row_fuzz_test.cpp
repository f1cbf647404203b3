#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "data/data_row_catalogue.h"
#include "data/data_table_loader.h"
#include "data/gm_data_table_helper.h"
#include "entity/asset_utility.h"
#include "framework/data_table.h"

namespace Vaskel {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadPackageFile(const std::string& asset) {
  std::ifstream in(fs::path(PINYINRUN_PACKAGE_DIR) / asset, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Seeded damage of a real table file: a cut, bit flips, a byte dropped or repeated.
std::vector<uint8_t> Mutate(std::vector<uint8_t> bytes, std::mt19937& rng) {
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  const int rounds = 1 + static_cast<int>(pick(3));
  for (int r = 0; r < rounds && !bytes.empty(); ++r) {
    switch (pick(4)) {
      case 0: bytes.resize(pick(bytes.size())); break;
      case 1: bytes[pick(bytes.size())] ^= static_cast<uint8_t>(1u << pick(8)); break;
      case 2: bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(pick(bytes.size()))); break;
      default: {
        const size_t at = pick(bytes.size());
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes[at]);
      }
    }
  }
  return bytes;
}

template <class Row>
bool SameColumns(const Row& a, const Row& b) {
  if (a.Id() != b.Id()) return false;
  return std::apply([&](const auto&... column) { return ((a.*(column.member) == b.*(column.member)) && ...); },
                    Row::Columns);
}

// Every damaged file either loads or fails with a message, and the manager's path and
// the table compiler's path agree on which. Whatever loads is rows the writer can put
// back into the binary form and read again unchanged.
template <class Row>
void FuzzTable(LoadType form, int mutations, uint32_t seed, int& accepted, int& refused) {
  const std::string asset = AssetUtility::GetDataTableAsset(Row::TableName, form);
  const auto original = ReadPackageFile(asset);
  ASSERT_FALSE(original.empty()) << asset;
  std::mt19937 rng(seed);
  GMDataTableHelper helper;
  for (int i = 0; i < mutations; ++i) {
    const auto damaged = Mutate(original, rng);
    vk::fw::DataTable<Row> table("Fuzz");
    std::string error;
    const bool loaded = helper.ParseData(table, asset, damaged, error);
    std::vector<Row> rows;
    std::string loaderError;
    const bool compiled = LoadTableRows(asset, damaged, rows, loaderError);
    ASSERT_EQ(loaded, compiled) << asset << " mutation " << i << ": " << error << " / " << loaderError;
    if (!loaded) {
      ASSERT_FALSE(error.empty()) << asset << " mutation " << i;
      ASSERT_FALSE(loaderError.empty()) << asset << " mutation " << i;
      ++refused;
      continue;
    }
    ++accepted;
    ASSERT_EQ(table.Count(), static_cast<int>(rows.size())) << asset << " mutation " << i;
    const auto binary = WriteBinaryTable(rows);
    std::vector<Row> again;
    ASSERT_TRUE(LoadTableRows("Again.bytes", binary, again, loaderError)) << asset << " mutation " << i << ": "
                                                                          << loaderError;
    ASSERT_EQ(again.size(), rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
      ASSERT_TRUE(SameColumns(rows[r], again[r])) << asset << " mutation " << i << " row " << rows[r].Id();
  }
}

TEST(TableRowFuzzTest, DamagedTablesOfBothFormsLoadOrFailWithAMessage) {
  uint32_t seed = 20240601;
  int accepted = 0, refused = 0;
  ForEachDataRowClass([&]<class Row>() {
    FuzzTable<Row>(LoadType::Bytes, 120, seed++, accepted, refused);
    FuzzTable<Row>(LoadType::Text, 120, seed++, accepted, refused);
  });
  // Damage that keeps a table readable (a flipped letter in a text cell) and damage
  // that breaks it must both occur, or one of the two paths went unexercised.
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace Vaskel
