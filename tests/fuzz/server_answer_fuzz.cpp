// Feeds arbitrary bytes to the decoding path of server answers: as the HTTP body
// (Base64 of GZip), as that body's decoded text, and through the record decoding of
// every command whose answer carries a record. Nothing may crash, leak or hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
  if (answer.usable) DecodeRecords(answer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  std::string error;
  // A small limit keeps each run quick; the limit's own edge is part of what is tried.
  constexpr size_t kLimit = 64 * 1024;
  if (auto text = DecodeServerAnswer(input, kLimit, error)) Consume(*text);
  // The input as the answer's JSON text, wrapped and packed as a server would send it.
  if (auto text = DecodeServerAnswer(StringUtils::CompressString(input), kLimit, error)) Consume(*text);
  Consume(input);
  return 0;
}
