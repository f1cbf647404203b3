#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vaskel {

// The advert messages of the native SDK: "type#status#placement#..." with any number of
// ignored fields after the placement.
struct AdMessage {
  int type = 0;
  int status = 0;
  std::string placement;
};

std::vector<std::string> SplitNativeFields(std::string_view text, char separator = '#');

// A whole decimal int, optionally signed, nothing else; nullopt otherwise.
std::optional<int> ParseNativeInt(std::string_view text);

// Nullopt with `error` naming the missing or malformed field.
std::optional<AdMessage> ParseAdMessage(std::string_view text, std::string& error);

// The "callBackName" text member of a JSON message; nullopt with `error` when the text
// is not a JSON object (or nests too deep to read) or has no such member.
std::optional<std::string> ReadCallBackName(std::string_view json, std::string& error);

// "payId#status": nullopt with `error` when either is missing or not an integer.
std::optional<std::pair<int, int>> ParsePaymentMessage(std::string_view text, std::string& error);

}  // namespace Vaskel
