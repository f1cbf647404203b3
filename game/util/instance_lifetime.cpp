/*
 * Keeps a stack of destroy callbacks and runs them from the newest down.
 */
#include "util/instance_lifetime.h"

#include <vector>

namespace Vaskel {

namespace {
std::vector<std::function<void()>>& Destroyers() {
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

void InstanceLifetime::Register(std::function<void()> destroy) { Destroyers().push_back(std::move(destroy)); }

void InstanceLifetime::TearDownAll() {
  auto& list = Destroyers();
  while (!list.empty()) {
    auto destroy = std::move(list.back());
    // Removed before it runs, because destroy() may register a new instance, which must become the
    // new last entry.
    list.pop_back();
    destroy();
  }
}

int InstanceLifetime::LiveCount() { return static_cast<int>(Destroyers().size()); }

}  // namespace Vaskel
