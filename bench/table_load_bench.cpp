/*
 * Measures how fast the game's data tables are parsed, in their binary and text forms. One pair of
 * benchmarks loads plain vectors of rows; the third fills the framework's tables through the
 * game's helper. They share files read in advance, matched to row classes purely by position, so
 * ForEachDataRowClass must visit the classes in the same order each time.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/data_row_catalogue.h"
#include "data/data_table_loader.h"
#include "data/gm_data_table_helper.h"
#include "entity/asset_utility.h"
#include "framework/data_table.h"

using namespace Vaskel;

namespace {

struct TableFile {
  std::string assetName;
  std::vector<uint8_t> bytes;
};

// Files are read once, up front, so the figure is parsing alone.
std::vector<TableFile> ReadAll(LoadType type) {
  std::vector<TableFile> files;
  ForEachDataRowClass([&]<class Row>() {
    auto asset = AssetUtility::GetDataTableAsset(Row::TableName, type);
    // Binary mode keeps line ends as they are stored, so the parser sees the file's exact bytes.
    std::ifstream in(std::filesystem::path(PINYINRUN_PACKAGE_DIR) / asset, std::ios::binary);
    files.push_back({asset, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
  });
  return files;
}

void LoadAllTables(benchmark::State& state, LoadType type) {
  const auto files = ReadAll(type);
  int64_t rows = 0;
  for (auto _ : state) {
    // Starts again at 0 in each iteration and advances once per row class, in step with the order
    // in which ReadAll filled the list.
    size_t index = 0;
    ForEachDataRowClass([&]<class Row>() {
      std::vector<Row> loaded;
      std::string error;
      if (!LoadTableRows(files[index].assetName, files[index].bytes, loaded, error)) state.SkipWithError(error.c_str());
      rows += static_cast<int64_t>(loaded.size());
      benchmark::DoNotOptimize(loaded.data());
      ++index;
    });
  }
  // Rows are summed over all iterations and the library divides the sum by the elapsed time.
  state.counters["rows_per_second"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}

void BM_LoadAllBinaryTables(benchmark::State& state) { LoadAllTables(state, LoadType::Bytes); }
void BM_LoadAllTextTables(benchmark::State& state) { LoadAllTables(state, LoadType::Text); }

// The path the start-up takes: the game's framing into the manager's tables, indexed
// by id. range(0) is the form (LoadType).
void BM_LoadAllTablesIntoManagerTables(benchmark::State& state) {
  const auto type = static_cast<LoadType>(state.range(0));
  const auto files = ReadAll(type);
  GMDataTableHelper helper;
  int64_t rows = 0;
  for (auto _ : state) {
    size_t index = 0;
    ForEachDataRowClass([&]<class Row>() {
      // A new table per iteration, so rows are not added to a table that already holds the same
      // ids.
      vk::fw::DataTable<Row> table("");
      std::string error;
      if (!helper.ParseData(table, files[index].assetName, files[index].bytes, error)) state.SkipWithError(error.c_str());
      rows += table.Count();
      benchmark::DoNotOptimize(table.MinIdDataRow());
      ++index;
    });
  }
  state.counters["rows_per_second"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_LoadAllBinaryTables);
BENCHMARK(BM_LoadAllTextTables);
BENCHMARK(BM_LoadAllTablesIntoManagerTables)
    ->Arg(static_cast<int>(LoadType::Bytes))
    ->Arg(static_cast<int>(LoadType::Text));
