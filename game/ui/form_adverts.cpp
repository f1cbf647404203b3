#include "ui/form_adverts.h"

#include "platform/platform_component.h"
#include "startup/game_entry.h"
#include "ui/ui_extension.h"
#include "util/gm_debug.h"

namespace Vaskel {

void ShowLoggedAd(AdsType type, const std::string& place) {
  if (auto* platform = GameEntry::Platform())
    platform->ShowAd(type, place, [place](const std::any&, CallBackStatus) { GMDebug::Log("插屏显示成功Id:" + place); });
}

const char* VideoNotPaidText(CallBackStatus status) {
  switch (status) {
    case CallBackStatus::CALL_CANCEL:
    case CallBackStatus::CALL_CLOSE:
    case CallBackStatus::CALL_SKIPPED: return VideoClosedText;
    default: return VideoUnavailableText;
  }
}

void ShowMessage(const std::string& text) {
  if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::MsgDialog, text);
}

}  // namespace Vaskel
