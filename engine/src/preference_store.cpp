#include "engine/preference_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/json_fields.h"
#include "engine/json_salvage.h"
#include "engine/log.h"

namespace vk::engine {

namespace {

// Call it right after the failing call, before another one can change errno.
std::string ErrnoText() { return std::strerror(errno); }

std::optional<PreferenceStore::Value> Convert(const std::string& typeName, const nlohmann::json& v) {
  if (typeName == "bool" && v.is_boolean()) return v.get<bool>();
  if (typeName == "int") {
    if (v.is_number_unsigned()) {
      auto u = v.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
    } else if (v.is_number_integer()) {
      auto s = v.get<std::int64_t>();
      if (s >= std::numeric_limits<int>::min() && s <= std::numeric_limits<int>::max()) return static_cast<int>(s);
    }
    return std::nullopt;
  }
  if (typeName == "float") {
    if (v.is_number()) {
      double d = v.get<double>();
      if (std::isfinite(d) && json_detail::FitsFloat(d)) return static_cast<float>(d);
      return std::nullopt;
    }
    if (v.is_string()) {
      const auto& s = v.get_ref<const std::string&>();
      if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
      if (s == "inf") return std::numeric_limits<float>::infinity();
      if (s == "-inf") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
  }
  if (typeName == "string" && v.is_string()) return v.get<std::string>();
  return std::nullopt;
}

// The typed value of one entry ({"int": 3}), or nullopt with `why`.
std::optional<PreferenceStore::Value> ReadEntry(const nlohmann::json& entry, std::string& why) {
  if (entry.is_array()) {
    why = "is an array, not a typed value";
    return std::nullopt;
  }
  if (!entry.is_object()) {
    why = "is a bare " + std::string(entry.type_name()) + ", not a typed value";
    return std::nullopt;
  }
  if (entry.size() != 1) {
    why = "needs exactly one typed value";
    return std::nullopt;
  }
  const auto it = entry.begin();
  const std::string& typeName = it.key();
  const nlohmann::json& v = it.value();
  if (v.is_structured()) {
    why = "value is nested too deep";
    return std::nullopt;
  }
  auto value = Convert(typeName, v);
  if (!value) why = "\"" + typeName + "\" does not hold " + std::string(v.type_name());
  return value;
}

// Links rather than renames so that an existing damaged copy can never be replaced:
// link() refuses a name that is taken.
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
  for (int n = 1; n < 100000; ++n) {
    std::string candidate = path + ".damaged-" + std::to_string(n);
    // The new name is made before the old one is removed, so the data has a name throughout. The
    // first try for prefs.json is prefs.json.damaged-1.
    if (::link(path.c_str(), candidate.c_str()) == 0) {
      ::unlink(path.c_str());
      return candidate;
    }
    if (errno == EEXIST) continue;
    if (errno == EPERM || errno == ENOTSUP || errno == EXDEV) {
      // File systems without hard links: a rename checked just before is the best left.
      struct stat st {};
      if (::stat(candidate.c_str(), &st) == 0) continue;
      if (std::rename(path.c_str(), candidate.c_str()) == 0) return candidate;
    }
    error = "cannot move " + path + " aside to " + candidate + ": " + ErrnoText();
    return std::nullopt;
  }
  error = "cannot move " + path + " aside: every damaged-copy name is taken";
  return std::nullopt;
}

// write may accept only part of the data, so the loop advances by what was taken. An interrupted
// call is simply repeated.
bool WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string FormatFloat(float v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

StoreParseResult ParseStoreText(std::string_view text) {
  StoreParseResult result;
  auto problem = [&](std::string what) {
    if (result.problems++ == 0) result.firstProblem = what;
    result.lost.push_back(std::move(what));
  };
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    problem("the file is empty");
    return result;
  }
  SalvagedObject object = SalvageJsonObject(text);
  if (!object.isObject) {
    problem("the file is not a JSON object");
    return result;
  }
  for (auto& member : object.members) {
    std::string why;
    if (auto value = ReadEntry(member.value, why)) {
      result.values[member.key] = std::move(*value);
      continue;
    }
    problem("entry \"" + member.key + "\": " + why);
    // A bracket opened by damage inside one entry closes only with the entry after
    // it, which so sits whole inside the first one's value: it is kept. Type names are
    // never keys of the store, so nothing else inside a value reads as an entry.
    if (!member.value.is_object()) continue;
    for (const auto& [key, inner] : member.value.items()) {
      std::string innerWhy;
      if (key == "bool" || key == "int" || key == "float" || key == "string") continue;
      if (auto value = ReadEntry(inner, innerWhy)) result.values[key] = std::move(*value);
    }
  }
  for (const auto& stretch : object.damaged) problem(DescribeStretch(stretch, "entry"));
  return result;
}

PreferenceStore::PreferenceStore(std::string filePath) : filePath_(std::move(filePath)) {}

StoreOpenReport PreferenceStore::Load() {
  StoreOpenReport report;
  values_.clear();
  dirty_ = false;
  RemoveStaleTemporaries();
  std::error_code ec;
  auto status = std::filesystem::status(filePath_, ec);
  if (!std::filesystem::exists(status)) return report;
  if (!std::filesystem::is_regular_file(status)) {
    report.ok = false;
    report.message = "preference store " + filePath_ + " is not a regular file";
    Log::Error(report.message);
    return report;
  }
  std::ifstream in(filePath_, std::ios::binary);
  if (!in.is_open()) {
    report.ok = false;
    report.message = "preference store " + filePath_ + " cannot be opened: " + ErrnoText();
    Log::Error(report.message);
    return report;
  }
  // No store the game writes comes near the bound; a file past it is damage (or not a
  // store at all): only what the bound holds is read, and the file is set aside whole.
  const auto size = std::filesystem::file_size(filePath_, ec);
  const bool oversized = !ec && size > kMaxFileBytes;
  std::string text;
  {
    std::ostringstream buffer;
    if (oversized) {
      text.resize(kMaxFileBytes);
      in.read(text.data(), static_cast<std::streamsize>(text.size()));
      text.resize(static_cast<std::size_t>(in.gcount()));
    } else {
      buffer << in.rdbuf();
      text = buffer.str();
    }
    if (in.bad()) {
      report.ok = false;
      report.message = "preference store " + filePath_ + " cannot be read: " + ErrnoText();
      Log::Error(report.message);
      return report;
    }
  }
  StoreParseResult parsed = ParseStoreText(text);
  if (oversized) {
    std::string why = "the file holds " + std::to_string(size) + " bytes, more than a store ever does (" +
                      std::to_string(kMaxFileBytes) + "); only those were read";
    parsed.lost.insert(parsed.lost.begin(), why);
    parsed.firstProblem = why;
    ++parsed.problems;
  }
  in.close();
  values_ = std::move(parsed.values);
  if (parsed.problems == 0) return report;

  report.damaged = true;
  std::string moveError;
  auto copy = MoveAside(filePath_, moveError);
  // Every loss is named once, here, so that a parent or a developer can tell what a
  // damaged file cost.
  constexpr std::size_t kNamedLosses = 20;  // a file of garbage must not make a line of megabytes
  report.message = "preference store " + filePath_ + " is damaged: ";
  for (std::size_t i = 0; i < parsed.lost.size() && i < kNamedLosses; ++i)
    report.message += (i ? "; " : "") + parsed.lost[i];
  if (parsed.lost.size() > kNamedLosses)
    report.message += "; and " + std::to_string(parsed.lost.size() - kNamedLosses) + " more";
  report.message += "; " + std::to_string(values_.size()) + " entries recovered";
  if (copy) {
    report.damagedCopyPath = *copy;
    report.message += "; the damaged file was kept as " + *copy;
    Log::Warning(report.message);
  } else {
    report.message += "; " + moveError;
    Log::Error(report.message);
  }
  // The file on disk no longer holds what was recovered (it moved away), so the
  // recovered entries need writing.
  dirty_ = !values_.empty();
  return report;
}

void PreferenceStore::RemoveStaleTemporaries() const {
  // Save writes "<file>.tmp-XXXXXX" and renames it over the file; one still there was
  // left by a save that was cut off, and holds nothing the file does not.
  const std::filesystem::path file(filePath_);
  const std::string prefix = file.filename().string() + ".tmp-";
  std::error_code ec;
  const auto dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0 || !it->is_regular_file()) continue;
    std::error_code removeError;
    if (std::filesystem::remove(it->path(), removeError))
      Log::Info("removed " + it->path().string() + ", left by an interrupted save");
  }
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // Deleting an absent key must not mark the store dirty and cause a write.
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

namespace {
// Returns null both for a missing key and for a value of another type, so the getters fall back to
// their default in either case. Nothing is converted: GetFloat on a stored int returns the
// default.
template <class T, class Map>
const T* Lookup(const Map& values, std::string_view key) {
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

bool PreferenceStore::GetBool(std::string_view key, bool def) const {
  auto* v = Lookup<bool>(values_, key);
  return v ? *v : def;
}
int PreferenceStore::GetInt(std::string_view key, int def) const {
  auto* v = Lookup<int>(values_, key);
  return v ? *v : def;
}
float PreferenceStore::GetFloat(std::string_view key, float def) const {
  auto* v = Lookup<float>(values_, key);
  return v ? *v : def;
}
std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
  auto* v = Lookup<std::string>(values_, key);
  return v ? *v : std::string(def);
}

void PreferenceStore::Put(std::string_view key, Value v) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(v));
    dirty_ = true;
    return;
  }
  // Setting the same value again must not cost a write. (NaN never compares equal,
  // so it always counts as a change; harmless.)
  if (it->second == v) return;
  it->second = std::move(v);
  dirty_ = true;
}

void PreferenceStore::SetBool(std::string_view key, bool v) { Put(key, v); }
void PreferenceStore::SetInt(std::string_view key, int v) { Put(key, v); }
void PreferenceStore::SetFloat(std::string_view key, float v) { Put(key, v); }
void PreferenceStore::SetString(std::string_view key, std::string_view v) { Put(key, std::string(v)); }

// Returns copies, so a caller can delete entries while walking the list.
std::vector<std::string> PreferenceStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [k, v] : values_) keys.push_back(k);
  return keys;
}

// Writes each value under the name of its type, as in {"volume": {"float": 0.5}}, so that Load
// restores the same type. The ordered JSON type keeps the entries in the order of the map.
std::string PreferenceStore::ToText() const {
  nlohmann::ordered_json root = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values_) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>) {
            entry["bool"] = v;
          } else if constexpr (std::is_same_v<T, int>) {
            entry["int"] = v;
          } else if constexpr (std::is_same_v<T, float>) {
            if (std::isnan(v))
              entry["float"] = "nan";
            else if (std::isinf(v))
              entry["float"] = v > 0 ? "inf" : "-inf";
            else
              entry["float"] = json_detail::WidenFloat(v);
          } else {
            entry["string"] = v;
          }
        },
        value);
    root[key] = std::move(entry);
  }
  // Bytes that are not UTF-8 cannot be written as JSON; they become U+FFFD rather
  // than making the whole store unwritable.
  return root.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// Writes the whole store to a temporary file, flushes it and renames it over the old one, so a
// reader sees either the old content or the new, never half of it. Every failure before the rename
// takes effect leaves the old file and the dirty mark in place, so a later Save tries again.
bool PreferenceStore::Save() {
  if (!dirty_) return true;
  auto fail = [&](const std::string& why) {
    Log::Error("preference store " + filePath_ + " not saved: " + why);
    return false;
  };
  std::string text = ToText();
  // It lies in the same directory because rename cannot cross file systems. mkstemp replaces the
  // X's in this string with the name it chose.
  std::string tmpPath = filePath_ + ".tmp-XXXXXX";
  int fd = ::mkstemp(tmpPath.data());
  if (fd < 0) return fail("cannot create a temporary file beside it: " + ErrnoText());
  ::fchmod(fd, 0644);
  if (!WriteAll(fd, text)) {
    // The text is taken before close and unlink, which may overwrite errno.
    std::string why = "write failed: " + ErrnoText();
    ::close(fd);
    ::unlink(tmpPath.c_str());
    return fail(why);
  }
  // Without this flush, a crash after the rename could leave the final name pointing at incomplete
  // data.
  if (::fsync(fd) != 0) {
    std::string why = "flush to disk failed: " + ErrnoText();
    ::close(fd);
    ::unlink(tmpPath.c_str());
    return fail(why);
  }
  if (::close(fd) != 0) {
    std::string why = "closing the temporary file failed: " + ErrnoText();
    ::unlink(tmpPath.c_str());
    return fail(why);
  }
  if (std::rename(tmpPath.c_str(), filePath_.c_str()) != 0) {
    std::string why = "replacing the file failed: " + ErrnoText();
    ::unlink(tmpPath.c_str());
    return fail(why);
  }
  // The rename itself is durable only once the directory entry is flushed.
  std::string dir = std::filesystem::path(filePath_).parent_path().string();
  // A bare file name has no parent path and lives in the current directory.
  if (dir.empty()) dir = ".";
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  // A directory that cannot be opened does not fail the save, since the new file is already in
  // place.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  dirty_ = false;
  return true;
}

// Prefers XDG_DATA_HOME, but only as an absolute path, then falls back to HOME and finally the
// current directory. With only HOME=/home/me set, "Demo" gives /home/me/.local/share/Demo. Nothing
// is created here; that is left to EnsureDirectory.
std::string DefaultDataDirectory(std::string_view gameName) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = ".";
  }
  return (base / std::string(gameName)).string();
}

bool EnsureDirectory(const std::string& path, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // Success is judged by the result and not by ec, so a directory that already exists counts.
  if (std::filesystem::is_directory(path)) return true;
  error = "cannot create directory " + path + ": " + (ec ? ec.message() : "a file is in its place");
  return false;
}

}  // namespace vk::engine
