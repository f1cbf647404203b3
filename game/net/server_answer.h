#pragma once
// The decoding path of a server answer, from the HTTP body to the parts the command
// queue matches on. Everything here takes outside input and answers a clear error
// instead of throwing.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Vaskel {

// Answers larger than this, before or after decoding, are refused.
inline constexpr size_t kDefaultMaxAnswerBytes = 1u << 20;

// Base64 of GZip of UTF-8 JSON -> the answer text, wrapped as {"responseMsg": ...}
// unless it already is an object with that member. nullopt with `error` set for a body
// over the limit, a decoding failure, or text that is not JSON.
std::optional<std::string> DecodeServerAnswer(std::string_view body, size_t maxBytes, std::string& error);

// What an answer text says. `usable` is false for a text to consume without effect
// (`why` tells why); otherwise `key` names the waiting command it answers.
struct ParsedAnswer {
  bool usable = false;
  std::string why;
  std::string name;
  std::string key;
  int errorCode = 0;
  // False when "mError" is present but not an integer.
  bool errorValid = true;
  // The data member's JSON text; empty when the member is absent or null.
  std::string dataText;
};
ParsedAnswer ParseAnswerText(std::string_view text);

}  // namespace Vaskel
