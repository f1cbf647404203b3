// Feeds arbitrary bytes to the decoding path of server answers: as the HTTP body
// (Base64 of GZip), as that body's decoded text, and through the record decoding of
// every command whose answer carries a record. Nothing may crash, leak or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/command_delegate.h"
#include "net/net_data.h"
#include "net/net_records.h"
#include "net/server_answer.h"
#include "util/string_utils.h"

namespace {

using namespace Vaskel;

// One command of each kind, made once: every command made takes a sequence number,
// and a long run must not count them past what an int holds.
std::vector<std::unique_ptr<NetData>>& Commands() {
  static std::vector<std::unique_ptr<NetData>> commands = [] {
    std::vector<std::unique_ptr<NetData>> out;
    for (const char* command : {"time", "findCondition", "findDictionaryApi", "findNotice", "findMail", "checkMail",
                                "playerLogin", "echo"})
      out.push_back(std::make_unique<NetData>(command, std::nullopt, NetCallBack{}, false, true));
    return out;
  }();
  return commands;
}

void DecodeRecords(const ParsedAnswer& answer) {
  CommandDelegate base;
  for (auto& data : Commands()) {
    data->ResponseData.reset();
    std::string error;
    // A refusal always says why, and keeps no record.
    if (!base.ExecuteCommand(*data, answer.dataText, error) && (error.empty() || data->ResponseData.has_value()))
      std::abort();
  }
  // The game's own records, which the base does not decode.
  NetData& data = *Commands().back();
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
