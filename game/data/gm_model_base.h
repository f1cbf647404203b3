#pragma once
#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json_fields.h"

namespace Vaskel {

// Common base of data rows and server messages.
class GMModelBase {
 public:
  int ErrorCode = 0;

  // The record's field-based JSON; R is the record's own type (the one declaring Fields).
  template <vk::engine::JsonRecord R>
    requires std::derived_from<R, GMModelBase>
  std::string Serialization() const {
    return vk::engine::ToJsonText(static_cast<const R&>(*this));
  }
  // A T read from the text the same way; nullopt, with `error` naming the member at
  // fault, when the text is not a T.
  template <vk::engine::JsonRecord T>
  static std::optional<T> Deserialization(std::string_view text, std::string& error) {
    T out{};
    if (!vk::engine::FromJsonText(text, out, error)) return std::nullopt;
    return out;
  }
};

// Base of every GM...Info row: the row's key within its table. Rows are handed out
// as const by their tables, so the public columns are read-only to the game.
class GMDataRowBase : public GMModelBase {
 public:
  int Id() const { return m_Id; }
  int m_Id = 0;
};

}  // namespace Vaskel
