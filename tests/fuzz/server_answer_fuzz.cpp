// Feeds arbitrary bytes to the decoding path of server answers: as the HTTP body
// (Base64 of GZip), as that body's decoded text, and through the record decoding of
// every command whose answer carries a record. Nothing may crash, leak or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "net/command_delegate.h"
#include "net/net_data.h"
#include "net/net_records.h"
#include "net/server_answer.h"
#include "util/string_utils.h"

namespace {

using namespace Vaskel;

void DecodeRecords(const ParsedAnswer& answer) {
  static const char* const kCommands[] = {"time",       "findCondition", "findDictionaryApi", "findNotice",
                                          "findMail",   "checkMail",     "playerLogin",       "echo"};
  CommandDelegate base;
  for (const char* command : kCommands) {
    NetData data(command, std::nullopt, {}, false, true);
    std::string error;
    base.ExecuteCommand(data, answer.dataText, error);
  }
  // The game's own records, which the base does not decode.
  NetData data("playerLogin", std::nullopt, {}, false, true);
  std::string error;
  data.DeSerialize<NetUserData>(answer.dataText, error);
  data.DeSerialize<NetArray<MailData>>(answer.dataText, error);
}

void Consume(std::string_view text) {
  ParsedAnswer answer = ParseAnswerText(text);
  if (!answer.usable) return;
  // A usable answer names a command, and its key starts with that name.
  if (answer.name.empty() || answer.key.compare(0, answer.name.size(), answer.name) != 0) std::abort();
  DecodeRecords(answer);
}

// What the decoder hands on is always an object with a "responseMsg" member.
void CheckWrapped(const std::string& text) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("responseMsg")) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  std::string error;
  // A small limit keeps each run quick; the limit's own edge is part of what is tried.
  constexpr size_t kLimit = 64 * 1024;
  if (auto text = DecodeServerAnswer(input, kLimit, error)) {
    CheckWrapped(*text);
    Consume(*text);
  } else if (error.empty()) {
    std::abort();  // a refusal always says why
  }
  // The input as the answer's JSON text, packed as a server would send it.
  if (auto text = DecodeServerAnswer(StringUtils::CompressString(input), kLimit, error)) {
    CheckWrapped(*text);
    Consume(*text);
  }
  Consume(input);
  return 0;
}
