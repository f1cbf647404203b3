/*
 * Groups fixed strings and numbers in nested structs that are used without an instance. Two groups
 * also compute: one builds a setting key by putting a group name into a pattern, the other turns a
 * layer name into the engine's id for it. Nothing here holds changeable state.
 */
#pragma once
#include <string>
#include <string_view>

#include "engine/layers.h"

namespace Vaskel {

// The game's named keys and values.
struct Constant {
  struct Setting {
    static constexpr const char* Language = "Setting.Language";
    // A pattern, not a key: it has to pass through Fill before it names an entry.
    static constexpr const char* SoundGroupMuted = "Setting.{0}Muted";
    static constexpr const char* SoundGroupVolume = "Setting.{0}Volume";
    // These fixed keys spell out what the patterns give for the same group: GroupMuted("Music")
    // also yields "Setting.MusicMuted". A change to a pattern or to one of these must be made in
    // both, or the two routes reach different entries.
    static constexpr const char* MusicMuted = "Setting.MusicMuted";
    static constexpr const char* MusicVolume = "Setting.MusicVolume";
    static constexpr const char* SoundMuted = "Setting.SoundMuted";
    static constexpr const char* SoundVolume = "Setting.SoundVolume";
    static constexpr const char* UISoundMuted = "Setting.UISoundMuted";
    static constexpr const char* UISoundVolume = "Setting.UISoundVolume";
    // "Setting.{0}Muted" / "Setting.{0}Volume" with the group name in place of {0}.
    static std::string GroupMuted(std::string_view group) { return Fill(SoundGroupMuted, group); }
    static std::string GroupVolume(std::string_view group) { return Fill(SoundGroupVolume, group); }
    static std::string Fill(std::string_view format, std::string_view value) {
      std::string s(format);
      // Replaces the first {0} only, and a format without one comes back unchanged. For
      // "Setting.{0}Volume" and "UISound", p is 8, and the three characters there give way to the
      // name, which makes "Setting.UISoundVolume".
      if (auto p = s.find("{0}"); p != std::string::npos) s.replace(p, 3, value);
      return s;
    }
  };
  struct DataKey {
    // Same text as PlayerService::SaveDataKey, so the two must stay alike. The odd spelling has to
    // stay as well: an entry stored under it would not be found under a corrected one.
    static constexpr const char* UsetData = "UsetData";
    static constexpr const char* NeedOffLine = "play.needOffLine";
    static constexpr const char* OfflineTime = "play.offlineTime";
    static constexpr const char* VibrateSwitch = "VibrateSwitch";
    static constexpr const char* GameModeLevel = "GameModeLevel";
    static constexpr const char* GameWinTimes = "GameWinTimes";
    static constexpr const char* GuideKey = "GuideKey";
    static constexpr float BombTime = 2.25f;
    static constexpr int MaxBombNum = 8;
  };
  struct ProcedureData {
    static constexpr const char* GameMode = "GameMode";
  };
  struct Player {
    // The literal is what gets compared, so its spelling must match wherever the same text is
    // written out by hand.
    static constexpr const char* FristOpen = "FristOpen";
    static constexpr const char* HeroAndTrackData = "HeroAndTrackData";
    static constexpr const char* DefaultHeroId = "DefaultHeroId";
    static constexpr const char* CanMove = "CanMove";
    static constexpr int HalfLevel1HorizontalDis = 30;
  };
  struct UI {
    static constexpr const char* IsAppLaunch = "IsAppLaunch";
    static constexpr int NormalDiamondNum1 = 1;
    static constexpr int NormalDiamondNum2 = 2;
    static constexpr int VideoDiamondMultiple = 10;
    static constexpr int VideoDiamondNum = 20;
    static constexpr float VideoCountDown = 10.0f;
    static constexpr int DamiondsExchageTiLi = 100;
    static constexpr int GetTiLi = 20;
    static constexpr int AdverExchageTiLi = 5;
    static constexpr int TeShuBompNumber = 5;
    static constexpr float CountTimer = 3.0f;
    static constexpr float AddScoreTimer = 3.0f;
    static constexpr float BrickStartForce = 10.0f;
    static constexpr int SkillSlotUnLockCost = 2000;
  };
  struct Notification {
    // The numeric ids below are all different. A new one should be too, or a receiver that goes by
    // the number alone can't tell two events apart.
    static constexpr const char* ShowInterstitial = "ShowInterstitial";
    static constexpr const char* TD_UserID = "TD_UserID";
    static constexpr int EventId_ResultLayer = 1000;
    static constexpr int EventId_Loading = 1001;
    static constexpr int EventId_OnPause = 1002;
    static constexpr int EventId_GamingLayer = 1003;
    static constexpr int EventId_Buy = 2002;
    static constexpr int EventId_Player = 4000;
    static constexpr int EventId_CurrencyNode = 4001;
    static constexpr int EventId_Achieve = 5000;
    static constexpr int EventId_Mission = 5001;
  };
  // Several kinds share a number, such as the three at 100, so the number alone sets no order
  // among them.
  struct AssetPriority {
    static constexpr int ConfigAsset = 100;
    static constexpr int DataTableAsset = 100;
    static constexpr int DictionaryAsset = 100;
    static constexpr int FontAsset = 50;
    static constexpr int MusicAsset = 20;
    static constexpr int SceneAsset = 0;
    static constexpr int SoundAsset = 30;
    static constexpr int UIFormAsset = 50;
    static constexpr int UISoundAsset = 30;
    static constexpr int HeroAsset = 0;
    static constexpr int EnemyAsset = 30;
  };
  // The literals must match the names in the engine's layer table, and some differ from their
  // constants: "2D" for the orthographic layer, "Top" for the effect one. Since ids are found by
  // name, renumbering the layers needs no change here.
  struct Layer {
    static constexpr const char* DefaultLayerName = "Default";
    static constexpr const char* UILayerName = "UI";
    static constexpr const char* OrthographicLayerName = "2D";
    static constexpr const char* ObstacleLayerName = "Obstacle";
    static constexpr const char* LevelLayerName = "LevelLayer";
    static constexpr const char* PlayerLayerName = "Player";
    static constexpr const char* AILayerName = "AI";
    static constexpr const char* RoleRendererLayerName = "RoleRenderer";
    static constexpr const char* HPLayerName = "HP";
    static constexpr const char* EffectTopLayerName = "Top";
    static constexpr const char* EndLineLayerName = "EndLine";
    static constexpr const char* DeadLayerName = "Dead";
    static constexpr const char* DiamondLayerName = "Diamond";
    static constexpr int MaxSortingOrder = 20000;
    // Ids from the engine's layer table, looked up on first use (-1 for an undefined name).
    static int DefaultLayerId() { return Id(DefaultLayerName); }
    static int UILayerId() { return Id(UILayerName); }
    static int OrthographicLayerId() { return Id(OrthographicLayerName); }
    static int ObstacleLayerId() { return Id(ObstacleLayerName); }
    static int LevelLayerId() { return Id(LevelLayerName); }
    static int PlayerLayerId() { return Id(PlayerLayerName); }
    static int AILayerId() { return Id(AILayerName); }
    static int RoleRendererLayerId() { return Id(RoleRendererLayerName); }
    static int HPLayerId() { return Id(HPLayerName); }
    static int EffectTopLayerId() { return Id(EffectTopLayerName); }
    static int EndLineLayerId() { return Id(EndLineLayerName); }
    static int DeadLayerId() { return Id(DeadLayerName); }

   private:
    // Asks the table on each call and keeps no copy. Test for -1 before building a mask from the
    // result, because shifting by a negative count is undefined in C++.
    static int Id(const char* name) { return vk::engine::LayerTable::NameToLayer(name); }
  };
  // Not listed by value: from low to high they run Car 30, BigHammer 50, Hammer 80, Board 90, Box
  // 100. The gaps leave room to put a new value between two others.
  struct Order {
    static constexpr int Board = 90;
    static constexpr int BigHammer = 50;
    static constexpr int Hammer = 80;
    static constexpr int Box = 100;
    static constexpr int Car = 30;
  };
  // Both are negative, so they can't equal a serial number that counts up from zero.
  struct EntitySerialId {
    static constexpr int NewSceneObject = -1;
    static constexpr int Ball = -2;
  };
};

}  // namespace Vaskel
