#pragma once

namespace Vaskel {

// Lets form templates name the battle screens' logic: "GameForm", "GameRankNode",
// "SettlementForm", "GainForm", "CountingForm". Call once at start.
void RegisterBattleFormComponents();

}  // namespace Vaskel
