#include "request_decoding.h"

#include "engine/json_nesting.h"
#include "server_codec.h"

namespace pinyinrun_server {

using Json = nlohmann::ordered_json;

std::string MemberText(const Json& envelope, const char* name) {
  auto it = envelope.find(name);
  if (it == envelope.end()) return "";
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  return "";
}

std::optional<DecodedRequest> DecodeRequest(std::string_view command, std::string_view encoding,
                                            const std::optional<std::string>& requestMsg, std::string& why) {
  const std::string name(command);
  auto refuse = [&](const std::string& reason) -> std::optional<DecodedRequest> {
    why = name + ": " + reason;
    return std::nullopt;
  };
  if (encoding != "libVaskelZip") return refuse("the lib-encoding header is missing or not libVaskelZip");
  if (!requestMsg) return refuse("the form has no requestMsg field");
  auto zipped = Base64Decode(*requestMsg);
  if (!zipped) return refuse("requestMsg is not Base64");
  auto text = Gunzip(*zipped, kMaxEnvelopeBytes);
  if (!text) return refuse("requestMsg is not a GZip stream of at most 1 MiB");
  // Copying or dumping a value recurses once per level; a small request can unpack to
  // nesting deep enough to run the stack out, so it is measured before it is parsed.
  if (auto deep = vk::engine::JsonNestingError(*text); !deep.empty()) return refuse("the envelope is " + deep);
  Json envelope = Json::parse(*text, nullptr, false);
  if (envelope.is_discarded() || !envelope.is_object()) return refuse("the envelope is not a JSON object");
  if (MemberText(envelope, "mCommand") != command)
    return refuse("the envelope names the command \"" + MemberText(envelope, "mCommand") + "\"");
  DecodedRequest out;
  out.sequence = MemberText(envelope, "mTimestamp");
  out.envelope = std::move(envelope);
  out.text = std::move(*text);
  return out;
}

std::string AnswerText(std::string_view command, const DecodedRequest& request, const Json& data) {
  Json msg = Json::object();
  msg["mCommand"] = command;
  msg["mTimestamp"] = request.sequence;
  msg["mData"] = data;
  return Json{{"responseMsg", std::move(msg)}}.dump();
}

}  // namespace pinyinrun_server
