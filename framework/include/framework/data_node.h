#pragma once
// A runtime tree of values addressed by dotted paths ("play.needOffLine"). What the
// game relies on: setting a value creates the nodes on its path; reading a missing
// path or a value of another type answers the caller's default; nothing persists.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/framework_component.h"

namespace vk::fw {

class DataNode {
 public:
  DataNode(std::string name, DataNode* parent) : name_(std::move(name)), parent_(parent) {}
  DataNode(const DataNode&) = delete;
  DataNode& operator=(const DataNode&) = delete;

  const std::string& Name() const { return name_; }
  // Path from the root, "a.b.c"; empty for the root.
  std::string FullName() const;
  DataNode* Parent() const { return parent_; }

  bool HasData() const { return data_.has_value(); }
  const std::any& Data() const { return data_; }
  void SetDataAny(std::any value) { data_ = std::move(value); }
  void ClearData() { data_.reset(); }

  size_t ChildCount() const { return children_.size(); }
  DataNode* GetChild(std::string_view name) const;
  DataNode* GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  DataNode* GetOrAddChild(std::string_view name);
  bool RemoveChild(std::string_view name);
  // Drops the value and every child.
  void Clear();

 private:
  std::string name_;
  DataNode* parent_;
  std::any data_;
  std::vector<std::unique_ptr<DataNode>> children_;
};

class DataNodeComponent : public FrameworkComponent {
 public:
  DataNodeComponent();

  DataNode& Root() { return root_; }
  // The node at `path` ('.' or '/' separate names), or null. An empty path is the root.
  DataNode* GetNode(std::string_view path);
  // The node at `path`, created with its ancestors when missing; null for a path with
  // an empty name in it ("a..b"), which is logged.
  DataNode* GetOrAddNode(std::string_view path);
  bool RemoveNode(std::string_view path);
  void Clear() { root_.Clear(); }

  template <class T>
  bool SetData(std::string_view path, T value) {
    DataNode* n = GetOrAddNode(path);
    if (!n) return false;
    using V = std::decay_t<T>;
    if constexpr (std::is_convertible_v<V, std::string_view> && !std::is_same_v<V, std::string>)
      n->SetDataAny(std::string(std::string_view(value)));
    else
      n->SetDataAny(std::any(std::move(value)));
    return true;
  }
  // Empty when the path has no value or holds another type.
  template <class T>
  std::optional<T> GetData(std::string_view path) {
    DataNode* n = GetNode(path);
    if (!n || !n->HasData()) return std::nullopt;
    if (const T* v = std::any_cast<T>(&n->Data())) return *v;
    return std::nullopt;
  }
  template <class T>
  T GetData(std::string_view path, T def) {
    auto v = GetData<T>(path);
    return v ? *v : def;
  }
  bool HasData(std::string_view path) {
    DataNode* n = GetNode(path);
    return n && n->HasData();
  }

 private:
  DataNode root_;
};

}  // namespace vk::fw
