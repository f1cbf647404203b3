// The stored profile: any text reads into a profile (what does not read is set aside),
// and the profile written back reads again to the same record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_fields.h"
#include "profile/gm_user_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Field by field, as the game reads it: whatever reads is written back and reads
  // again, whole, to the same record.
  {
    Vaskel::GMUserData mended;
    std::vector<std::string> failed;
    std::string error;
    if (vk::engine::FromJsonTextByField(text, mended, failed, error)) {
      Vaskel::GMUserData again;
      if (!vk::engine::FromJsonText(vk::engine::ToJsonText(mended), again, error) || !(again == mended)) std::abort();
    } else if (error.empty()) {
      std::abort();
    }
  }
  Vaskel::GMUserData profile;
  std::string error;
  if (!vk::engine::FromJsonText(text, profile, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  Vaskel::GMUserData again;
  if (!vk::engine::FromJsonText(vk::engine::ToJsonText(profile), again, error)) std::abort();
  if (!(again == profile)) std::abort();
  return 0;
}
