#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "net/event_subscriptions.h"
#include "platform/call_back_status.h"
#include "util/singleton.h"

namespace vk::fw {
struct ResourceUpdateStartEventArgs;
struct ResourceUpdateChangedEventArgs;
struct ResourceUpdateSuccessEventArgs;
struct ResourceUpdateFailureEventArgs;
}  // namespace vk::fw

namespace Vaskel {

// (status, bytes of the group so far, bytes of the group in all, resource or group name)
using UpdateCallBack = std::function<void(CallBackStatus, int64_t current, int64_t total, const std::string& name)>;

// One resource being updated.
struct UpdateData {
  explicit UpdateData(std::string name) : Name(std::move(name)) {}
  std::string Name;
  std::string GroupName;
  int64_t Length = 0;
  int64_t TotalLength = 0;
};

// Updates resource groups one after the other, in request order, and reports each
// group's progress to the callbacks asked for it: CALL_START and CALL_UPDATE per
// resource with the group's bytes, then CALL_SUCCESS or CALL_FALIED once.
class UpdateResourceService : public VKInstance<UpdateResourceService> {
 public:
  void InitData() override {}

  void UpdateResources(const std::vector<std::string>& groupNames, UpdateCallBack callBack);

  const std::string& CurrentGroup() const { return mCurUpdateGroupName; }
  size_t QueuedCount() const { return mUpdateGroupData.size(); }
  bool Subscribed() const { return !subscriptions_.Empty(); }

 private:
  void Subscribe();
  void Unsubscribe();
  void StartFirstGroup();
  void OnGroupComplete(const std::string& group, bool ok);
  void Call(const std::string& group, CallBackStatus status, const std::string& name);
  UpdateData* Find(const std::string& name);

  void OnStart(const vk::fw::ResourceUpdateStartEventArgs& e);
  void OnChanged(const vk::fw::ResourceUpdateChangedEventArgs& e);
  void OnSuccess(const vk::fw::ResourceUpdateSuccessEventArgs& e);
  void OnFailure(const vk::fw::ResourceUpdateFailureEventArgs& e);

  std::deque<std::string> mUpdateGroupData;
  std::vector<UpdateData> mUpdateData;
  std::map<std::string, std::vector<UpdateCallBack>> mCallBackActions;
  std::string mCurUpdateGroupName;
  int64_t mTotalLength = 0;
  int64_t mCurLength = 0;
  // Bytes of the group's resources already complete, under the one in flight.
  int64_t doneLength_ = 0;

  EventSubscriptions subscriptions_;
};

// The entry point for resource updates.
class NetworkExtension {
 public:
  static void TryUpdateResources(UpdateResourceService& service, const std::string& groupName, UpdateCallBack callBack);
  // Outside the updatable resource mode nothing is updated and the callback is
  // answered (CALL_SURE, 0, 0, "") at once.
  static void TryUpdateResources(UpdateResourceService& service, std::vector<std::string> groupNames,
                                 UpdateCallBack callBack);
};

}  // namespace Vaskel
