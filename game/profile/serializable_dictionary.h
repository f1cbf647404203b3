#pragma once
#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "engine/json_fields.h"

namespace Vaskel {

namespace detail {
template <class K, class V>
void FillLists(const std::map<K, V>& map, std::vector<K>& keys, std::vector<V>& values) {
  keys.clear();
  values.clear();
  for (const auto& [k, v] : map) {
    keys.push_back(k);
    values.push_back(v);
  }
}
// A later equal key replaces an earlier one; lists of unequal length pair up as far as
// the shorter goes.
template <class K, class V>
void FillMap(std::map<K, V>& map, const std::vector<K>& keys, const std::vector<V>& values) {
  map.clear();
  const size_t n = std::min(keys.size(), values.size());
  for (size_t i = 0; i < n; ++i) map[keys[i]] = values[i];
}
}  // namespace detail

// A dictionary kept in two parallel lists, because the stored form has lists and no
// maps: OnBeforeSerialize refills the lists from the dictionary (in key order), and
// OnAfterDeserialize refills the dictionary from the lists.
template <class K, class V>
class GMSerializableDictionary {
 public:
  std::map<K, V> dictionary;
  std::vector<K> mKeys;
  std::vector<V> mValues;

  void OnBeforeSerialize() { detail::FillLists(dictionary, mKeys, mValues); }
  void OnAfterDeserialize() { detail::FillMap(dictionary, mKeys, mValues); }

  static constexpr auto Fields = std::tuple{vk::engine::Field("mKeys", &GMSerializableDictionary::mKeys),
                                            vk::engine::Field("mValues", &GMSerializableDictionary::mValues)};
};

// The same two-list form with the list names the authored configuration tables use.
template <class K, class V>
class SerializableDictionary {
 public:
  std::map<K, V> dictionary;
  std::vector<K> _keys;
  std::vector<V> _values;

  void OnBeforeSerialize() { detail::FillLists(dictionary, _keys, _values); }
  void OnAfterDeserialize() { detail::FillMap(dictionary, _keys, _values); }

  static constexpr auto Fields = std::tuple{vk::engine::Field("_keys", &SerializableDictionary::_keys),
                                            vk::engine::Field("_values", &SerializableDictionary::_values)};
};

}  // namespace Vaskel
