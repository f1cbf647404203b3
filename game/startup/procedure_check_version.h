#pragma once
#include "framework/event_pool.h"
#include "startup/procedure_base.h"

namespace vk::fw {
struct WebRequestSuccessEventArgs;
struct WebRequestFailureEventArgs;
}  // namespace vk::fw

namespace Vaskel {

// Initialises the resources of the app package, then moves on to preloading. Also
// handles the answer of a version server when a request names this procedure.
class ProcedureCheckVersion : public ProcedureBase {
 public:
  bool UseNativeDialog() const override { return true; }

  bool ResourceInitComplete() const { return m_ResourceInitComplete; }
  bool ResourceInitStarted() const { return m_ResourceInitStarted; }
  void RequestVersion();

  void OnWebRequestSuccess(const void* sender, const vk::fw::WebRequestSuccessEventArgs& e);
  void OnWebRequestFailure(const void* sender, const vk::fw::WebRequestFailureEventArgs& e);
  void OnInitResourcesComplete();

 protected:
  void OnEnter(ProcedureOwner& owner) override;
  void OnUpdate(ProcedureOwner& owner, double elapsedSeconds, double realElapsedSeconds) override;
  void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

 private:
  // Starts the initialisation unless one is running or done: a late or repeated answer
  // must not scan the package a second time.
  void InitResourcesOnce();

  bool m_ResourceInitComplete = false;
  bool m_ResourceInitStarted = false;
  vk::fw::SubscriptionId successId_ = 0;
  vk::fw::SubscriptionId failureId_ = 0;
};

}  // namespace Vaskel
