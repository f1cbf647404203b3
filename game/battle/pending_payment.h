#pragma once
#include <cstdint>
#include <optional>
#include <tuple>

#include "engine/json_fields.h"

namespace Vaskel {

// What a settled battle still owes the player. It is stored in the same frame as the
// level advance, so the store never holds a won level without its reward; whichever
// way the reward is paid (a settlement button, the video, the next start) clears it in
// the frame that pays.
struct PendingPayment {
  static constexpr const char* StoreKey = "PendingPayment";

  int32_t mode = 0;
  int32_t level = 0;  // the level played
  int32_t place = 0;
  int32_t coins = 0;
  int32_t exp = 0;
  // A win's settlement offers the five-fold video until the video has paid.
  bool videoOpen = false;

  bool operator==(const PendingPayment&) const = default;
  static constexpr auto Fields = std::tuple{
      vk::engine::Field("mode", &PendingPayment::mode),       vk::engine::Field("level", &PendingPayment::level),
      vk::engine::Field("place", &PendingPayment::place),     vk::engine::Field("coins", &PendingPayment::coins),
      vk::engine::Field("exp", &PendingPayment::exp),         vk::engine::Field("videoOpen", &PendingPayment::videoOpen)};

  // The stored record, when there is one that reads; a damaged one is kept aside.
  static std::optional<PendingPayment> Stored();
  static void Store(const PendingPayment& payment);
  static void Clear();
  // Pays what a stored record owes (coins and experience, once) and clears it. Used at
  // start-up for a reward the last run did not pay, and before a new result would
  // replace an unpaid one. False when nothing was owed.
  static bool PayOutstanding(const char* why);
};

}  // namespace Vaskel
