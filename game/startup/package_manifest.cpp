#include "startup/package_manifest.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/log.h"

namespace Vaskel {

namespace {

bool IsHex(std::string_view s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::optional<std::string> ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::optional<PackageManifest> ReadManifest(const std::filesystem::path& file, std::string& error) {
  auto text = ReadText(file);
  if (!text) {
    error = "cannot be read";
    return std::nullopt;
  }
  return ParsePackageManifest(*text, error);
}

}  // namespace

std::optional<PackageManifest> ParsePackageManifest(std::string_view text, std::string& error) {
  PackageManifest manifest;
  int lineNo = 0;
  while (!text.empty()) {
    ++lineNo;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty()) continue;
    if (line.size() < 67 || !IsHex(line.substr(0, 64)) || line.substr(64, 2) != "  ") {
      error = "line " + std::to_string(lineNo) + " is not \"<64 hex digits>  <path>\"";
      return std::nullopt;
    }
    manifest[std::string(line.substr(66))] = std::string(line.substr(0, 64));
  }
  return manifest;
}

std::string FormatPackageManifest(const PackageManifest& manifest) {
  std::string text;
  for (const auto& [path, hash] : manifest) text += hash + "  " + path + "\n";
  return text;
}

std::optional<PackageDamage> CheckPackageFiles(const std::filesystem::path& packageRoot,
                                               const std::filesystem::path& readWriteRoot) {
  const auto manifestFile = packageRoot / PackageManifestName;
  std::error_code ec;
  if (!std::filesystem::exists(manifestFile, ec)) {
    vk::engine::Log::Warning("the package " + packageRoot.string() + " has no " + PackageManifestName +
                             "; its files are not checked");
    return std::nullopt;
  }
  std::string error;
  auto manifest = ReadManifest(manifestFile, error);
  if (!manifest) return PackageDamage{PackageManifestName, error};
  // What a resource update downloaded is checked in its own folder, by its own entry.
  PackageManifest downloaded;
  if (!readWriteRoot.empty() && std::filesystem::exists(readWriteRoot / PackageManifestName, ec)) {
    auto updates = ReadManifest(readWriteRoot / PackageManifestName, error);
    if (!updates) return PackageDamage{(readWriteRoot / PackageManifestName).string(), error};
    downloaded = std::move(*updates);
  }
  for (const auto& [path, hash] : downloaded) {
    auto actual = Sha256OfFile(readWriteRoot / path, error);
    if (!actual) return PackageDamage{path, "(downloaded) " + error};
    if (*actual != hash) return PackageDamage{path, "(downloaded) its bytes differ from the update's manifest"};
  }
  for (const auto& [path, hash] : *manifest) {
    if (downloaded.count(path)) continue;
    auto actual = Sha256OfFile(packageRoot / path, error);
    if (!actual) return PackageDamage{path, error};
    if (*actual != hash) return PackageDamage{path, "its bytes differ from the package manifest"};
  }
  return std::nullopt;
}

bool RecordDownloadedResource(const std::filesystem::path& readWriteRoot, const std::string& name,
                              const std::filesystem::path& file, std::string& error) {
  auto hash = Sha256OfFile(file, error);
  if (!hash) {
    error = name + " " + error;
    return false;
  }
  const auto manifestFile = readWriteRoot / PackageManifestName;
  PackageManifest manifest;
  std::error_code ec;
  if (std::filesystem::exists(manifestFile, ec)) {
    auto old = ReadManifest(manifestFile, error);
    if (!old) {
      error = manifestFile.string() + " " + error;
      return false;
    }
    manifest = std::move(*old);
  }
  manifest[name] = *hash;
  // Written aside and renamed over, so a cut-off write never leaves half a manifest.
  const auto tmp = manifestFile.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << FormatPackageManifest(manifest);
    if (!out.flush()) {
      error = "cannot write " + tmp;
      return false;
    }
  }
  std::filesystem::rename(tmp, manifestFile, ec);
  if (ec) {
    error = "cannot replace " + manifestFile.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace Vaskel
