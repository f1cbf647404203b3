#include "battle/pending_payment.h"

#include <string>

#include "framework/setting.h"
#include "profile/player_service.h"
#include "profile/stored_record.h"
#include "util/gm_debug.h"

namespace Vaskel {

std::optional<PendingPayment> PendingPayment::Stored() {
  PendingPayment payment;
  if (LoadStoredRecord(StoreKey, payment) != StoredRecordState::Loaded) return std::nullopt;
  return payment;
}

void PendingPayment::Store(const PendingPayment& payment) { SaveStoredRecord(StoreKey, payment); }

void PendingPayment::Clear() {
  if (auto* store = RecordStore(); store && store->HasSetting(StoreKey)) store->RemoveSetting(StoreKey);
}

bool PendingPayment::PayOutstanding(const char* why) {
  auto owed = Stored();
  if (!owed) {
    // A damaged record was kept aside by the read; it cannot be paid, and must not be
    // read again on every start.
    Clear();
    return false;
  }
  auto& player = PlayerService::Instance();
  if (!player.HasUserData()) return false;
  GMDebug::Log(std::string("paying the reward of mode ") + std::to_string(owed->mode) + " level " +
               std::to_string(owed->level) + " left unpaid (" + why + "): " + std::to_string(owed->coins) +
               " coins, " + std::to_string(owed->exp) + " experience");
  if (owed->coins > 0) player.AddGold(owed->coins, true);
  if (owed->exp > 0) player.SetExp(owed->exp);
  Clear();
  return true;
}

}  // namespace Vaskel
