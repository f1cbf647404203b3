#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vk::engine {

// What Load found. `ok` is false only when an existing file could not be read at all
// (permissions, a directory in its place); a damaged file still loads (ok), with
// whatever entries could be recovered, and is moved aside to `damagedCopyPath`.
struct StoreOpenReport {
  bool ok = true;
  bool damaged = false;
  std::string damagedCopyPath;
  std::string message;
};

// The key/value file of the device.
//
// On disk it is one JSON object; every entry names its type so that an int stays an
// int and a float that happens to be whole stays a float:
//   {"GameWinTimes": {"int": 3}, "Setting.MusicVolume": {"float": 0.5},
//    "Setting.MusicMuted": {"bool": false}, "UsetData": {"string": "{...}"}}
// Non-finite floats are written as the strings "nan", "inf" and "-inf" because JSON
// has no numbers for them. Numbers never depend on the C locale.
class PreferenceStore {
 public:
  explicit PreferenceStore(std::string filePath);

  // A larger file is set aside as damaged; what its first kMaxFileBytes hold is read.
  static constexpr std::uintmax_t kMaxFileBytes = 16 * 1024 * 1024;

  // A missing file is an empty store. Replaces whatever the store held. Temporary files
  // of interrupted saves beside the file are removed first.
  StoreOpenReport Load();

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // A missing key, or a key holding another type, reads as the default.
  bool GetBool(std::string_view key, bool def) const;
  int GetInt(std::string_view key, int def) const;
  float GetFloat(std::string_view key, float def) const;
  std::string GetString(std::string_view key, std::string_view def) const;

  void SetBool(std::string_view key, bool v);
  void SetInt(std::string_view key, int v);
  void SetFloat(std::string_view key, float v);
  void SetString(std::string_view key, std::string_view v);

  // Sorted by key.
  std::vector<std::string> Keys() const;

  // Writes the whole store atomically: a temporary file in the same directory is
  // flushed to the disk and renamed over the old one, so a crash mid-write leaves the
  // previous file whole. Nothing to write (not Dirty) is success. On failure the old
  // file is untouched, the reason is logged once, and the store stays Dirty.
  bool Save();
  bool Dirty() const { return dirty_; }
  const std::string& FilePath() const { return filePath_; }

  // The store as file text (what Save writes).
  std::string ToText() const;

  using Value = std::variant<bool, int, float, std::string>;

 private:
  void Put(std::string_view key, Value v);
  void RemoveStaleTemporaries() const;
  std::string filePath_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
};

// Recovers every well-formed entry of a store file's text, entry by entry: damage
// costs the entries it touches, and reading goes on at the next entry that reads.
// `problems` counts what could not be read (bad entries, damaged stretches, truncation,
// a top level that is not an object); `lost` describes each, `firstProblem` the first.
// Exposed for tests and tools.
struct StoreParseResult {
  std::map<std::string, PreferenceStore::Value, std::less<>> values;
  int problems = 0;
  std::string firstProblem;
  std::vector<std::string> lost;
};
StoreParseResult ParseStoreText(std::string_view text);

// Shortest text that reads back as exactly the same float, with '.' whatever the
// locale ("0.1", "3", "1e+30").
std::string FormatFloat(float v);

// $XDG_DATA_HOME/<game> when that variable holds an absolute path, else
// ~/.local/share/<game>; "./<game>" when there is no home either.
std::string DefaultDataDirectory(std::string_view gameName);

// Creates the directory and its parents; true when it exists afterwards.
bool EnsureDirectory(const std::string& path, std::string& error);

}  // namespace vk::engine
