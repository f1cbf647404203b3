/*
 * Turns a root folder and a relative path into a folder path that ends in "/". Both public getters
 * choose their own root, join it through JoinPath and hand the result to Ensure, which creates the
 * folder and logs under the getter's name.
 */
#include "profile/file_utils.h"

#include "engine/preference_store.h"
#include "framework/resource.h"
#include "framework/setting.h"
#include "startup/game_entry_base.h"
#include "util/gm_debug.h"

namespace Vaskel::FileUtils {

namespace {

std::string Ensure(std::string path, std::string_view operation) {
  std::string error;
  if (!vk::engine::EnsureDirectory(path, error))
    GMDebug::Error("FileUtils." + std::string(operation) + ": folder " + path + " could not be made: " + error);
  return path;
}

}  // namespace

std::string JoinPath(std::string_view root, std::string_view path) {
  // A lone "/" is kept as the root, so "/" + "b" is "/b/", while "a//" + "//b/" is "a/b/".
  std::string out(root);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  size_t start = 0;
  while (start < path.size() && path[start] == '/') ++start;
  std::string_view rest = path.substr(start);
  while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  if (!rest.empty()) {
    if (out.empty() || out.back() != '/') out += '/';
    out += rest;
  }
  if (out.empty() || out.back() != '/') out += '/';
  return out;
}

std::string GetReadWritePath(std::string_view path) {
  auto* resources = GameEntryBase::Resource();
  std::string root = resources ? resources->ReadWritePath().string() : std::string();
  if (root.empty()) GMDebug::Error("FileUtils.GetReadWritePath: the resource manager has no read-write folder");
  return Ensure(JoinPath(root, path), "GetReadWritePath");
}

std::string GetCustomPath(std::string_view path) {
  std::string root = DefaultCustomRoot;
  if (auto* setting = GameEntryBase::Setting()) {
    // The default is written on the first call, so the key is there to be edited later.
    if (!setting->HasSetting(CustomRootKey)) setting->SetString(CustomRootKey, DefaultCustomRoot);
    root = setting->GetString(CustomRootKey, DefaultCustomRoot);
  }
  return Ensure(JoinPath(root, path), "GetCustomPath");
}

}  // namespace Vaskel::FileUtils
