#include "net/download_service.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/timer.h"
#include "framework/download.h"
#include "profile/file_utils.h"
#include "startup/game_entry_base.h"
#include "util/gm_debug.h"

namespace Vaskel {

using vk::engine::Log;

void DownloadService::InitData() {
  bool ok = subscriptions_.Add<vk::fw::DownloadStartEventArgs>([this](const auto& e) { OnStart(e); }) &&
            subscriptions_.Add<vk::fw::DownloadUpdateEventArgs>([this](const auto& e) { OnUpdate(e); }) &&
            subscriptions_.Add<vk::fw::DownloadSuccessEventArgs>([this](const auto& e) { OnSuccess(e); }) &&
            subscriptions_.Add<vk::fw::DownloadFailureEventArgs>([this](const auto& e) { OnFailure(e); });
  if (!ok) Log::Error("DownloadService: no event pool, so no download will report");
}

bool DownloadService::IsSafeFileName(const std::string& fileName) {
  return !fileName.empty() && fileName.find_first_of("/\\") == std::string::npos &&
         fileName.find("..") == std::string::npos && fileName.find('\0') == std::string::npos;
}

void DownloadService::FailLater(DownloadData data, std::string why) {
  data.ErrorMessage = why;
  Log::Error("DownloadService: " + why);
  auto* engine = vk::engine::Engine::Current();
  if (!engine) return;
  // Answered on the next frame, as every download answers: never inside the request.
  engine->Service<vk::engine::TimerQueue>().AddTimer(0, [data = std::move(data)] {
    if (data.Action) data.Action(CallBackStatus::CALL_FALIED, data);
  });
}

int DownloadService::AddDownload(const std::string& folder, const std::string& fileName, const std::string& uri,
                                 vk::engine::UserData userData, DownloadCallBack callBack) {
  DownloadData data;
  data.DownloadUri = uri;
  data.Action = std::move(callBack);
  if (!IsSafeFileName(fileName)) {
    FailLater(std::move(data), "the file name \"" + fileName + "\" of '" + uri +
                                   "' is empty or leaves its folder (a path separator or \"..\")");
    return 0;
  }
  auto* downloads = GameEntryBase::Download();
  if (!downloads) {
    FailLater(std::move(data), "there is no download manager for '" + uri + "'");
    return 0;
  }
  data.DownloadPath = FileUtils::GetCustomPath(folder) + fileName;
  GMDebug::Log("path=" + data.DownloadPath);
  data.SerialId = downloads->AddDownload(data.DownloadPath, uri, {}, 0, std::move(userData));
  const int id = data.SerialId;
  downloads_.emplace(id, std::move(data));
  return id;
}

void DownloadService::OnStart(const vk::fw::DownloadStartEventArgs& e) {
  auto it = downloads_.find(e.serialId);
  if (it == downloads_.end()) return;
  it->second.CurrentLength = e.currentLength;
  if (it->second.Action) it->second.Action(CallBackStatus::CALL_START, it->second);
}

void DownloadService::OnUpdate(const vk::fw::DownloadUpdateEventArgs& e) {
  auto it = downloads_.find(e.serialId);
  if (it == downloads_.end()) return;
  it->second.CurrentLength = e.currentLength;
  if (e.totalLength > 0) it->second.TotalLength = e.totalLength;
  if (it->second.Action) it->second.Action(CallBackStatus::CALL_UPDATE, it->second);
}

void DownloadService::OnSuccess(const vk::fw::DownloadSuccessEventArgs& e) {
  auto it = downloads_.find(e.serialId);
  if (it == downloads_.end()) return;
  DownloadData data = std::move(it->second);
  downloads_.erase(it);
  data.CurrentLength = e.currentLength;
  if (data.TotalLength == 0) data.TotalLength = e.currentLength;
  GMDebug::Log("DownloadSuccess=" + data.DownloadUri);
  if (data.Action) data.Action(CallBackStatus::CALL_SUCCESS, data);
}

void DownloadService::OnFailure(const vk::fw::DownloadFailureEventArgs& e) {
  auto it = downloads_.find(e.serialId);
  if (it == downloads_.end()) return;
  DownloadData data = std::move(it->second);
  downloads_.erase(it);
  data.ErrorMessage = e.errorMessage;
  Log::Warning("Download failure, download serial id '" + std::to_string(e.serialId) + "', download path '" +
               e.downloadPath + "', download uri '" + e.downloadUri + "', error message '" + e.errorMessage + "'.");
  if (data.Action) data.Action(CallBackStatus::CALL_FALIED, data);
}

}  // namespace Vaskel
