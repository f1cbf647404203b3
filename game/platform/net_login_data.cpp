/*
 * Builds a login record from JSON text and discards the partly filled record on failure.
 */
#include "platform/net_login_data.h"

namespace Vaskel {

std::optional<NetLoginData> NetLoginData::Parse(const std::string& text, std::string& error) {
  NetLoginData data;
  if (!vk::engine::FromJsonText(text, data, error)) return std::nullopt;
  return data;
}

}  // namespace Vaskel
