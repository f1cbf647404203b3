#pragma once
#include <filesystem>

namespace vk::test {

// Writes a copied package's manifest again with the build's own script, for a test
// that changes a package file on purpose and wants the preload to take it.
bool RewritePackageManifest(const std::filesystem::path& package);

}  // namespace vk::test
