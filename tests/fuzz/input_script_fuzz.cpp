// Input scripts: any text parses or is refused with a "<file>:<line>: ..." error.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "headless/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto script = vk::frontend::ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size),
                                               "fuzz.txt", error);
  if (!script && error.rfind("fuzz.txt:", 0) != 0) std::abort();
  return 0;
}
