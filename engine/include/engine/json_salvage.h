#pragma once
// Reads the members of a JSON object one by one, so that damage to the text costs only
// the members it touches. Where a member does not read, reading starts again at the
// next member that does: a comma, then a key, then members that read to the end of
// the object. A flipped byte in one entry of the store or in one field of the profile
// so loses that entry or field, not everything after it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vk::engine {

struct SalvagedMember {
  std::string key;
  nlohmann::json value;
};

// A stretch of the text that did not read as members.
struct DamagedStretch {
  std::size_t begin = 0;
  std::size_t end = 0;      // one past its last byte
  std::string firstKey;     // the first key-like string in it, when there is one
  std::string why;          // what was wrong at `begin`
};

struct SalvagedObject {
  bool isObject = false;  // false: neither opens an object nor holds a member that reads
  std::vector<SalvagedMember> members;   // in text order; a repeated key appears again
  std::vector<DamagedStretch> damaged;   // empty when the text is one whole object
};

SalvagedObject SalvageJsonObject(std::string_view text);

// "entry \"GameModeLevel1\" (bytes 120 to 151: expected ':' after the key)", or
// "bytes 80 to 95 (...)" when the stretch holds no key. `noun` names what a member is.
std::string DescribeStretch(const DamagedStretch& stretch, std::string_view noun);

}  // namespace vk::engine
