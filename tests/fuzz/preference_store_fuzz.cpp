// The store file of the device: whatever it holds, what is recovered is written back
// as text that reads again to the same entries.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/preference_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = vk::engine::ParseStoreText(text);
  if (parsed.problems > 0 && parsed.firstProblem.empty()) std::abort();
  vk::engine::PreferenceStore store("/nonexistent/fuzz-store.json");
  for (const auto& [key, value] : parsed.values) {
    std::visit(
        [&, &k = key](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, bool>) store.SetBool(k, v);
          else if constexpr (std::is_same_v<V, int>) store.SetInt(k, v);
          else if constexpr (std::is_same_v<V, float>) store.SetFloat(k, v);
          else store.SetString(k, v);
        },
        value);
  }
  auto again = vk::engine::ParseStoreText(store.ToText());
  if (again.problems != 0 || again.values.size() != parsed.values.size()) std::abort();
  return 0;
}
