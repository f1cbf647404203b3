#pragma once
#include <memory>

#include "profile/gm_user_data.h"
#include "util/singleton.h"

namespace Vaskel {

// Owner of the one player profile. There is no profile until it has been loaded
// (preload does that); UserData() answers null before, so code that runs earlier
// (a quit during start-up) can tell and leave the stored profile alone.
class PlayerService : public Singleton<PlayerService> {
 public:
  GMUserData* UserData() { return userData.get(); }
  bool HasUserData() const { return userData != nullptr; }
  void SetUserData(std::unique_ptr<GMUserData> data) { userData = std::move(data); }

 private:
  std::unique_ptr<GMUserData> userData;
};

}  // namespace Vaskel
