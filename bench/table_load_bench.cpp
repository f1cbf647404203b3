#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/data_row_catalogue.h"
#include "data/data_table_loader.h"
#include "entity/asset_utility.h"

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
    std::ifstream in(std::filesystem::path(PINYINRUN_PACKAGE_DIR) / asset, std::ios::binary);
    files.push_back({asset, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
  });
  return files;
}

void LoadAllTables(benchmark::State& state, LoadType type) {
  const auto files = ReadAll(type);
  int64_t rows = 0;
  for (auto _ : state) {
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
  state.counters["rows_per_second"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}

void BM_LoadAllBinaryTables(benchmark::State& state) { LoadAllTables(state, LoadType::Bytes); }
void BM_LoadAllTextTables(benchmark::State& state) { LoadAllTables(state, LoadType::Text); }

}  // namespace

BENCHMARK(BM_LoadAllBinaryTables);
BENCHMARK(BM_LoadAllTextTables);
