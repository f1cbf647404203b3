// Messages of the native SDK: adverts, payments and the JSON of custom calls, parsed
// or refused with a reason.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/native_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (!Vaskel::ParseAdMessage(text, error) && error.empty()) std::abort();
  error.clear();
  if (!Vaskel::ParsePaymentMessage(text, error) && error.empty()) std::abort();
  error.clear();
  if (!Vaskel::ReadCallBackName(text, error) && error.empty()) std::abort();
  Vaskel::SplitNativeFields(text);
  Vaskel::ParseNativeInt(text);
  return 0;
}
