#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/object_template.h"
#include "framework/resource.h"

namespace vk::fw {

// Parsed object templates by asset name: each asset is parsed once however many
// instances are made from it.
class TemplateCache {
 public:
  std::shared_ptr<const engine::ObjectTemplate> Get(const Asset& asset, std::string& error) {
    if (auto it = templates_.find(asset.Name()); it != templates_.end()) return it->second;
    auto tpl = engine::ParseObjectTemplate(asset.Text(), asset.Name(), error);
    if (!tpl) return nullptr;
    auto shared = std::make_shared<const engine::ObjectTemplate>(std::move(*tpl));
    templates_.emplace(asset.Name(), shared);
    return shared;
  }
  void Clear() { templates_.clear(); }

 private:
  std::unordered_map<std::string, std::shared_ptr<const engine::ObjectTemplate>> templates_;
};

}  // namespace vk::fw
