#pragma once
// What a POSTed command says: the form's "requestMsg" unpacked to its JSON envelope,
// or the reason it is refused. Kept apart from the HTTP server so that the fuzz
// target drives exactly the code a request goes through.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pinyinrun_server {

inline constexpr std::size_t kMaxEnvelopeBytes = 1u << 20;

struct DecodedRequest {
  nlohmann::ordered_json envelope;  // an object
  std::string text;                 // the envelope as it was sent
  std::string sequence;             // its "mTimestamp", as text
};

// `encoding` is the lib-encoding header; `requestMsg` the form field, when present.
// Nullopt with `why` ("time: requestMsg is not Base64") when the request is refused.
std::optional<DecodedRequest> DecodeRequest(std::string_view command, std::string_view encoding,
                                            const std::optional<std::string>& requestMsg, std::string& why);

// The envelope's member as text, whether it came as a string or a number.
std::string MemberText(const nlohmann::ordered_json& envelope, const char* name);

// The answer's JSON text (before packing) to a decoded command: "time" and
// "findCondition" are answered by the caller's values, every other command with its
// own data.
std::string AnswerText(std::string_view command, const DecodedRequest& request, const nlohmann::ordered_json& data);

}  // namespace pinyinrun_server
