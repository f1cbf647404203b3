#include "startup/procedure_check_version.h"

#include "engine/log.h"
#include "engine/user_data.h"
#include "framework/resource.h"
#include "framework/web_request.h"
#include "profile/player_service.h"
#include "startup/app_version.h"
#include "startup/game_entry.h"
#include "startup/gm_config_component.h"
#include "startup/procedure_preload.h"
#include "startup/version_info.h"
#include "util/utf8.h"

namespace Vaskel {

void ProcedureCheckVersion::OnEnter(ProcedureOwner& owner) {
  ProcedureBase::OnEnter(owner);
  m_ResourceInitComplete = false;
  auto* events = GameEntry::Event();
  successId_ = events->Subscribe<vk::fw::WebRequestSuccessEventArgs>(
      [this](const void* sender, const vk::fw::WebRequestSuccessEventArgs& e) { OnWebRequestSuccess(sender, e); });
  failureId_ = events->Subscribe<vk::fw::WebRequestFailureEventArgs>(
      [this](const void* sender, const vk::fw::WebRequestFailureEventArgs& e) { OnWebRequestFailure(sender, e); });
  InitResourcesOnce();
}

void ProcedureCheckVersion::OnUpdate(ProcedureOwner& owner, double elapsedSeconds, double realElapsedSeconds) {
  ProcedureBase::OnUpdate(owner, elapsedSeconds, realElapsedSeconds);
  // The state changes here rather than in the resource callback, so the change is made from an
  // update with the owner at hand.
  if (!m_ResourceInitComplete) return;
  ChangeState<ProcedurePreload>(owner);
}

void ProcedureCheckVersion::OnLeave(ProcedureOwner& owner, bool isShutdown) {
  ProcedureBase::OnLeave(owner, isShutdown);
  // The event service may already be gone at this point, so it is checked before the ids are given
  // back.
  if (auto* events = GameEntry::Event()) {
    events->Unsubscribe(successId_);
    events->Unsubscribe(failureId_);
  }
  successId_ = failureId_ = 0;
}

void ProcedureCheckVersion::RequestVersion() { InitResourcesOnce(); }

void ProcedureCheckVersion::InitResourcesOnce() {
  if (m_ResourceInitStarted) return;
  // Set before the call, so that a callback or answer arriving while InitResources runs cannot
  // start it again.
  m_ResourceInitStarted = true;
  GameEntry::Resource()->InitResources([this] { OnInitResourcesComplete(); });
}

void ProcedureCheckVersion::OnInitResourcesComplete() {
  m_ResourceInitComplete = true;
  vk::engine::Log::Info("Init resources complete.");
  auto* config = GameEntry::GmConfig();
  if (config && config->AskServerConditions && !config->ServerUrl.empty()) PlayerService::Instance().RequestCondition();
}

void ProcedureCheckVersion::OnWebRequestSuccess(const void*, const vk::fw::WebRequestSuccessEventArgs& e) {
  // The event pool delivers the results of other requests too; the user data tells whether this
  // procedure was named as the sender.
  if (!vk::engine::IsIdentity(e.userData, this)) return;
  std::string text(e.bytes.begin(), e.bytes.end());
  // This default reason is logged when the UTF-8 check fails, because the parser, which can
  // replace it through the pointer, is then not run.
  std::string why = "the answer is not UTF-8 text";
  std::optional<VersionInfo> info;
  if (IsValidUtf8(text)) info = ParseVersionRecord<VersionInfo>(text, &why);
  if (!info) {
    vk::engine::Log::Error("Parse VersionInfo failure. (" + e.uri + ": " + why + ")");
    return;
  }
  vk::engine::Log::Info("Latest game version is '" + info->LatestGameVersion + "', local game version is '" +
                        ApplicationVersion + "'.");
  if (info->ForceGameUpdate) return;
  InitResourcesOnce();
}

void ProcedureCheckVersion::OnWebRequestFailure(const void*, const vk::fw::WebRequestFailureEventArgs& e) {
  if (!vk::engine::IsIdentity(e.userData, this)) return;
  // A failure is logged as a warning, not an error, because play goes on without the answer.
  vk::engine::Log::Warning("Check version failure. (" + e.uri + ": " + e.errorMessage + ")");
  // A failed version check never stops the game.
  InitResourcesOnce();
}

}  // namespace Vaskel
