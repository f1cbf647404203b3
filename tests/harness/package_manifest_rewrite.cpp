#include "harness/package_manifest_rewrite.h"

#include <cstdlib>
#include <string>

namespace vk::test {

bool RewritePackageManifest(const std::filesystem::path& package) {
  const std::string cmd = std::string("'") + PINYINRUN_CMAKE_COMMAND + "' -DPACKAGE_DIR='" + package.string() +
                          "' -P '" + PINYINRUN_SOURCE_DIR + "/assets/write_package_manifest.cmake' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

}  // namespace vk::test
