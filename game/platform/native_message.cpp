#include "platform/native_message.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/json_nesting.h"

namespace Vaskel {

// Empty fields are kept: "3##x" gives "3", "" and "x", and an empty text gives one empty field, so
// the result is never empty.
std::vector<std::string> SplitNativeFields(std::string_view text, char separator) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      fields.emplace_back(text.substr(start));
      return fields;
    }
    fields.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::optional<int> ParseNativeInt(std::string_view text) {
  // from_chars accepts a minus sign but no plus sign, so a leading plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12a" stops before the end and a number too large for int sets ec; both give nullopt.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

static std::optional<int> IntField(const std::vector<std::string>& fields, size_t index, const char* name,
                                   std::string& error) {
  // A missing field and a malformed one get different texts; error is left untouched on success.
  if (index >= fields.size()) {
    error = std::string("field ") + std::to_string(index) + " (" + name + ") is missing";
    return std::nullopt;
  }
  auto value = ParseNativeInt(fields[index]);
  if (!value) error = std::string("field ") + std::to_string(index) + " (" + name + ") \"" + fields[index] +
                      "\" is not an integer";
  return value;
}

std::optional<AdMessage> ParseAdMessage(std::string_view text, std::string& error) {
  auto fields = SplitNativeFields(text);
  auto type = IntField(fields, 0, "type", error);
  if (!type) return std::nullopt;
  auto status = IntField(fields, 1, "status", error);
  if (!status) return std::nullopt;
  if (fields.size() < 3) {
    error = "field 2 (placement) is missing";
    return std::nullopt;
  }
  // "3#8#home#x" becomes type 3, status 8, placement "home".
  return AdMessage{*type, *status, fields[2]};
}

std::optional<std::string> ReadCallBackName(std::string_view json, std::string& error) {
  if (error = vk::engine::JsonNestingError(json); !error.empty()) return std::nullopt;
  auto parsed = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  auto it = parsed.find("callBackName");
  if (it == parsed.end() || !it->is_string()) {
    error = "no text \"callBackName\"";
    return std::nullopt;
  }
  return it->get<std::string>();
}

std::optional<std::pair<int, int>> ParsePaymentMessage(std::string_view text, std::string& error) {
  auto fields = SplitNativeFields(text);
  auto payId = IntField(fields, 0, "payment id", error);
  if (!payId) return std::nullopt;
  auto status = IntField(fields, 1, "status", error);
  if (!status) return std::nullopt;
  return std::pair{*payId, *status};
}

}  // namespace Vaskel
