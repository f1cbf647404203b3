#include <filesystem>
#include <system_error>

#include "agent_pool.h"
#include "download_transfer.h"
#ifdef __EMSCRIPTEN__
#include <cstdio>

#include "web/fetch_transfer.h"
#endif
#include "engine/log.h"
#include "framework/resource.h"
#include "framework_events.h"
#include "resource_update_task.h"

namespace vk::fw {

namespace fs = std::filesystem;

namespace {

bool Present(const fs::path& file, int64_t length) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  auto size = fs::file_size(file, ec);
  return !ec && (length <= 0 || static_cast<int64_t>(size) == length);
}

}  // namespace

void ResourceComponent::Fire(const GameEventArgs& e) { detail::DispatchFrameworkEvent(this, e, warnedNoEvents_, "ResourceComponent"); }

void ResourceComponent::SetUpdatableResources(std::vector<UpdatableResource> resources) {
  updatable_ = std::move(resources);
  std::vector<std::string> names;
  for (const auto& r : updatable_)
    if (std::find(names.begin(), names.end(), r.group) == names.end()) names.push_back(r.group);
  for (const auto& n : names) RefreshGroup(n);
}

void ResourceComponent::RefreshGroup(const std::string& name) {
  ResourceGroup g{.name = name};
  for (const auto& r : updatable_) {
    if (r.group != name) continue;
    g.totalCount++;
    g.totalLength += r.length;
    std::string error;
    auto path = ResolveAssetPath(readWritePath_, r.name, error);
    if (path && Present(*path, r.length)) {
      g.readyCount++;
      g.readyLength += r.length;
    }
  }
  g.ready = g.readyCount == g.totalCount;
  for (auto& held : groups_)
    if (held.name == name) {
      held = g;
      return;
    }
  groups_.push_back(g);
}

void ResourceComponent::UpdateResources(const std::string& groupName, UpdateResourcesCompleteCallback onComplete) {
  const bool updatable = mode_ == ResourceMode::Updatable || mode_ == ResourceMode::UpdatableWhilePlaying;
  auto listed = std::find_if(updatable_.begin(), updatable_.end(),
                             [&](const UpdatableResource& r) { return r.group == groupName; });
  if (!updatable || listed == updatable_.end()) {
    pendingUpdates_.emplace_back(groupName, std::move(onComplete));
    return;
  }
  auto task = std::make_unique<GroupUpdate>();
  task->group = groupName;
  task->onComplete = std::move(onComplete);
  for (const auto& r : updatable_) {
    if (r.group != groupName) continue;
    std::string error;
    auto path = ResolveAssetPath(readWritePath_, r.name, error);
    if (!path || !Present(*path, r.length)) task->resources.push_back(r);
  }
  // Started from the next Update, so no event arrives inside this call.
  queuedUpdates_.push_back(std::move(task));
}

void ResourceComponent::StartNextGroup() {
  if (currentUpdate_ || queuedUpdates_.empty()) return;
  currentUpdate_ = std::move(queuedUpdates_.front());
  queuedUpdates_.pop_front();
  StartNextResource();
}

void ResourceComponent::StartNextResource() {
  GroupUpdate& task = *currentUpdate_;
  if (task.next >= task.resources.size()) {
    std::unique_ptr<GroupUpdate> done = std::move(currentUpdate_);
    RefreshGroup(done->group);
    if (done->onComplete) done->onComplete(done->group, done->ok);
    return;
  }
  const UpdatableResource& r = task.resources[task.next];
  std::string error;
  auto path = ResolveAssetPath(readWritePath_, r.name, error);
  const std::string uri = updatePrefixUri_ + r.name;
  if (!path || updatePrefixUri_.empty()) {
    ResourceUpdateFailureEventArgs e;
    e.name = r.name;
    e.downloadUri = uri;
    e.retryCount = e.totalRetryCount = updateRetryCount_;
    e.errorMessage = !path ? error : "no update prefix is set";
    Fire(e);
    task.ok = false;
    task.next++;
    task.retryCount = 0;
    StartNextResource();
    return;
  }
  ResourceUpdateStartEventArgs start;
  start.name = r.name;
  start.downloadPath = path->string();
  start.downloadUri = uri;
  start.zipLength = r.length;
  start.retryCount = task.retryCount;
  Fire(start);
  // The callbacks above may have destroyed nothing of ours, but they may have queued
  // more groups; this transfer belongs to the current one alone.
  if (!updatePool_) updatePool_ = std::make_unique<detail::AgentPool>(1);
  const int attempt = ++task.attempt;
  detail::AgentPool* pool = updatePool_.get();
  detail::TransferJob job{path->string(), uri, updateTimeout_, 64 * 1024, nullptr, {}};
#ifdef __EMSCRIPTEN__
  // The file arrives whole in memory and is written at once.
  detail::StartFetch(*pool, attempt, uri, std::nullopt, {}, updateTimeout_, size_t{1} << 30,
                     [this, attempt, file = path->string()](long, const std::string& error, std::vector<uint8_t> bytes) {
                       if (!currentUpdate_ || currentUpdate_->attempt != attempt) return;
                       if (!error.empty()) return FinishResource(false, 0, error);
                       std::error_code ec;
                       fs::create_directories(fs::path(file).parent_path(), ec);
                       FILE* f = std::fopen(file.c_str(), "wb");
                       const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
                       if (f && std::fclose(f) != 0) return FinishResource(false, 0, "cannot write '" + file + "'");
                       if (!ok) return FinishResource(false, 0, "cannot write '" + file + "'");
                       FinishResource(true, static_cast<int64_t>(bytes.size()), {});
                     });
}
#else
  const std::string name = r.name;
  const int64_t zipLength = r.length;
  pool->Submit(attempt, 0, [this, pool, attempt, job = std::move(job), name, zipLength](
                               detail::CurlAgent& agent, const std::atomic<bool>& cancelled) mutable {
    job.onFlush = [this, pool, attempt, job, name, zipLength](int64_t current, int64_t) {
      pool->PostFromWorker({attempt, false, [this, attempt, path = job.path, uri = job.uri, name, zipLength, current] {
                              if (!currentUpdate_ || currentUpdate_->attempt != attempt) return;
                              ResourceUpdateChangedEventArgs e;
                              e.name = name;
                              e.downloadPath = path;
                              e.downloadUri = uri;
                              e.currentLength = current;
                              e.zipLength = zipLength;
                              Fire(e);
                            }});
    };
    detail::TransferOutcome out = detail::RunTransfer(agent, cancelled, job);
    if (cancelled.load()) return;
    pool->PostFromWorker({attempt, true, [this, attempt, out = std::move(out)] {
                            if (!currentUpdate_ || currentUpdate_->attempt != attempt) return;
                            FinishResource(out.ok, out.length, out.error);
                          }});
  });
}
#endif

void ResourceComponent::FinishResource(bool ok, int64_t length, const std::string& error) {
  GroupUpdate& task = *currentUpdate_;
  const UpdatableResource r = task.resources[task.next];
  const std::string uri = updatePrefixUri_ + r.name;
  std::string why = error;
  std::string ignored;
  auto path = ResolveAssetPath(readWritePath_, r.name, ignored);
  if (ok && r.length > 0 && length != r.length) {
    // A file of another length is not the resource the version list names.
    ok = false;
    why = "the file has " + std::to_string(length) + " bytes, the version list says " + std::to_string(r.length);
    std::error_code ec;
    if (path) fs::remove(*path, ec);
  }
  if (ok) {
    ResourceUpdateSuccessEventArgs e;
    e.name = r.name;
    e.downloadPath = path ? path->string() : std::string();
    e.downloadUri = uri;
    e.length = length;
    e.zipLength = r.length;
    Fire(e);
    task.next++;
    task.retryCount = 0;
  } else {
    task.retryCount++;
    ResourceUpdateFailureEventArgs e;
    e.name = r.name;
    e.downloadUri = uri;
    e.retryCount = task.retryCount;
    e.totalRetryCount = updateRetryCount_;
    e.errorMessage = why;
    Fire(e);
    if (task.retryCount >= updateRetryCount_) {
      task.ok = false;
      task.next++;
      task.retryCount = 0;
    }
  }
  if (currentUpdate_) StartNextResource();
}

}  // namespace vk::fw
