/*
 * Gives the analytics events fixed numbers, which StatisticsService writes as decimal event ids
 * and uses to look up the statistics table. Changing a value therefore changes both the recorded
 * id and the row found.
 */
#pragma once

namespace Vaskel {

// The numbered analytics events; the value is the event id.
enum class StatisticsConstants {
  AdShow = 1000,
  AdRequestVideo = 1001,
  AdFail = 1002,
  AdSuccess = 1003,
  AdClick = 1004,
  Unused2000 = 2000,
  CheckinOpen = 3000,
  CheckinClose = 3001,
  CheckinReward = 3002,
  SettingOpen = 4000,
  SettingSwitchOff = 4001,
  ShopOpen = 5000,
  ShopClose = 5001,
  ShopBuyHero = 5002,
  BattleStart = 6000,
  BattleWin = 6001,
  BattleLose = 6002,
  BattleEnd = 6003,
  SettlementVideo = 6004,
  SettlementHomeFirst = 6005,
  BattleRestart = 6006,
  SettlementHome = 6007,
  PlayerLevel = 7000,
  DiamondBalance = 7001,
  SettlementFigures = 7002,
};

}  // namespace Vaskel
