#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/user_data.h"
#include "framework/event_pool.h"
#include "framework/framework_component.h"

namespace vk::fw {

namespace detail {
class AgentPool;
}

// One resource of a group being updated was taken up: its download begins.
struct ResourceUpdateStartEventArgs : GameEventArgs {
  VK_EVENT_ID()
  std::string name;
  std::string downloadPath;
  std::string downloadUri;
  int64_t currentLength = 0;
  int64_t zipLength = 0;  // the resource's length from the version list
  int retryCount = 0;
};

// More bytes of the resource arrived.
struct ResourceUpdateChangedEventArgs : GameEventArgs {
  VK_EVENT_ID()
  std::string name;
  std::string downloadPath;
  std::string downloadUri;
  int64_t currentLength = 0;
  int64_t zipLength = 0;
};

// The resource is complete under its name in the read-write folder.
struct ResourceUpdateSuccessEventArgs : GameEventArgs {
  VK_EVENT_ID()
  std::string name;
  std::string downloadPath;
  std::string downloadUri;
  int64_t length = 0;
  int64_t zipLength = 0;
};

// One attempt failed; it is tried again until retryCount reaches totalRetryCount.
struct ResourceUpdateFailureEventArgs : GameEventArgs {
  VK_EVENT_ID()
  std::string name;
  std::string downloadUri;
  int retryCount = 0;
  int totalRetryCount = 0;
  std::string errorMessage;
};

// A resource of the version list: its name (a path relative to the package root),
// its group and its length in bytes.
struct UpdatableResource {
  std::string name;
  std::string group;
  int64_t length = 0;
};

enum class ResourceMode { Unspecified, Package, Updatable, UpdatableWhilePlaying };

enum class LoadResourceStatus { Success, NotExist, NotReady, DependencyAssetError, TypeError, AssetError };

const char* LoadResourceStatusName(LoadResourceStatus status);

// A loaded asset: its name and its bytes. Asset kinds with structure (object templates,
// tables) are parsed by the manager that uses them, so one read serves every reader.
class Asset {
 public:
  Asset(std::string name, std::vector<uint8_t> bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}
  const std::string& Name() const { return name_; }
  std::span<const uint8_t> Bytes() const { return bytes_; }
  std::string_view Text() const {
    return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
  }
  size_t Size() const { return bytes_.size(); }

 private:
  std::string name_;
  std::vector<uint8_t> bytes_;
};

using LoadAssetSuccessCallback =
    std::function<void(const std::string& assetName, const Asset& asset, float duration, const engine::UserData& userData)>;
using LoadAssetFailureCallback = std::function<void(const std::string& assetName, LoadResourceStatus status,
                                                    const std::string& errorMessage, const engine::UserData& userData)>;

struct LoadAssetCallbacks {
  LoadAssetSuccessCallback success;
  LoadAssetFailureCallback failure;
};

// A named set of package files that can be made ready (downloaded) as one. A package
// holds everything it needs, so its groups are always ready.
struct ResourceGroup {
  std::string name;
  bool ready = true;
  int totalCount = 0;
  int readyCount = 0;
  int64_t totalLength = 0;
  int64_t readyLength = 0;
  float Progress() const { return totalLength > 0 ? static_cast<float>(readyLength) / totalLength : 1.0f; }
};

using UpdateResourcesCompleteCallback = std::function<void(const std::string& groupName, bool result)>;

// Checks that `assetName` is a relative path that stays inside the package root and
// answers the file it names; nullopt with `error` set otherwise.
std::optional<std::filesystem::path> ResolveAssetPath(const std::filesystem::path& root, std::string_view assetName,
                                                      std::string& error);

// Reads assets from the package folder. Reads run on a worker thread; every answer is
// delivered on the main thread in this component's Update, in request order, at the
// earliest on the frame after the request.
class ResourceComponent : public FrameworkComponent {
 public:
  ResourceComponent();
  ~ResourceComponent() override;

  void SetResourceMode(ResourceMode mode) { mode_ = mode; }
  ResourceMode Mode() const { return mode_; }
  void SetReadOnlyPath(std::filesystem::path root) { readOnlyPath_ = std::move(root); }
  const std::filesystem::path& ReadOnlyPath() const { return readOnlyPath_; }
  void SetReadWritePath(std::filesystem::path path) { readWritePath_ = std::move(path); }
  const std::filesystem::path& ReadWritePath() const { return readWritePath_; }
  void SetCurrentVariant(std::string variant) { currentVariant_ = std::move(variant); }
  const std::string& CurrentVariant() const { return currentVariant_; }

  // Scans the package and reports on a later frame. Repeated calls never scan twice:
  // they only report completion again once the first has finished.
  void InitResources(std::function<void()> onComplete);
  bool ResourcesInitialized() const { return initState_ == InitState::Done; }

  void LoadAsset(const std::string& assetName, LoadAssetCallbacks callbacks, int priority = 0,
                 engine::UserData userData = {});
  // Whether the package holds the asset (a valid name of an existing file).
  bool HasAsset(std::string_view assetName) const;
  // Drops the cached bytes; a later load reads the file again.
  void UnloadAsset(std::string_view assetName);
  bool IsAssetCached(std::string_view assetName) const;
  int LoadingAssetCount() const { return static_cast<int>(pending_.size()); }

  bool HasResourceGroup(std::string_view groupName) const;
  // The group's state, or nullptr. "" names the whole package.
  const ResourceGroup* GetResourceGroup(std::string_view groupName) const;
  // Brings a group up to date; groups of a package need nothing and report success.
  // In an updatable mode each resource of the group that is not yet in the read-write
  // folder is downloaded from the update prefix, one after the other, with the
  // resource update events; the callback says whether every one arrived. Groups are
  // updated one at a time, in request order.
  void UpdateResources(const std::string& groupName, UpdateResourcesCompleteCallback onComplete);

  // The version list of an updatable mode: which resources exist remotely, by group.
  void SetUpdatableResources(std::vector<UpdatableResource> resources);
  void SetUpdatePrefixUri(std::string uri) { updatePrefixUri_ = std::move(uri); }
  const std::string& UpdatePrefixUri() const { return updatePrefixUri_; }
  int UpdateRetryCount() const { return updateRetryCount_; }
  void SetUpdateRetryCount(int count) { updateRetryCount_ = count < 0 ? 0 : count; }
  // Seconds without data after which one resource's attempt fails.
  void SetUpdateTimeout(double seconds) { updateTimeout_ = seconds > 0 ? seconds : updateTimeout_; }
  bool UpdatingResources() const { return currentUpdate_ != nullptr; }

 protected:
  void Update() override;
  void OnDestroy() override;
  bool HasPendingWork() const override {
    return initState_ == InitState::Running || !initCallbacks_.empty() || !pendingUpdates_.empty() || !pending_.empty() ||
           currentUpdate_ != nullptr || !queuedUpdates_.empty();
  }

 private:
  struct Request;
  struct Worker;
  struct GroupUpdate;
  void StartNextGroup();
  void StartNextResource();
  void FinishResource(bool ok, int64_t length, const std::string& error);
  void Fire(const GameEventArgs& e);
  void RefreshGroup(const std::string& name);
  enum class InitState { None, Running, Done };
  void ScanGroups();
  void Deliver(Request& r);

  ResourceMode mode_ = ResourceMode::Package;
  std::filesystem::path readOnlyPath_;
  std::filesystem::path readWritePath_;
  std::string currentVariant_;
  InitState initState_ = InitState::None;
  std::vector<std::function<void()>> initCallbacks_;
  std::vector<ResourceGroup> groups_;
  std::vector<std::pair<std::string, UpdateResourcesCompleteCallback>> pendingUpdates_;
  std::deque<std::shared_ptr<Request>> pending_;
  std::unordered_map<std::string, std::shared_ptr<const Asset>> cache_;
  std::unique_ptr<Worker> worker_;

  std::vector<UpdatableResource> updatable_;
  std::string updatePrefixUri_;
  int updateRetryCount_ = 2;
  double updateTimeout_ = 30;
  std::deque<std::unique_ptr<GroupUpdate>> queuedUpdates_;
  std::unique_ptr<GroupUpdate> currentUpdate_;
  std::unique_ptr<detail::AgentPool> updatePool_;
  bool warnedNoEvents_ = false;
};

}  // namespace vk::fw
