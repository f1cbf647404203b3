#include "ui/growth/scene_map_data.h"

#include <algorithm>

#include "util/gm_debug.h"

namespace Vaskel {

const std::vector<vk::engine::ObjectRef>& SceneMapItem::Paths() {
  if (!IsReverse) return paths;
  reversed_.assign(paths.rbegin(), paths.rend());
  return reversed_;
}

vk::engine::SceneObject* SceneMapItem::Start() {
  const auto& p = Paths();
  return p.empty() ? nullptr : p.front().Get();
}

vk::engine::SceneObject* SceneMapItem::End() {
  const auto& p = Paths();
  return p.empty() ? nullptr : p.back().Get();
}

SceneMapItem* SceneMapData::GetMapItem(TargetBehaviour from, TargetBehaviour to) {
  ResolvePaths();
  for (auto& item : Items) {
    item.IsReverse = false;
    if (item.From == from && item.To == to) return &item;
    if (item.From == to && item.To == from) {
      item.IsReverse = true;
      return &item;
    }
  }
  return nullptr;
}

void SceneMapData::ResolvePaths() {
  if (resolved_) return;
  resolved_ = true;
  for (size_t i = 0; i < Items.size() && i < pointPaths_.size(); ++i) {
    Items[i].paths.clear();
    for (const auto& path : pointPaths_[i]) {
      auto* point = Owner().FindChild(path);
      if (!point) GMDebug::Error("SceneMapData: no path point '" + path + "' below " + Owner().Path());
      else Items[i].paths.emplace_back(point);
    }
  }
}

bool SceneMapData::ReadItems(const nlohmann::json& props, std::string& error) {
  const auto* items = props.is_object() && props.contains("Items") ? &props["Items"] : nullptr;
  if (!items || !items->is_array()) {
    error = "SceneMapData.Items: expected a list of routes";
    return false;
  }
  auto readTarget = [&](const nlohmann::json& j, const char* field, const std::string& at, TargetBehaviour& out) {
    if (!j.contains(field) || !j[field].is_number_integer() || j[field].get<int>() < 1 || j[field].get<int>() > 3) {
      error = at + "." + field + ": expected 1 (Sleep), 2 (PlayToy) or 3 (Study)";
      return false;
    }
    out = static_cast<TargetBehaviour>(j[field].get<int>());
    return true;
  };
  std::vector<SceneMapItem> read;
  std::vector<std::vector<std::string>> points;
  for (size_t i = 0; i < items->size(); ++i) {
    const std::string at = "SceneMapData.Items[" + std::to_string(i) + "]";
    const auto& j = (*items)[i];
    SceneMapItem item;
    if (!j.is_object() || !readTarget(j, "From", at, item.From) || !readTarget(j, "To", at, item.To)) {
      if (error.empty()) error = at + ": expected an object";
      return false;
    }
    std::vector<std::string> pointPaths;
    if (!j.contains("paths") || !j["paths"].is_array() ||
        !std::all_of(j["paths"].begin(), j["paths"].end(), [](auto& p) { return p.is_string(); })) {
      error = at + ".paths: expected a list of point paths";
      return false;
    }
    for (const auto& p : j["paths"]) pointPaths.push_back(p.get<std::string>());
    read.push_back(std::move(item));
    points.push_back(std::move(pointPaths));
  }
  Items = std::move(read);
  pointPaths_ = std::move(points);
  resolved_ = false;
  return true;
}

}  // namespace Vaskel
