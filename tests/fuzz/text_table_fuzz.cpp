#include "table_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Vaskel::fuzz::ReadAsOneTable("Fuzz.txt", data, size);
  return 0;
}
