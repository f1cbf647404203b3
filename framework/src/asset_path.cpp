/*
 * Turns an asset name into a path below the package root, or returns nullopt with the reason in
 * error, and gives load statuses printable names. The check is purely textual: the disk is not
 * consulted, so a returned path may not exist.
 */
#include <string>

#include "framework/resource.h"

namespace vk::fw {

std::optional<std::filesystem::path> ResolveAssetPath(const std::filesystem::path& root, std::string_view assetName,
                                                      std::string& error) {
  const std::string quoted = "'" + std::string(assetName) + "'";
  if (root.empty()) {
    error = "asset " + quoted + ": the package root is not set";
    return std::nullopt;
  }
  if (assetName.empty()) {
    error = "asset name is empty";
    return std::nullopt;
  }
  if (assetName.find('\0') != std::string_view::npos || assetName.find('\\') != std::string_view::npos) {
    error = "asset " + quoted + ": only '/' may separate folders";
    return std::nullopt;
  }
  // The colon test catches drive names such as "C:/a"; it refuses any name whose second character
  // is a colon.
  if (assetName.front() == '/' || (assetName.size() > 1 && assetName[1] == ':')) {
    error = "asset " + quoted + ": absolute paths are not allowed, names are relative to the package root";
    return std::nullopt;
  }
  size_t start = 0;
  // The bound includes size() so that a trailing slash is caught: for "a/" the second round starts
  // at 2, finds an empty segment and fails. After the last segment start becomes size() + 1 and
  // the loop ends.
  while (start <= assetName.size()) {
    size_t end = assetName.find('/', start);
    if (end == std::string_view::npos) end = assetName.size();
    std::string_view segment = assetName.substr(start, end - start);
    if (segment == "..") {
      error = "asset " + quoted + ": '..' would leave the package root";
      return std::nullopt;
    }
    if (segment.empty()) {
      error = "asset " + quoted + ": empty folder name";
      return std::nullopt;
    }
    start = end + 1;
  }
  return root / std::filesystem::path(std::string(assetName));
}

const char* LoadResourceStatusName(LoadResourceStatus status) {
  switch (status) {
    case LoadResourceStatus::Success: return "Success";
    case LoadResourceStatus::NotExist: return "NotExist";
    case LoadResourceStatus::NotReady: return "NotReady";
    case LoadResourceStatus::DependencyAssetError: return "DependencyAssetError";
    case LoadResourceStatus::TypeError: return "TypeError";
    case LoadResourceStatus::AssetError: return "AssetError";
  }
  return "Unknown";
}

}  // namespace vk::fw
