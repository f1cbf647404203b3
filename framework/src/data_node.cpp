/*
 * Stores data in a tree of named nodes reached by paths such as "Player.Level" or "Player/Level".
 * DataNodeComponent splits a path and walks down from root_ one name at a time. Each node owns its
 * children, so removing a node destroys the whole subtree and leaves pointers into it dangling.
 */
#include "framework/data_node.h"

#include <algorithm>

#include "engine/log.h"

namespace vk::fw {

namespace {

// Splits a path into names; false when one of them is empty.
bool SplitPath(std::string_view path, std::vector<std::string_view>& names) {
  names.clear();
  if (path.empty()) return true;
  size_t start = 0;
  // Runs one step past the end so that the last name is closed too. "a..b" fails at index 2, where
  // the second name would be empty.
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '.' || path[i] == '/') {
      if (i == start) return false;
      names.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return true;
}

}  // namespace

std::string DataNode::FullName() const {
  // The root gives an empty string, so its own name stays out: A under the root is "A", B under A
  // is "A.B".
  if (!parent_) return "";
  std::string up = parent_->FullName();
  return up.empty() ? name_ : up + "." + name_;
}

DataNode* DataNode::GetChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

DataNode* DataNode::GetOrAddChild(std::string_view name) {
  if (DataNode* c = GetChild(name)) return c;
  children_.push_back(std::make_unique<DataNode>(std::string(name), this));
  return children_.back().get();
}

bool DataNode::RemoveChild(std::string_view name) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c->name_ == name; });
  if (it == children_.end()) return false;
  children_.erase(it);
  return true;
}

void DataNode::Clear() {
  data_.reset();
  children_.clear();
}

DataNodeComponent::DataNodeComponent() : root_("<Root>", nullptr) {}

DataNode* DataNodeComponent::GetNode(std::string_view path) {
  std::vector<std::string_view> names;
  if (!SplitPath(path, names)) return nullptr;
  DataNode* n = &root_;
  for (auto name : names) {
    n = n->GetChild(name);
    if (!n) return nullptr;
  }
  return n;
}

DataNode* DataNodeComponent::GetOrAddNode(std::string_view path) {
  std::vector<std::string_view> names;
  // The whole path is checked before a node is made, so a bad path leaves the tree unchanged.
  if (!SplitPath(path, names)) {
    engine::Log::Error("DataNodeComponent: path '" + std::string(path) + "' has an empty node name");
    return nullptr;
  }
  DataNode* n = &root_;
  for (auto name : names) n = n->GetOrAddChild(name);
  return n;
}

bool DataNodeComponent::RemoveNode(std::string_view path) {
  DataNode* n = GetNode(path);
  if (!n) return false;
  // An empty path means the root, which has no parent to remove it from, so it is emptied instead.
  if (!n->Parent()) {
    root_.Clear();
    return true;
  }
  return n->Parent()->RemoveChild(n->Name());
}

}  // namespace vk::fw
