// What checking the package against its manifest adds to the preload: every file read
// and hashed, as the preload does before it reads a table.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "startup/package_manifest.h"

namespace {

void BM_PreloadPackageCheck(benchmark::State& state) {
  const std::filesystem::path package = PINYINRUN_PACKAGE_DIR;
  if (!std::filesystem::exists(package / Vaskel::PackageManifestName)) {
    state.SkipWithError("the package has no manifest; build the package first");
    return;
  }
  std::uintmax_t bytes = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(package))
    if (e.is_regular_file()) bytes += e.file_size();
  for (auto _ : state) {
    auto damage = Vaskel::CheckPackageFiles(package, {});
    if (damage) {
      state.SkipWithError((damage->file + ": " + damage->reason).c_str());
      return;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["package_MiB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_PreloadPackageCheck)->Unit(benchmark::kMillisecond);

}  // namespace
