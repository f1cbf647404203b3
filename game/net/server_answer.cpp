#include "net/server_answer.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/json_nesting.h"

#include "net/command_service.h"
#include "net/net_data.h"
#include "util/string_utils.h"

namespace Vaskel {

namespace {

using Json = nlohmann::json;

// Empty `why` and a value, or the reason the text is no answer.
std::optional<Json> Parse(std::string_view text, std::string& why) {
  if (why = vk::engine::JsonNestingError(text); !why.empty()) return std::nullopt;
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    why = "not JSON";
    return std::nullopt;
  }
  return j;
}

// A member that names something: a string as it is, a whole number in decimal.
std::string NameText(const Json& j) {
  if (j.is_string()) return j.get<std::string>();
  if (j.is_number_unsigned()) return std::to_string(j.get<uint64_t>());
  if (j.is_number_integer()) return std::to_string(j.get<int64_t>());
  return "";
}

std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

std::optional<std::string> DecodeServerAnswer(std::string_view body, size_t maxBytes, std::string& error) {
  if (body.empty()) {
    error = "the server answered with an empty body";
    return std::nullopt;
  }
  if (body.size() > maxBytes) {
    error = "the answer is " + std::to_string(body.size()) + " bytes, more than the limit of " +
            std::to_string(maxBytes);
    return std::nullopt;
  }
  auto text = StringUtils::DecompressString(body, &error, maxBytes);
  if (!text) return std::nullopt;
  std::string why;
  auto json = Parse(*text, why);
  if (!json) {
    error = "the decoded answer is " + why;
    return std::nullopt;
  }
  if (json->is_object() && json->contains("responseMsg")) return std::move(*text);
  Json wrapped = Json::object();
  wrapped["responseMsg"] = std::move(*json);
  return Dump(wrapped);
}

ParsedAnswer ParseAnswerText(std::string_view text) {
  ParsedAnswer out;
  std::string why;
  auto json = Parse(text, why);
  if (!json) {
    out.why = "the answer is " + why;
    return out;
  }
  if (!json->is_object() || !json->contains("responseMsg")) {
    out.why = "the answer has no \"responseMsg\" member";
    return out;
  }
  const Json& msg = (*json)["responseMsg"];
  if (!msg.is_object()) {
    out.why = "\"responseMsg\" is not an object";
    return out;
  }
  if (auto it = msg.find(NetData::CommandKey()); it != msg.end())
    out.name = NameText(*it);
  else if (auto cmd = msg.find("cmd"); cmd != msg.end())
    out.name = NameText(*cmd);
  if (out.name.empty()) {
    out.why = "the answer names no command";
    return out;
  }
  std::string index;
  if (auto it = msg.find(NetData::TimestampKey()); it != msg.end()) index = NameText(*it);
  out.key = CommandService::KeyOf(out.name, index);
  if (auto data = msg.find(NetData::NetDataKey()); data != msg.end() && !data->is_null()) {
    out.dataText = Dump(*data);
    if (data->is_object()) {
      if (auto e = data->find("mError"); e != data->end()) {
        std::optional<int64_t> code;
        if (e->is_number_unsigned()) {
          if (e->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())) code = e->get<int64_t>();
        } else if (e->is_number_integer()) {
          code = e->get<int64_t>();
        }
        if (e->is_string()) code = StringUtils::ParseInt64(e->get<std::string>());
        if (code && *code >= std::numeric_limits<int>::min() && *code <= std::numeric_limits<int>::max())
          out.errorCode = static_cast<int>(*code);
        else
          out.errorValid = false;
      }
    }
  }
  out.usable = true;
  return out;
}

}  // namespace Vaskel
