#include "battle/ask_screens.h"

#include "startup/game_entry.h"

namespace Vaskel {

void AskScreens(BattleScreenRequest request, vk::engine::UserData userData) {
  if (auto* events = GameEntry::Event())
    events->FireNow(nullptr, BattleScreenEventArgs(request, std::move(userData)));
}

}  // namespace Vaskel
