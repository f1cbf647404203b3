// Any bytes as a word list file: the importer answers with entries or with reasons,
// never crashes, and never keeps anything of a file it refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "learning/pinyin_dictionary.h"
#include "learning/word_list_importer.h"

namespace {
const Vaskel::PinyinDictionary& Dictionary() {
  static const Vaskel::PinyinDictionary d = [] {
    Vaskel::PinyinDictionary dict;
    // A small dictionary of its own, so the target needs no package: enough syllables and
    // readings for the inputs to reach every branch.
    dict.LoadFromText("a ai an guo ping xing hang ren lv nv hua xiao\n",
                      "苹\tpíng\n果\tguǒ\tluǒ\n行\tháng xíng\thàng\n人\trén\n绿\tlǜ lù\n花\thuā\n小\txiǎo\n");
    return dict;
  }();
  return d;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto result = Vaskel::WordListImporter::Import(bytes, Dictionary());
  if (!result.Ok() && !result.entries.empty()) std::abort();
  if (result.problems.size() > Vaskel::WordListImporter::MaxProblemsKept) std::abort();
  for (const auto& e : result.entries)
    if (e.text.empty() || e.spell.empty() || e.toned.empty()) std::abort();
  (void)result.Report();
  return 0;
}
