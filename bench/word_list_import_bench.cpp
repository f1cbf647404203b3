#include <benchmark/benchmark.h>

#include <string>

#include "learning/pinyin_dictionary.h"
#include "learning/word_list_importer.h"

using namespace Vaskel;

namespace {

// A class list of 10,000 entries of two to four characters, half with their pinyin
// written and half taking it from the character readings; the figure is the whole
// import, which a teacher waits for, against a second.
void ImportTenThousandEntries(benchmark::State& state) {
  PinyinDictionary dictionary;
  std::string error;
  if (!dictionary.Load(PINYINRUN_PACKAGE_DIR, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const char* withPinyin[] = {"苹果,ping|guo", "太阳,tai|yang", "月亮,yue|liang", "绿色,lv|se", "行人,xing|ren"};
  const char* plain[] = {"小花", "山水", "香瓜", "白云", "云飞白"};
  std::string file;
  for (int i = 0; i < 10'000; ++i) file += std::string(i % 2 ? withPinyin[i % 5] : plain[i % 5]) + "\n";
  size_t entries = 0;
  for (auto _ : state) {
    auto result = WordListImporter::Import(file, dictionary);
    entries = result.entries.size();
    benchmark::DoNotOptimize(result);
  }
  if (entries != 10'000) state.SkipWithError("the list did not import whole");
  state.counters["entries"] = static_cast<double>(entries);
  // Seconds per import, which is the share of the one second a teacher may wait.
  state.counters["seconds"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ImportTenThousandEntries)->Unit(benchmark::kMillisecond);

}  // namespace
