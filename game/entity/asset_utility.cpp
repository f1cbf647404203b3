#include "entity/asset_utility.h"

#include <filesystem>

namespace Vaskel::AssetUtility {

namespace {
constexpr std::string_view Root = "Assets/GameMain/GMResources/";

// The parts are joined with no separator added, so a folder must end in a slash and a suffix must
// bring its dot.
std::string Join(std::string_view folder, std::string_view name, std::string_view suffix) {
  std::string path;
  path.reserve(Root.size() + folder.size() + name.size() + suffix.size());
  path.append(Root).append(folder).append(name).append(suffix);
  return path;
}
}  // namespace

std::string GetDataTableAsset(std::string_view name, LoadType loadType) {
  // OnlyTextInEditor counts as binary here: "Hero" gives DataTables/Bytes/Hero.bytes under the
  // root.
  const bool text = loadType == LoadType::Text;
  return Join(text ? "DataTables/Txt/" : "DataTables/Bytes/", name, text ? ".txt" : ".bytes");
}
std::string GetFontAsset2(std::string_view name) { return Join("Fonts/", name, ""); }
std::string GetMusicAsset(std::string_view name) { return Join("Sounds/", name, ".ogg"); }
std::string GetSoundAsset(std::string_view name) { return Join("Sounds/", name, ".ogg"); }
std::string GetUISoundAsset(std::string_view name) { return Join("Sounds/UISound/", name, ".wav"); }
std::string GetEntityAsset(std::string_view name) { return Join("Entities/", name, TemplateExtension); }
std::string GetUIFormAsset(std::string_view name) {
  return Join("UI/" + std::string(UIFormFolder) + "/", name, TemplateExtension);
}
std::string GetUISpriteAsset(std::string_view name) { return Join("UI/Sprites/", name, ".png"); }
std::string GetUIAsset(std::string_view name) { return Join("UI/", name, ".png"); }
std::string GetAtlasAsset(std::string_view name) { return Join("UI/Atlas/", name, AtlasExtension); }
std::string GetMaterialAsset(std::string_view name, bool other) {
  // With other set, the name must carry its own folder, counted from the root.
  return Join(other ? "" : "Materials/", name, MaterialExtension);
}
std::string GetFashionMaterialAsset(std::string_view name) {
  return Join("Model/Fashion/Materials/", name, MaterialExtension);
}
std::string GetUIMaterialAsset(std::string_view name) { return Join("UI/Materials/", name, MaterialExtension); }
std::string GetTextureAsset(std::string_view name) { return Join("Textures/", name, ".png"); }
std::string GetModelAsset(std::string_view name) { return Join("Actor/Model/", name, ".FBX"); }

std::optional<std::string> FindSpriteFile(const std::string& packageDir, const std::string& spriteName) {
  for (const std::string& rel : {GetUISpriteAsset(spriteName), GetUIAsset(spriteName), spriteName}) {
    std::filesystem::path p = std::filesystem::path(packageDir) / rel;
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return std::nullopt;
}

}  // namespace Vaskel::AssetUtility
