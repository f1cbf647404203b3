/*
 * Creates the list of self-saving records on first use; after the registered callback deletes it,
 * Instance() would build a new, empty one.
 */
#include "profile/data_manager.h"

namespace Vaskel {

namespace {
DataManager* gManager = nullptr;
}

DataManager& DataManager::Instance() {
  if (!gManager) {
    gManager = new DataManager();
    InstanceLifetime::Register([] {
      delete gManager;
      gManager = nullptr;
    });
  }
  return *gManager;
}

bool DataManager::HasInstance() { return gManager != nullptr; }

}  // namespace Vaskel
