#pragma once
// The package's manifest: the SHA-256 of every file of the package, written by the
// build beside the files ("<hash>  <path>" lines, as sha256sum writes them). A bit
// flipped in a table or a table cut on a row boundary still parses, so the preload
// compares every file with its hash before anything is read.
//
// A resource update keeps its own manifest in the read-write folder: each resource it
// downloads has its entry replaced there, and the check takes that entry (and the
// downloaded copy) over the package's.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Vaskel {

inline constexpr const char* PackageManifestName = "PackageManifest.sha256";

// Path relative to the package root -> lower-case hex SHA-256.
using PackageManifest = std::map<std::string, std::string>;

// Nullopt with `error` naming the line that is not "<64 hex digits>  <path>".
std::optional<PackageManifest> ParsePackageManifest(std::string_view text, std::string& error);
std::string FormatPackageManifest(const PackageManifest& manifest);

// The file's SHA-256 in lower-case hex; nullopt with `error` when it cannot be read.
std::optional<std::string> Sha256OfFile(const std::filesystem::path& file, std::string& error);

struct PackageDamage {
  std::string file;    // the path relative to the package root ("" for the manifest itself)
  std::string reason;  // "its bytes differ from the package manifest"
};

// Checks every file the manifests name. Nullopt when all match, or when the package has
// no manifest at all (a package put together by hand; a warning says so).
std::optional<PackageDamage> CheckPackageFiles(const std::filesystem::path& packageRoot,
                                               const std::filesystem::path& readWriteRoot);

// Puts the downloaded resource's hash into the read-write folder's manifest, replacing
// its entry. False, with `error`, when the file or the manifest cannot be read or written.
bool RecordDownloadedResource(const std::filesystem::path& readWriteRoot, const std::string& name,
                              const std::filesystem::path& file, std::string& error);

}  // namespace Vaskel
