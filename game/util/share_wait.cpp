/*
 * Hands out shared wait objects, each built on first request and kept until the program ends, so
 * callers may hold the references.
 */
#include "util/share_wait.h"

#include <map>
#include <memory>

namespace Vaskel {

namespace {
// Node-based maps keep every handed-out reference valid as more lengths are added.
template <class W>
const W& Shared(double seconds) {
  // Each wait type gets its own map, so 0.5 scaled and 0.5 realtime seconds stay separate objects.
  static std::map<double, std::unique_ptr<W>> waits;
  auto& slot = waits[seconds];
  // A new key starts with a null pointer, which marks the first request.
  if (!slot) slot = std::make_unique<W>(W{seconds});
  return *slot;
}
}  // namespace

const vk::engine::WaitForEndOfFrame& ShareWait::EndOfFrame() {
  static const vk::engine::WaitForEndOfFrame wait{};
  return wait;
}

const vk::engine::WaitForFixedUpdate& ShareWait::FixedUpdate() {
  static const vk::engine::WaitForFixedUpdate wait{};
  return wait;
}

const vk::engine::WaitForSeconds& ShareWait::ForSeconds(double seconds) {
  return Shared<vk::engine::WaitForSeconds>(seconds);
}

const vk::engine::WaitForSecondsRealtime& ShareWait::ForRealtime(double seconds) {
  return Shared<vk::engine::WaitForSecondsRealtime>(seconds);
}

}  // namespace Vaskel
