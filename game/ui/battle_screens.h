#pragma once

namespace vk::fw {
class EventComponent;
}

namespace Vaskel {

// The screens' answer to what the battle asks of them (BattleScreenEventArgs): the
// HUD, the home screen giving way, the settlement, the countdown's steps and the
// guide waiting for "GO". Subscribed once, when the game's event pool is made.
void AnswerBattleScreens(vk::fw::EventComponent& events);

}  // namespace Vaskel
