#include "net/update_resource_service.h"

#include <algorithm>

#include "engine/log.h"
#include "framework/resource.h"
#include "startup/game_entry_base.h"
#include "startup/package_manifest.h"
#include "util/gm_debug.h"

namespace Vaskel {

using vk::engine::Log;

void UpdateResourceService::Subscribe() {
  if (!subscriptions_.Empty()) return;
  bool ok = subscriptions_.Add<vk::fw::ResourceUpdateStartEventArgs>([this](const auto& e) { OnStart(e); }) &&
            subscriptions_.Add<vk::fw::ResourceUpdateChangedEventArgs>([this](const auto& e) { OnChanged(e); }) &&
            subscriptions_.Add<vk::fw::ResourceUpdateSuccessEventArgs>([this](const auto& e) { OnSuccess(e); }) &&
            subscriptions_.Add<vk::fw::ResourceUpdateFailureEventArgs>([this](const auto& e) { OnFailure(e); });
  if (!ok) Log::Error("UpdateResourceService: no event pool, so no progress will be reported");
}

void UpdateResourceService::Unsubscribe() { subscriptions_.Clear(); }

void UpdateResourceService::UpdateResources(const std::vector<std::string>& groupNames, UpdateCallBack callBack) {
  bool changed = false;
  if (mUpdateGroupData.empty()) {
    Subscribe();
    mTotalLength = mCurLength = doneLength_ = 0;
    mCurUpdateGroupName.clear();
    mUpdateData.clear();
    changed = true;
  }
  for (const auto& name : groupNames) {
    if (std::find(mUpdateGroupData.begin(), mUpdateGroupData.end(), name) == mUpdateGroupData.end()) {
      mUpdateGroupData.push_back(name);
      changed = true;
    }
    GMDebug::Log("UpdateResources " + name);
    if (callBack) mCallBackActions[name].push_back(callBack);
  }
  if (!changed || mUpdateGroupData.empty()) {
    GMDebug::LogError("no res ！");
    if (mUpdateGroupData.empty()) Unsubscribe();
    return;
  }
  // One group at a time: a later request only queues behind the current one.
  if (mCurUpdateGroupName.empty()) StartFirstGroup();
}

void UpdateResourceService::StartFirstGroup() {
  auto* resources = GameEntryBase::Resource();
  mCurUpdateGroupName = mUpdateGroupData.front();
  mCurLength = doneLength_ = 0;
  mTotalLength = 0;
  mUpdateData.clear();
  if (!resources) {
    Log::Error("UpdateResourceService: no resource manager for the group '" + mCurUpdateGroupName + "'");
    OnGroupComplete(mCurUpdateGroupName, false);
    return;
  }
  if (const auto* g = resources->GetResourceGroup(mCurUpdateGroupName)) mTotalLength = g->totalLength - g->readyLength;
  const std::string group = mCurUpdateGroupName;
  resources->UpdateResources(group, [](const std::string& name, bool ok) {
    if (UpdateResourceService::HasInstance()) UpdateResourceService::Instance().OnGroupComplete(name, ok);
  });
}

void UpdateResourceService::OnGroupComplete(const std::string& group, bool ok) {
  Log::Info("Update resources " + group + " complete.");
  // The bookkeeping is settled and the callbacks detached before any is called: a
  // callback may ask for more groups, and must find the service ready for them.
  mUpdateGroupData.erase(std::remove(mUpdateGroupData.begin(), mUpdateGroupData.end(), group),
                         mUpdateGroupData.end());
  if (mCurUpdateGroupName == group) mCurUpdateGroupName.clear();
  std::vector<UpdateCallBack> callbacks;
  if (auto it = mCallBackActions.find(group); it != mCallBackActions.end()) {
    callbacks = std::move(it->second);
    mCallBackActions.erase(it);
  }
  const int64_t current = mCurLength, total = mTotalLength;
  if (mUpdateGroupData.empty()) {
    Unsubscribe();
    mUpdateData.clear();
  }
  if (ok)
    Log::Info("Update other resources complete with no errors.");
  else
    Log::Error("Update other resources complete with errors.");
  for (auto& cb : callbacks) cb(ok ? CallBackStatus::CALL_SUCCESS : CallBackStatus::CALL_FALIED, current, total, group);
  if (!mUpdateGroupData.empty() && mCurUpdateGroupName.empty()) StartFirstGroup();
}

void UpdateResourceService::Call(const std::string& group, CallBackStatus status, const std::string& name) {
  auto it = mCallBackActions.find(group);
  if (it == mCallBackActions.end()) return;
  auto callbacks = it->second;  // a callback may add to the list
  for (auto& cb : callbacks) cb(status, mCurLength, mTotalLength, name);
}

UpdateData* UpdateResourceService::Find(const std::string& name) {
  for (auto& d : mUpdateData)
    if (d.Name == name) return &d;
  return nullptr;
}

void UpdateResourceService::OnStart(const vk::fw::ResourceUpdateStartEventArgs& e) {
  if (mCurUpdateGroupName.empty()) return;
  if (UpdateData* d = Find(e.name)) {
    Log::Warning("Update resource '" + e.name + "' is invalid.");
    d->Length = 0;
    return;
  }
  Log::Info("Update resource '" + e.name + "' start.");
  UpdateData d(e.name);
  d.GroupName = mCurUpdateGroupName;
  d.TotalLength = e.zipLength;
  mUpdateData.push_back(d);
  mCurLength = doneLength_;
  Call(d.GroupName, CallBackStatus::CALL_START, e.name);
}

void UpdateResourceService::OnChanged(const vk::fw::ResourceUpdateChangedEventArgs& e) {
  UpdateData* d = Find(e.name);
  if (!d) {
    Log::Warning("Update resource '" + e.name + "' is invalid.");
    return;
  }
  d->Length = e.currentLength;
  mCurLength = doneLength_ + e.currentLength;
  const std::string group = d->GroupName;
  Call(group, CallBackStatus::CALL_UPDATE, e.name);
}

void UpdateResourceService::OnSuccess(const vk::fw::ResourceUpdateSuccessEventArgs& e) {
  Log::Info("Update resource '" + e.name + "' success.");
  // The downloaded copy takes the place of the package's entry in the check of the
  // package's files.
  if (auto* resource = GameEntryBase::Resource()) {
    std::string error;
    if (!RecordDownloadedResource(resource->ReadWritePath(), e.name, e.downloadPath, error))
      Log::Error("Update resource '" + e.name + "': its hash was not recorded (" + error + ").");
  }
  UpdateData* d = Find(e.name);
  if (!d) {
    Log::Warning("Update resource '" + e.name + "' is invalid.");
    return;
  }
  d->Length = e.length;
  doneLength_ += e.length;
  mCurLength = doneLength_;
  GMDebug::Log("Success=" + e.name + "=" + std::to_string(e.length));
}

void UpdateResourceService::OnFailure(const vk::fw::ResourceUpdateFailureEventArgs& e) {
  const std::string text = "Update resource '" + e.name + "' failure from '" + e.downloadUri +
                           "' with error message '" + e.errorMessage + "', retry count '" +
                           std::to_string(e.retryCount) + "'.";
  if (e.retryCount >= e.totalRetryCount) {
    Log::Error(text);
    return;
  }
  Log::Warning(text);
  auto it = std::find_if(mUpdateData.begin(), mUpdateData.end(), [&](const UpdateData& d) { return d.Name == e.name; });
  if (it == mUpdateData.end()) {
    Log::Warning("Update failure resource '" + e.name + "' is invalid.");
    return;
  }
  mUpdateData.erase(it);
  mCurLength = doneLength_;
}

void NetworkExtension::TryUpdateResources(UpdateResourceService& service, const std::string& groupName,
                                          UpdateCallBack callBack) {
  TryUpdateResources(service, std::vector<std::string>{groupName}, std::move(callBack));
}

void NetworkExtension::TryUpdateResources(UpdateResourceService& service, std::vector<std::string> groupNames,
                                          UpdateCallBack callBack) {
  auto* resources = GameEntryBase::Resource();
  if (!resources || resources->Mode() != vk::fw::ResourceMode::UpdatableWhilePlaying) groupNames.clear();
  if (!groupNames.empty()) {
    service.UpdateResources(groupNames, std::move(callBack));
    return;
  }
  if (callBack) callBack(CallBackStatus::CALL_SURE, 0, 0, "");
}

}  // namespace Vaskel
