#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/user_data.h"
#include "net/event_subscriptions.h"
#include "platform/call_back_status.h"
#include "util/singleton.h"

namespace vk::fw {
class DownloadComponent;
struct DownloadStartEventArgs;
struct DownloadUpdateEventArgs;
struct DownloadSuccessEventArgs;
struct DownloadFailureEventArgs;
}  // namespace vk::fw

namespace Vaskel {

struct DownloadData;
using DownloadCallBack = std::function<void(CallBackStatus, const DownloadData&)>;

// One download and its progress.
struct DownloadData {
  int SerialId = 0;
  std::string DownloadUri;
  std::string DownloadPath;
  int64_t TotalLength = 0;  // 0 while the server has not said
  int64_t CurrentLength = 0;
  DownloadCallBack Action;
  std::string ErrorMessage;  // set on failure
};

// Saves remote files into folders of the device through the download manager, with
// progress reported to each download's callback: CALL_START, CALL_UPDATE as bytes
// arrive, then CALL_SUCCESS once the file is complete under its name, or CALL_FALIED.
class DownloadService : public VKInstance<DownloadService> {
 public:
  void InitData() override;

  // Downloads `uri` to the custom folder `folder` under `fileName`. A file name that
  // is empty, holds a path separator or ".." is refused: the callback is answered
  // CALL_FALIED on the next frame and nothing is fetched. Answers the serial id, or 0.
  int AddDownload(const std::string& folder, const std::string& fileName, const std::string& uri,
                  vk::engine::UserData userData, DownloadCallBack callBack);
  static bool IsSafeFileName(const std::string& fileName);

  bool HasDownload(int serialId) const { return downloads_.contains(serialId); }

 private:
  void OnStart(const vk::fw::DownloadStartEventArgs& e);
  void OnUpdate(const vk::fw::DownloadUpdateEventArgs& e);
  void OnSuccess(const vk::fw::DownloadSuccessEventArgs& e);
  void OnFailure(const vk::fw::DownloadFailureEventArgs& e);
  void FailLater(DownloadData data, std::string why);

  std::map<int, DownloadData> downloads_;
  EventSubscriptions subscriptions_;
};

}  // namespace Vaskel
