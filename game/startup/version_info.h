/*
 * Turns JSON text about the app's build and version into typed records. Each record pairs its JSON
 * keys with its members in a static Fields tuple, and ParseVersionRecord takes a text through
 * parsing, an object check and field filling, stopping at the first failure. Two records share the
 * name VersionInfo: plain use in Vaskel means the three-field one, Framework::VersionInfo the
 * longer one.
 */
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/json_fields.h"

namespace Vaskel {

// The version server's answer about the app.
struct VersionInfo {
  bool ForceGameUpdate = false;
  std::string LatestGameVersion;
  std::string GameUpdateUrl;
  // Has to stay below the members, because a static member's initialiser sees only what the class
  // has declared so far. A new member must also be listed here to be tied to a JSON key.
  static constexpr auto Fields = std::tuple{vk::engine::Field("ForceGameUpdate", &VersionInfo::ForceGameUpdate),
                                            vk::engine::Field("LatestGameVersion", &VersionInfo::LatestGameVersion),
                                            vk::engine::Field("GameUpdateUrl", &VersionInfo::GameUpdateUrl)};
};

// The records of the game's framework layer, built into the app.
namespace Framework {

struct BuildInfo {
  std::string GameVersion;
  int InternalGameVersion = 0;
  std::string ResourceVersionName;
  std::string CheckVersionUrl;
  std::string CheckVersionIosUrl;
  std::string CheckVersionAndroidUrl;
  std::string StandaloneAppUrl;
  std::string IosAppUrl;
  std::string AndroidAppUrl;
  static constexpr auto Fields = std::tuple{
      vk::engine::Field("GameVersion", &BuildInfo::GameVersion),
      vk::engine::Field("InternalGameVersion", &BuildInfo::InternalGameVersion),
      vk::engine::Field("ResourceVersionName", &BuildInfo::ResourceVersionName),
      vk::engine::Field("CheckVersionUrl", &BuildInfo::CheckVersionUrl),
      vk::engine::Field("CheckVersionIosUrl", &BuildInfo::CheckVersionIosUrl),
      vk::engine::Field("CheckVersionAndroidUrl", &BuildInfo::CheckVersionAndroidUrl),
      vk::engine::Field("StandaloneAppUrl", &BuildInfo::StandaloneAppUrl),
      vk::engine::Field("IosAppUrl", &BuildInfo::IosAppUrl),
      vk::engine::Field("AndroidAppUrl", &BuildInfo::AndroidAppUrl)};
};

// Inside this namespace the name hides the outer VersionInfo, so the pointers in Fields are to
// this record's members.
struct VersionInfo {
  bool ForceGameUpdate = false;
  std::string LatestGameVersion;
  int InternalGameVersion = 0;
  int InternalResourceVersion = 0;
  std::string GameUpdateUrl;
  int VersionListLength = 0;
  int VersionListHashCode = 0;
  int VersionListZipLength = 0;
  int VersionListZipHashCode = 0;
  static constexpr auto Fields = std::tuple{
      vk::engine::Field("ForceGameUpdate", &VersionInfo::ForceGameUpdate),
      vk::engine::Field("LatestGameVersion", &VersionInfo::LatestGameVersion),
      vk::engine::Field("InternalGameVersion", &VersionInfo::InternalGameVersion),
      vk::engine::Field("InternalResourceVersion", &VersionInfo::InternalResourceVersion),
      vk::engine::Field("GameUpdateUrl", &VersionInfo::GameUpdateUrl),
      vk::engine::Field("VersionListLength", &VersionInfo::VersionListLength),
      vk::engine::Field("VersionListHashCode", &VersionInfo::VersionListHashCode),
      vk::engine::Field("VersionListZipLength", &VersionInfo::VersionListZipLength),
      vk::engine::Field("VersionListZipHashCode", &VersionInfo::VersionListZipHashCode)};
};

}  // namespace Framework

using BuildInfo = Framework::BuildInfo;

// A JSON object text as the record; nullopt (with `error`) for anything else,
// including "null" and a member of the wrong type.
template <class T>
std::optional<T> ParseVersionRecord(std::string_view text, std::string* error = nullptr) {
  nlohmann::json j;
  std::string why;
  if (!vk::engine::ParseJsonText(text, j, why)) {
    // The reason is optional; on success the caller's string is left as it was.
    if (error) *error = why;
    return std::nullopt;
  }
  // Texts such as "null" or "[1]" are well-formed JSON, so parsing alone does not prove there are
  // fields to read.
  if (!j.is_object()) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  T record;
  // On failure the local record is dropped with whatever was already filled in, so no partial
  // result gets out.
  if (!vk::engine::FromJson(j, record, why)) {
    if (error) *error = why;
    return std::nullopt;
  }
  return record;
}

}  // namespace Vaskel
