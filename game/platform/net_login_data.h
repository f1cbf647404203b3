#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "engine/json_fields.h"

namespace Vaskel {

// The login record the native SDK sends as JSON, members by field name.
struct NetLoginData {
  int32_t mError = 0;
  std::string openid;
  std::string name;
  std::string iconurl;

  const std::string& OpenId() const { return openid; }
  const std::string& NickName() const { return name; }
  const std::string& Icon() const { return iconurl; }

  static constexpr auto Fields = std::tuple{
      vk::engine::Field("mError", &NetLoginData::mError), vk::engine::Field("openid", &NetLoginData::openid),
      vk::engine::Field("name", &NetLoginData::name), vk::engine::Field("iconurl", &NetLoginData::iconurl)};

  // Nullopt with `error` set when the text is not a JSON object or a member has the
  // wrong type; never throws.
  static std::optional<NetLoginData> Parse(const std::string& text, std::string& error);
};

}  // namespace Vaskel
