#pragma once
#include "battle/battle_events.h"
#include "engine/user_data.h"

namespace Vaskel {

// Hands a request to whichever screens answer it (see BattleScreenEventArgs); with no
// event pool, as in a bare test, nothing happens.
void AskScreens(BattleScreenRequest request, vk::engine::UserData userData = {});

}  // namespace Vaskel
