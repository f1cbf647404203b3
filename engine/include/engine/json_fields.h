#pragma once
// One declaration of a record's stored fields drives both writing and reading:
//
//   struct Hero {
//     int id = 0; std::string name; std::vector<int> skins; Inner inner;
//     static constexpr auto Fields = std::tuple{
//         vk::engine::Field("id", &Hero::id), vk::engine::Field("name", &Hero::name),
//         vk::engine::Field("skins", &Hero::skins), vk::engine::Field("inner", &Hero::inner)};
//   };
//
// Writing gives one member per field in declaration order. Reading fills the members
// present, ignores members the record does not have and leaves absent fields as they
// were; a value of the wrong type or out of range is an error naming the member path
// ("inner.count: expected integer, got string") and leaves the record untouched.
//
// Field types: bool, every integer width, float, double, std::string, enums (as their
// integer value), std::vector<T>, std::map<std::string, T>, std::optional<T> (null when
// empty) and nested records with their own Fields. Numbers never depend on the locale.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json_salvage.h"

namespace vk::engine {

template <class C, class M>
struct FieldDef {
  std::string_view name;
  M C::*member;
};

template <class C, class M>
constexpr FieldDef<C, M> Field(std::string_view name, M C::*member) {
  return {name, member};
}

template <class T>
concept JsonRecord = requires { T::Fields; };

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class Cmp, class A>
struct IsStringMap<std::map<std::string, T, Cmp, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
inline constexpr bool kUnsupported = false;

// Floats go out through their shortest decimal form so that 0.1f is written "0.1",
// not the 0.10000000149011612 its widening to double would print.
inline double WidenFloat(float v) {
  if (!std::isfinite(v)) return v;
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  double d = v;
  std::from_chars(buf, res.ptr, d);
  return d;
}

// The shortest text of FLT_MAX reads back as a double a little above FLT_MAX; every
// double below the midpoint between FLT_MAX and 2^128 still rounds to a finite float.
inline bool FitsFloat(double d) {
  return !std::isfinite(d) || std::fabs(d) < std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
}

inline std::string Join(const std::string& path, std::string_view name) {
  if (path.empty()) return std::string(name);
  std::string out = path;
  out += '.';
  out += name;
  return out;
}

template <class J>
std::string TypeOf(const J& j) {
  if (j.is_number_float()) return "number " + j.dump();
  if (j.is_number()) return "integer " + j.dump();
  return j.type_name();
}

template <class J>
bool Mismatch(const std::string& path, std::string_view expected, const J& j, std::string& error) {
  error = path.empty() ? std::string() : path + ": ";
  error += "expected ";
  error += expected;
  error += ", got ";
  error += TypeOf(j);
  return false;
}

template <class J, class T>
void Write(J& out, const T& v);

template <class J, class R>
J WriteRecord(const R& r) {
  J obj = J::object();
  std::apply([&](const auto&... f) { ((Write(obj[std::string(f.name)], r.*(f.member))), ...); },
             R::Fields);
  return obj;
}

template <class J, class T>
void Write(J& out, const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    out = v;
  } else if constexpr (std::is_enum_v<T>) {
    out = static_cast<std::underlying_type_t<T>>(v);
  } else if constexpr (std::is_integral_v<T>) {
    out = v;
  } else if constexpr (std::is_same_v<T, float>) {
    out = WidenFloat(v);
  } else if constexpr (std::is_same_v<T, double>) {
    out = v;
  } else if constexpr (std::is_same_v<T, std::string>) {
    out = v;
  } else if constexpr (IsOptional<T>::value) {
    if (v)
      Write(out, *v);
    else
      out = nullptr;
  } else if constexpr (IsVector<T>::value) {
    out = J::array();
    for (const auto& item : v) {
      J element;
      Write(element, static_cast<const typename T::value_type&>(item));
      out.push_back(std::move(element));
    }
  } else if constexpr (IsStringMap<T>::value) {
    out = J::object();
    for (const auto& [key, item] : v) Write(out[key], item);
  } else if constexpr (JsonRecord<T>) {
    out = WriteRecord<J>(v);
  } else {
    static_assert(kUnsupported<T>, "field type has no JSON form");
  }
}

template <class I, class J>
bool ReadInteger(const J& j, I& out, const std::string& path, std::string& error) {
  using L = std::numeric_limits<I>;
  if (j.is_number_unsigned()) {
    auto u = j.template get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(L::max())) return Mismatch(path, "integer in range", j, error);
    out = static_cast<I>(u);
    return true;
  }
  if (j.is_number_integer()) {
    auto s = j.template get<std::int64_t>();
    if constexpr (std::is_signed_v<I>) {
      if (s < static_cast<std::int64_t>(L::min()) || s > static_cast<std::int64_t>(L::max()))
        return Mismatch(path, "integer in range", j, error);
    } else {
      if (s < 0 || static_cast<std::uint64_t>(s) > static_cast<std::uint64_t>(L::max()))
        return Mismatch(path, "integer in range", j, error);
    }
    out = static_cast<I>(s);
    return true;
  }
  if (j.is_number_float()) {
    // Writers in other languages may print whole numbers as 3.0; accept those.
    double d = j.template get<double>();
    if (!std::isfinite(d) || std::trunc(d) != d) return Mismatch(path, "integer", j, error);
    // The bounds are powers of two and so exact as doubles; max()+1 is tested with >=.
    const double lo = static_cast<double>(L::min());
    const double hiExclusive = static_cast<double>(L::max() / 2 + 1) * 2.0;
    if (d < lo || d >= hiExclusive) return Mismatch(path, "integer in range", j, error);
    out = static_cast<I>(d);
    return true;
  }
  return Mismatch(path, "integer", j, error);
}

template <class J, class T>
bool Read(const J& j, T& out, const std::string& path, std::string& error);

template <class J, class R>
bool ReadRecord(const J& j, R& r, const std::string& path, std::string& error) {
  if (!j.is_object()) return Mismatch(path, "object", j, error);
  bool ok = true;
  std::apply(
      [&](const auto&... f) {
        // Stops at the first failing field; `ok &&` short-circuits the rest.
        ((ok = ok && [&] {
           auto it = j.find(std::string(f.name));
           if (it == j.end()) return true;
           return Read(*it, r.*(f.member), Join(path, f.name), error);
         }()),
         ...);
      },
      R::Fields);
  return ok;
}

template <class J, class T>
bool Read(const J& j, T& out, const std::string& path, std::string& error) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return Mismatch(path, "boolean", j, error);
    out = j.template get<bool>();
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!ReadInteger(j, raw, path, error)) return false;
    out = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return ReadInteger(j, out, path, error);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return Mismatch(path, "number", j, error);
    double d = j.template get<double>();
    if constexpr (std::is_same_v<T, float>) {
      if (!FitsFloat(d))
        return Mismatch(path, "number in float range", j, error);
    }
    out = static_cast<T>(d);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    // An absent string is written as null by some writers; it reads as empty.
    if (j.is_null()) {
      out.clear();
      return true;
    }
    if (!j.is_string()) return Mismatch(path, "string", j, error);
    out = j.template get<std::string>();
    return true;
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    typename T::value_type v{};
    if (out) v = *out;
    if (!Read(j, v, path, error)) return false;
    out = std::move(v);
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) return Mismatch(path, "array", j, error);
    T result;
    result.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      typename T::value_type item{};
      if (!Read(j[i], item, path + "[" + std::to_string(i) + "]", error)) return false;
      result.push_back(std::move(item));
    }
    out = std::move(result);
    return true;
  } else if constexpr (IsStringMap<T>::value) {
    if (!j.is_object()) return Mismatch(path, "object", j, error);
    T result;
    for (auto it = j.begin(); it != j.end(); ++it) {
      typename T::mapped_type item{};
      if (!Read(it.value(), item, Join(path, it.key()), error)) return false;
      result[it.key()] = std::move(item);
    }
    out = std::move(result);
    return true;
  } else if constexpr (JsonRecord<T>) {
    return ReadRecord(j, out, path, error);
  } else {
    static_assert(kUnsupported<T>, "field type has no JSON form");
    return false;
  }
}

template <class J, class T>
bool FromJsonAny(const J& j, T& out, std::string& error) {
  T staged = out;
  if (!ReadRecord(j, staged, std::string(), error)) return false;
  out = std::move(staged);
  return true;
}

template <class J, class R>
void ReadEachField(const J& j, R& r, std::vector<std::string>& failed) {
  std::apply(
      [&](const auto&... f) {
        (
            [&] {
              auto it = j.find(std::string(f.name));
              if (it == j.end()) return;
              auto value = r.*(f.member);
              std::string error;
              if (Read(*it, value, std::string(f.name), error))
                r.*(f.member) = std::move(value);
              else
                failed.push_back(std::move(error));
            }(),
            ...);
      },
      R::Fields);
}

}  // namespace json_detail

template <JsonRecord T>
nlohmann::ordered_json ToJson(const T& record) {
  return json_detail::WriteRecord<nlohmann::ordered_json>(record);
}

template <JsonRecord T>
std::string ToJsonText(const T& record) {
  // Bytes that are not UTF-8 cannot be written as JSON; they become U+FFFD rather than
  // making the record unwritable.
  return ToJson(record).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

template <JsonRecord T>
bool FromJson(const nlohmann::json& j, T& out, std::string& error) {
  return json_detail::FromJsonAny(j, out, error);
}

template <JsonRecord T>
bool FromJson(const nlohmann::ordered_json& j, T& out, std::string& error) {
  return json_detail::FromJsonAny(j, out, error);
}

// Parses the JSON text and then reads it as FromJson does.
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error);

// Reads field by field: a top-level field that does not read keeps the value it had
// and its error is added to `failed` ("mKeys: expected integer, got string"); every
// other field is read. A text that does not parse as a whole is read member by member
// (see json_salvage.h): each damaged stretch is added to `failed` and costs the fields
// in it alone. False, with `error`, only when the text holds no JSON object at all.
template <JsonRecord T>
bool FromJsonTextByField(std::string_view text, T& out, std::vector<std::string>& failed, std::string& error) {
  nlohmann::json j;
  if (!ParseJsonText(text, j, error)) {
    SalvagedObject salvaged = SalvageJsonObject(text);
    if (!salvaged.isObject) return false;
    j = nlohmann::json::object();
    for (auto& member : salvaged.members) j[member.key] = std::move(member.value);
    for (const auto& stretch : salvaged.damaged) failed.push_back(DescribeStretch(stretch, "field"));
    if (salvaged.damaged.empty()) failed.push_back(error);
    error.clear();
  } else if (!j.is_object()) {
    return json_detail::Mismatch(std::string(), "object", j, error);
  }
  json_detail::ReadEachField(j, out, failed);
  return true;
}

template <JsonRecord T>
bool FromJsonText(std::string_view text, T& out, std::string& error) {
  nlohmann::json j;
  if (!ParseJsonText(text, j, error)) return false;
  return FromJson(j, out, error);
}

}  // namespace vk::engine
