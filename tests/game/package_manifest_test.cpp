// The package's files against the manifest's hashes, and the entries a resource update
// puts in its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "harness/game_harness.h"
#include "startup/package_manifest.h"

namespace Vaskel::test {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A package of two files and the manifest the build would write for it.
void MakePackage(const fs::path& root) {
  Write(root / "Assets/Tables/Level.bytes", std::string("\x03\x00\x01level rows", 13));
  Write(root / "Assets/Config.json", "{\"a\":1}");
  PackageManifest manifest;
  std::string error;
  for (const char* file : {"Assets/Tables/Level.bytes", "Assets/Config.json"})
    manifest[file] = *Sha256OfFile(root / file, error);
  Write(root / PackageManifestName, FormatPackageManifest(manifest));
}

TEST(PackageManifestTest, HashesAreTheStandardSha256) {
  TempDir dir;
  Write(dir.Path() / "abc", "abc");
  std::string error;
  EXPECT_EQ(Sha256OfFile(dir.Path() / "abc", error), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_FALSE(Sha256OfFile(dir.Path() / "none", error));
  EXPECT_EQ(error, "is missing or cannot be read");
}

TEST(PackageManifestTest, EveryChangeToAFileNamesThatFile) {
  struct Case {
    const char* name;
    void (*damage)(const fs::path& root);
    std::optional<std::string> file;  // the file named, nullopt when nothing is wrong
    std::string reason;
  };
  const Case cases[] = {
      {"untouched", [](const fs::path&) {}, std::nullopt, ""},
      {"a flipped bit",
       [](const fs::path& root) { Write(root / "Assets/Tables/Level.bytes", std::string("\x03\x00\x01level rowt", 13)); },
       "Assets/Tables/Level.bytes", "its bytes differ from the package manifest"},
      {"cut on a row",
       [](const fs::path& root) { fs::resize_file(root / "Assets/Tables/Level.bytes", 3); },
       "Assets/Tables/Level.bytes", "its bytes differ from the package manifest"},
      {"missing", [](const fs::path& root) { fs::remove(root / "Assets/Config.json"); }, "Assets/Config.json",
       "is missing or cannot be read"},
      {"a file the manifest does not know", [](const fs::path& root) { Write(root / "Assets/extra.txt", "x"); },
       std::nullopt, ""},
      {"no manifest", [](const fs::path& root) { fs::remove(root / PackageManifestName); }, std::nullopt, ""},
      {"a damaged manifest",
       [](const fs::path& root) { Write(root / PackageManifestName, "0123  Assets/Config.json\n"); },
       PackageManifestName, "line 1 is not \"<64 hex digits>  <path>\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    MakePackage(dir.Path());
    c.damage(dir.Path());
    auto damage = CheckPackageFiles(dir.Path(), {});
    ASSERT_EQ(damage.has_value(), c.file.has_value()) << (damage ? damage->file + ": " + damage->reason : "");
    if (!damage) continue;
    EXPECT_EQ(damage->file, *c.file);
    EXPECT_EQ(damage->reason, c.reason);
  }
}

TEST(PackageManifestTest, ADownloadedResourceIsCheckedByTheEntryItsUpdateRecorded) {
  TempDir package;
  TempDir data;
  MakePackage(package.Path());
  // The update brings a new level table; the package's old copy no longer matters.
  const fs::path download = data.Path() / "Assets/Tables/Level.bytes";
  Write(download, "new rows");
  std::string error;
  ASSERT_TRUE(RecordDownloadedResource(data.Path(), "Assets/Tables/Level.bytes", download, error)) << error;
  Write(package.Path() / "Assets/Tables/Level.bytes", "stale");
  EXPECT_FALSE(CheckPackageFiles(package.Path(), data.Path()));

  // A second download of the same resource replaces its entry rather than adding one.
  Write(download, "newer rows");
  ASSERT_TRUE(RecordDownloadedResource(data.Path(), "Assets/Tables/Level.bytes", download, error)) << error;
  std::ifstream in(data.Path() / PackageManifestName);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  auto manifest = ParsePackageManifest(text, error);
  ASSERT_TRUE(manifest) << error;
  EXPECT_EQ(manifest->size(), 1u);
  EXPECT_FALSE(CheckPackageFiles(package.Path(), data.Path()));

  Write(download, "tampered");
  auto damage = CheckPackageFiles(package.Path(), data.Path());
  ASSERT_TRUE(damage);
  EXPECT_EQ(damage->file, "Assets/Tables/Level.bytes");
  EXPECT_EQ(damage->reason, "(downloaded) its bytes differ from the update's manifest");
}

}  // namespace
}  // namespace Vaskel::test
