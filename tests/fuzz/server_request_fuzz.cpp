// Requests to the reference server: arbitrary bytes as the form's requestMsg (Base64
// of GZip), and as the envelope's text packed the way the game packs it. A request is
// decoded or refused with a reason, and an accepted one is answered.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "request_decoding.h"
#include "server_codec.h"

namespace {

void Decode(const std::string& requestMsg) {
  using namespace pinyinrun_server;
  std::string why;
  auto request = DecodeRequest("echo", "libVaskelZip", requestMsg, why);
  if (!request) {
    if (why.empty()) std::abort();  // a refusal always says why
    return;
  }
  if (!request->envelope.is_object() || MemberText(request->envelope, "mCommand") != "echo") std::abort();
  const auto& envelope = request->envelope;
  auto data = envelope.contains("mData") ? envelope["mData"] : nlohmann::ordered_json::object();
  if (AnswerText("echo", *request, data).empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string input(reinterpret_cast<const char*>(bytes), size);
  Decode(input);
  Decode(pinyinrun_server::Pack(input));
  return 0;
}
