#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/resource.h"
#include "agent_pool.h"
#include "resource_update_task.h"

namespace vk::fw {

namespace {

// A non-null asset means success; status and error describe the failure when it is null.
struct ReadResult {
  LoadResourceStatus status = LoadResourceStatus::Success;
  std::string error;
  std::shared_ptr<const Asset> asset;
};

ReadResult ReadFile(const std::string& assetName, const std::filesystem::path& path) {
  ReadResult r;
  std::error_code ec;
  // The error_code form reports a failed lookup as false instead of throwing, so a missing path
  // and a folder both end as NotExist.
  if (!std::filesystem::is_regular_file(path, ec)) {
    r.status = LoadResourceStatus::NotExist;
    r.error = "asset '" + assetName + "' does not exist at '" + path.string() + "'";
    return r;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty file that opens is a success and gives an asset with no bytes.
  if (in.bad() || !in.is_open()) {
    r.status = LoadResourceStatus::AssetError;
    r.error = "asset '" + assetName + "' could not be read from '" + path.string() + "'";
    return r;
  }
  r.asset = std::make_shared<Asset>(assetName, std::move(bytes));
  return r;
}

double RealTime() {
  auto* e = engine::Engine::Current();
  return e ? e->GetClock().realtimeSinceStartup : 0.0;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The browser gives the page no thread to read on; its files are in memory already,
// so each is read when asked for and its answer still waits for the next Update.
struct ResourceComponent::Worker {
  std::shared_future<ReadResult> Post(std::function<ReadResult()> fn) {
    std::promise<ReadResult> done;
    done.set_value(fn());
    return done.get_future().share();
  }
};
#else
// One thread that reads files in the order they were asked for.
struct ResourceComponent::Worker {
  // Guards tasks and stop, which the worker thread and the posting thread both use.
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::packaged_task<ReadResult()>> tasks;
  bool stop = false;
  std::thread thread;

  Worker() {
    // Started in the constructor body, when the mutex, condition and queue it uses already exist.
    thread = std::thread([this] {
      for (;;) {
        std::packaged_task<ReadResult()> task;
        {
          std::unique_lock lock(mutex);
          wake.wait(lock, [this] { return stop || !tasks.empty(); });
          // Leaves only when the queue is empty, so reads queued before the stop still run and
          // their futures get a value.
          if (tasks.empty()) return;
          task = std::move(tasks.front());
          tasks.pop_front();
        }
        // Run outside the lock, so Post does not wait for a file read to finish.
        task();
      }
    });
  }
  ~Worker() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    // The flag is set under the lock first; otherwise the thread could test it, miss this signal
    // and sleep on, and join would hang.
    wake.notify_all();
    thread.join();
  }
  // The future is shared because several requests for one asset may wait on the same read.
  std::shared_future<ReadResult> Post(std::function<ReadResult()> fn) {
    std::packaged_task<ReadResult()> task(std::move(fn));
    std::shared_future<ReadResult> f = task.get_future().share();
    {
      std::lock_guard lock(mutex);
      tasks.push_back(std::move(task));
    }
    wake.notify_one();
    return f;
  }
};

#endif

struct ResourceComponent::Request {
  std::string assetName;
  LoadAssetCallbacks callbacks;
  engine::UserData userData;
  double startTime = 0;
  std::shared_future<ReadResult> read;  // unset when answered from the cache or refused
  ReadResult ready;
};

ResourceComponent::ResourceComponent() = default;
ResourceComponent::~ResourceComponent() {
  if (updatePool_) updatePool_->Stop();
}

// May be called again at any stage: a call after the scan does not repeat it, and its callback
// runs in the next Update.
void ResourceComponent::InitResources(std::function<void()> onComplete) {
  if (onComplete) initCallbacks_.push_back(std::move(onComplete));
  if (initState_ == InitState::None) initState_ = InitState::Running;
}

// Puts the totals over the whole tree first in groups_, followed by one group for each top-level
// folder that holds files.
void ResourceComponent::ScanGroups() {
  groups_.clear();
  ResourceGroup all;
  std::error_code ec;
  if (!std::filesystem::is_directory(readOnlyPath_, ec)) {
    engine::Log::Warning("Resources: package root '" + readOnlyPath_.string() + "' is not a folder");
    groups_.push_back(all);
    return;
  }
  std::vector<ResourceGroup> folders;
  for (auto it = std::filesystem::recursive_directory_iterator(readOnlyPath_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    auto size = static_cast<int64_t>(it->file_size(ec));
    auto rel = std::filesystem::relative(it->path(), readOnlyPath_, ec);
    // A group needs at least two path parts: "ui/icons/a.png" counts under "ui", while "a.png" in
    // the root counts only in the totals.
    std::string top = rel.begin() != rel.end() && std::next(rel.begin()) != rel.end() ? rel.begin()->string() : "";
    auto count = [size](ResourceGroup& g) {
      g.totalCount++;
      g.readyCount++;
      g.totalLength += size;
      g.readyLength += size;
    };
    count(all);
    if (top.empty()) continue;
    auto f = std::find_if(folders.begin(), folders.end(), [&](const ResourceGroup& x) { return x.name == top; });
    if (f == folders.end()) {
      folders.push_back(ResourceGroup{.name = top});
      // push_back may move the storage, so the iterator has to be taken again.
      f = std::prev(folders.end());
    }
    count(*f);
  }
  groups_.push_back(all);
  groups_.insert(groups_.end(), folders.begin(), folders.end());
}

void ResourceComponent::LoadAsset(const std::string& assetName, LoadAssetCallbacks callbacks, int /*priority*/,
                                  engine::UserData userData) {
  auto r = std::make_shared<Request>();
  r->assetName = assetName;
  r->callbacks = std::move(callbacks);
  r->userData = std::move(userData);
  r->startTime = RealTime();
  if (auto it = cache_.find(assetName); it != cache_.end()) {
    r->ready.asset = it->second;
  } else {
    std::string error;
    auto path = ResolveAssetPath(readOnlyPath_, assetName, error);
    if (!path) {
      // Even a refused name is queued, so its failure callback comes from Update like the other
      // answers.
      r->ready.status = LoadResourceStatus::NotExist;
      r->ready.error = error;
    } else {
      // Requests for an asset already being read share that read.
      for (auto& p : pending_)
        if (p->assetName == assetName && p->read.valid()) r->read = p->read;
      if (!r->read.valid()) {
        // The thread is created on the first request that needs a file.
        if (!worker_) worker_ = std::make_unique<Worker>();
        // Captures copies of the name and path, as the task runs on another thread and may outlive
        // this call.
        r->read = worker_->Post([name = assetName, file = *path] { return ReadFile(name, file); });
      }
    }
  }
  pending_.push_back(std::move(r));
}

bool ResourceComponent::HasAsset(std::string_view assetName) const {
  if (cache_.count(std::string(assetName))) return true;
  std::string error;
  auto path = ResolveAssetPath(readOnlyPath_, assetName, error);
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

// A request already answered from the cache keeps its own reference, and Deliver will put that
// asset back.
void ResourceComponent::UnloadAsset(std::string_view assetName) { cache_.erase(std::string(assetName)); }

bool ResourceComponent::IsAssetCached(std::string_view assetName) const {
  return cache_.count(std::string(assetName)) != 0;
}

bool ResourceComponent::HasResourceGroup(std::string_view groupName) const {
  return GetResourceGroup(groupName) != nullptr;
}

// The pointer refers into groups_ and is valid until ScanGroups rebuilds the list.
const ResourceGroup* ResourceComponent::GetResourceGroup(std::string_view groupName) const {
  for (auto& g : groups_)
    if (g.name == groupName) return &g;
  return nullptr;
}


void ResourceComponent::Deliver(Request& r) {
  // get() blocks until the worker finishes the file. The copied result holds its own reference, so
  // a success callback may unload the asset while still using it.
  ReadResult result = r.read.valid() ? r.read.get() : r.ready;
  if (result.asset) {
    // Stored before the callback, so a load of the same name made inside it is answered from the
    // cache.
    cache_[r.assetName] = result.asset;
    if (r.callbacks.success)
      r.callbacks.success(r.assetName, *result.asset, static_cast<float>(RealTime() - r.startTime), r.userData);
    return;
  }
  if (r.callbacks.failure)
    r.callbacks.failure(r.assetName, result.status, result.error, r.userData);
  else
    engine::Log::Warning("Resources: " + result.error);
}

void ResourceComponent::Update() {
  // What is answered now is looked at by its asker in the next frame.
  if (HasPendingWork()) GetEngine().RequestFrame();
  if (initState_ == InitState::Running) {
    ScanGroups();
    initState_ = InitState::Done;
  }
  if (initState_ == InitState::Done && !initCallbacks_.empty()) {
    auto callbacks = std::move(initCallbacks_);
    initCallbacks_.clear();
    for (auto& cb : callbacks) cb();
  }
  if (updatePool_)
    for (auto& post : updatePool_->TakePosts()) post.deliver();
  if (!currentUpdate_) StartNextGroup();
  if (!pendingUpdates_.empty()) {
    auto updates = std::move(pendingUpdates_);
    pendingUpdates_.clear();
    for (auto& [name, cb] : updates) {
      bool ok = HasResourceGroup(name);
      if (!ok) engine::Log::Warning("Resources: resource group '" + name + "' does not exist");
      if (cb) cb(name, ok);
    }
  }
  // Only what was asked before this update is answered now; a request made by a
  // callback waits a frame, so no answer ever arrives inside its own request. Waiting
  // for the read here keeps the frame on which an answer arrives the same on every run.
  size_t n = pending_.size();
  for (size_t i = 0; i < n && !pending_.empty(); ++i) {
    auto r = std::move(pending_.front());
    pending_.pop_front();
    Deliver(*r);
  }
}

void ResourceComponent::OnDestroy() {
  // Transfers are stopped before anything they report to goes.
  if (updatePool_) updatePool_->Stop();
  queuedUpdates_.clear();
  currentUpdate_.reset();
  pending_.clear();
  worker_.reset();
  FrameworkComponent::OnDestroy();
}

}  // namespace vk::fw
