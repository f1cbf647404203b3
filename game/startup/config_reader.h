/*
 * Copies members of a JSON object into typed fields, choosing the conversion by the field's type
 * at compile time. Each call of Read stands alone, and faults pile up in one text, so a caller
 * reads all its fields first and then asks Ok once.
 */
#pragma once
#include <map>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/math.h"

namespace Vaskel {

// Reads named members of a configuration object into fields. Every member of the
// wrong type is named in the error list and leaves its field as it was.
class ConfigReader {
 public:
  // The object is kept by reference and must outlive the reader.
  ConfigReader(const nlohmann::json& object, std::string where) : object_(object), where_(std::move(where)) {}

  template <class T>
  void Read(const char* name, T& field) {
    auto it = object_.find(name);
    // A member that is absent or null is no fault: the field keeps its default.
    if (it == object_.end() || it->is_null()) return;
    if (!Convert(*it, field)) Fault(name, *it);
  }
  bool Ok() const { return errors_.empty(); }
  const std::string& Errors() const { return errors_; }

 private:
  void Fault(const char* name, const nlohmann::json& value) {
    if (!errors_.empty()) errors_ += "; ";
    errors_ += where_ + ": member \"" + name + "\" has the wrong type (" + value.type_name() + ")";
  }
  static bool Convert(const nlohmann::json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
  }
  static bool Convert(const nlohmann::json& v, int& out) {
    // A number written as 3.0 is refused here, because the parser holds it as floating point.
    if (!v.is_number_integer()) return false;
    auto n = v.get<int64_t>();
    // Reading through 64 bits lets 3000000000 be refused instead of wrapping to a negative int.
    if (n < INT32_MIN || n > INT32_MAX) return false;
    out = static_cast<int>(n);
    return true;
  }
  static bool Convert(const nlohmann::json& v, float& out) {
    // Whole numbers are accepted too, so 3 reads as 3.0f.
    if (!v.is_number()) return false;
    out = v.get<float>();
    return true;
  }
  static bool Convert(const nlohmann::json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
  }
  static bool Convert(const nlohmann::json& v, vk::engine::Vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    // All three elements are checked before the assignment, so a bad one can't leave the vector
    // half changed.
    for (const auto& e : v)
      if (!e.is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
  }
  static bool Convert(const nlohmann::json& v, std::map<std::string, std::string>& out) {
    if (!v.is_object()) return false;
    // Filled aside and moved over at the end, so one value that is not a string leaves the field's
    // old map whole.
    std::map<std::string, std::string> m;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!it.value().is_string()) return false;
      m[it.key()] = it.value().get<std::string>();
    }
    out = std::move(m);
    return true;
  }
  template <class E>
    requires std::is_enum_v<E>
  static bool Convert(const nlohmann::json& v, E& out) {
    int n = 0;
    // Goes through the int overload, so its integer and range checks hold for enums too.
    if (!Convert(v, n)) return false;
    out = static_cast<E>(n);
    return true;
  }

  const nlohmann::json& object_;
  std::string where_;
  std::string errors_;
};

}  // namespace Vaskel
