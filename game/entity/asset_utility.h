#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vaskel {

// How a data table is read; anything but Text reads the compiled binary form.
enum class LoadType { Text = 0, Bytes = 1, OnlyTextInEditor = 2 };

// Short asset names to full asset paths. Names are inserted as they are, with no
// change of case or trimming, because they are the package's own file names.
namespace AssetUtility {

// The file forms of the engine's saved assets, fixed here once so that the build,
// the resource manager and the game agree on them.
inline constexpr std::string_view TemplateExtension = ".json";   // object templates (entities, forms)
inline constexpr std::string_view UIFormFolder = "UIForms";      // folder of saved form templates
inline constexpr std::string_view MaterialExtension = ".mat.json";
inline constexpr std::string_view AtlasExtension = ".atlas.json";
inline constexpr std::string_view FontSettingsExtension = ".font.json";  // font assets naming a system font

std::string GetDataTableAsset(std::string_view name, LoadType loadType);
std::string GetFontAsset2(std::string_view name);
std::string GetMusicAsset(std::string_view name);
std::string GetSoundAsset(std::string_view name);
std::string GetUISoundAsset(std::string_view name);
std::string GetEntityAsset(std::string_view name);
std::string GetUIFormAsset(std::string_view name);
std::string GetUISpriteAsset(std::string_view name);
std::string GetUIAsset(std::string_view name);
std::string GetAtlasAsset(std::string_view name);
std::string GetMaterialAsset(std::string_view name, bool other);
std::string GetFashionMaterialAsset(std::string_view name);
std::string GetUIMaterialAsset(std::string_view name);
std::string GetTextureAsset(std::string_view name);
std::string GetModelAsset(std::string_view name);
// The PNG file a sprite name stands for in a package folder: tried as an interface
// sprite, then as an interface picture, then as a path of its own; nullopt when none is.
std::optional<std::string> FindSpriteFile(const std::string& packageDir, const std::string& spriteName);

}  // namespace AssetUtility
}  // namespace Vaskel
