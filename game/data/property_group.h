#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/data_columns.h"

namespace Vaskel {

// Columns named stem + number ("TitleUrl1") gathered as (number, value) pairs in
// column order, so a screen can ask for "the locked title" by number.
template <class T>
class PropertyGroup {
 public:
  struct Lookup {
    const T* value = nullptr;
    std::string error;
    explicit operator bool() const { return value != nullptr; }
  };

  PropertyGroup(std::string_view byNumber, std::string_view byPosition) : byNumber_(byNumber), byPosition_(byPosition) {}

  void Clear() { pairs_.clear(); }
  void Add(int number, T value) { pairs_.emplace_back(number, std::move(value)); }
  int Count() const { return static_cast<int>(pairs_.size()); }

  Lookup Get(int number) const {
    for (const auto& [n, v] : pairs_)
      if (n == number) return {&v, {}};
    return {nullptr, std::string(byNumber_) + " with invalid id '" + std::to_string(number) + "'."};
  }
  Lookup GetAt(int index) const {
    if (index < 0 || index >= Count())
      return {nullptr, std::string(byPosition_) + " with invalid index '" + std::to_string(index) + "'."};
    return {&pairs_[static_cast<size_t>(index)].second, {}};
  }

 private:
  std::string_view byNumber_, byPosition_;
  std::vector<std::pair<int, T>> pairs_;
};

// Fills a group from the row's own column list: a column belongs to the group when
// its name is the stem followed by digits only; the bare stem is a column of its own.
template <class T, class Row>
void BuildGroup(PropertyGroup<T>& group, const Row& row, std::string_view stem) {
  group.Clear();
  std::apply(
      [&](const auto&... column) {
        (
            [&] {
              using C = std::remove_cvref_t<decltype(column)>;
              if constexpr (std::is_same_v<typename C::Type, T>) {
                std::string_view name = column.name;
                if (name.size() <= stem.size() || !name.starts_with(stem)) return;
                auto number = DataTableExtension::ParseInt(name.substr(stem.size()));
                for (char c : name.substr(stem.size()))
                  if (c < '0' || c > '9') return;
                if (number) group.Add(*number, row.*(column.member));
              }
            }(),
            ...);
      },
      Row::Columns);
}

}  // namespace Vaskel
