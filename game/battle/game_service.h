#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/battle_event_data.h"
#include "battle/game_rank_data.h"
#include "engine/math.h"
#include "engine/render_texture.h"
#include "engine/timer.h"
#include "framework/event_pool.h"
#include "util/singleton.h"
#include "framework/entity.h"
#include "battle/settlement_data.h"

namespace Vaskel {

class CubeBaseEntity;
class GameBase;
class ModeEntity;

// What a settled battle paid; handed to the result listener and to the settlement.
struct GameResult {
  GameMode mode = GameMode::Null;
  int level = 0;  // the level just played
  int place = 0;
  float accuracy = 0;  // shown accuracy in percent, two decimals, half to even
  int exp = 0;
  int reward = 0;
};

// The one shared object of a battle: the chosen mode, the ranking of the player and the
// robots, the level reached in each mode, the robots' accuracy and the result.
class GameService : public VKInstance<GameService> {
 private:
  std::shared_ptr<vk::engine::RenderTexture> hero3DTexture_;

 public:
  static constexpr const char* WinTimesKey = "GameWinTimes";
  // Whether the last battle settled was not won; absent before the first battle, which
  // tells a new player (no streak yet) from one who has just lost.
  static constexpr const char* LastLostKey = "GameLastLost";
  // The mode of the last battle started, for the home screen's start button.
  static constexpr const char* LastModeKey = "LastGameMode";
  static std::string GameLevelKey(GameMode mode);  // "GameModeLevel" + mode number

  void InitData() override;

  // The picture screens draw a turning hero into (the shop's preview), made on first use.
  static constexpr int Hero3DTextureWidth = 560, Hero3DTextureHeight = 640;
  std::shared_ptr<vk::engine::RenderTexture> Hero3DTexture();

  // Levels per mode, stored under GameLevelKey. A first run stores 1 for every mode.
  void InitLevelData();
  int GetGameLevel(GameMode mode) const;
  void SetGameLevel(GameMode mode, int level);

  // A battle starts: fresh ranking with the player (runner 1) and the robots (2 …).
  void StartGame();
  // The mode of the last battle started (stored); the match mode before any.
  Vaskel::GameMode LastPlayedMode() const;
  // Per-battle choices: robots' rate, places, skins, the settled flag.
  void ResetData();
  void AddRandomRobot(int type);
  // count distinct indexes of 0 … total − 1 by a partial shuffle. A count above total is
  // cut to total (logged), so the pool is never read past its end.
  static std::vector<int> GetRandomSequence(int total, int count);

  // A runner's progress report. Places go out in the order runners first report their
  // last step; an unknown player id is logged and ignored.
  void GameChangeScore(int playerId, int score, float distance, int StepIndex, int TotalSteps, int HeroId);
  // A runner reached its last step (called by the runner itself, on the frame it
  // arrives): gives it its place now, whatever its progress reports said.
  void RunnerFinished(int playerId);
  // Robots (runners 2 …) that arrived at their last step before the player did (all
  // arrived robots while the player is still running).
  int FinishedRobotCount() const;
  // The ranking record of a runner; nullptr when there is none.
  const GameRankData* FindRankData(int playerId) const;

  // One draw against the battle's robot accuracy (chosen once per battle).
  bool GetAiIsCorrect(GameMode mode);
  float CurLevelRate() const { return mCurLevelRate; }
  // A guided first race keeps the robots at the start until the child's first right
  // letter, so a child who is still looking for the key the guide points at cannot
  // lose by hesitating. Every battle starts with the robots free.
  void HoldRobotsForFirstLetter() { robotsHeld_ = true; }
  void ReleaseRobots() { robotsHeld_ = false; }
  bool RobotsHeld() const { return robotsHeld_; }

  // The place the race's end gives: 1 on CompleteSuccess; on CompleteFail 1 + the
  // robots already finished in the match mode and 2 otherwise.
  int PlaceForOutcome(GameState outcome) const;
  // The match and pursuit settlement (the map's result): settles once per level.
  // Place 1 starts the victory camera and settles 5 seconds later; any other place
  // settles at once. False when this level was settled already.
  bool SettleRace(GameState outcome, float standard);
  // The result arithmetic; standard is clamped to [0, 1]. Opens the settlement and
  // keeps the win streak. Settles at most once per level (false when it did already).
  bool CalcGameEnd(float standard, int Rank);
  // The arithmetic alone, for the settlement and for tests.
  static GameResult ComputeResult(float standard, int rank, int playerLevel);
  // Computes the result and stores what it owes (PendingPayment) in the end frame, so
  // a run that ends before the settlement pays loses nothing.
  void RecordResult(float standard, int rank);
  static float RoundShownAccuracy(float standard);
  void OpenSettlementForm(int rank, int exp, int rewardAmount, float standard, SettlementData::OnCallBack back);
  void SetGameWinTimes(int Rank);
  int GetGameWinTimes() const;
  bool LastBattleLost() const;
  bool Settled() const { return mSettled; }
  const GameResult& LastResult() const { return mLastResult; }

  // A hero id for a runner, never one already worn in this battle (nor the player's).
  int RangeSkin();

  // Lookups into the current mode object (nullptr / "" when out of range).
  GameBase* CurrentGame() const;
  // The cube at position cubeIdx of the road's cube list, which the mode keeps in cube
  // index order; nullptr while that cube is still being shown (or was hidden).
  CubeBaseEntity* GetCube(int roadIdx, int cubeIdx) const;
  void AttackCube(int roadIdx, float x);
  std::string GetWordList(int wordIndex) const;
  // Sound 1011 when key and val agree, else 1012.
  void PlaySound(const std::string& key, const std::string& val);
  void SetGameSuccess();
  std::string GameModeType() const { return std::to_string(static_cast<int>(GameMode)); }
  // "mode_level", the analytics level text.
  std::string LevelText() const;

  // Registration of mode objects by their constructors (and removal by destructors).
  void RegisterGame(GameBase* game);
  void UnregisterGame(GameBase* game);

  // Called with every settled result (the executable's trace prints it).
  static inline std::function<void(const GameResult&)> ResultListener;
  // Called with the runner number of each runner arriving at its last step.
  static inline std::function<void(int)> ArrivalListener;
  // Called with every battle state the event pool delivers.
  static inline std::function<void(GameState)> StateListener;

  std::vector<GameRankData> RankDataList;
  Vaskel::GameMode GameMode = Vaskel::GameMode::MatchMode;
  int64_t StartTime = 0;
  int64_t EndTime = 0;
  int32_t OpenSettlementCount = 0;
  vk::engine::Vec3 cameraPos{};
  vk::engine::Quat cameraRotation{};
  GameState gameState = GameState::None;
  std::map<Vaskel::GameMode, GameBase*> GameObjs;
  std::map<Vaskel::GameMode, int32_t> GameLevel;
  std::vector<float> mMinAaccuracyRateArr;
  std::vector<float> mMaxAaccuracyRateArr;
  float mCurLevelRate = 0;
  bool mRateChosen = false;  // a chosen rate of 0 stays chosen
  int32_t mRank = 1;
  std::vector<int32_t> SkinArr;

  ~GameService() override;

 private:
  friend class VKInstance<GameService>;
  GameService() = default;
  void OnGameStateChangeEventArgs(const void* sender, const vk::fw::GameEventArgs& e);
  void OnRankEvent(const void* sender, const vk::fw::GameEventArgs& e);
  void ReadAccuracyBands();
  void ResetRankRecords();
  void SortRanking();
  void SubscribeEvents();

  bool mSettled = false;
  bool levelAdvanced_ = false;   // this battle's win has moved the mode's level on
  bool resultRecorded_ = false;  // this battle's result and payment are stored
  bool robotsHeld_ = false;
  std::vector<int> mArrivalOrder;  // runner numbers in the order they arrived at their last step
  GameResult mLastResult;
  vk::fw::SubscriptionId stateSubscription_{};
  vk::fw::SubscriptionId rankSubscription_{};
  vk::fw::EventComponent* subscribedPool_ = nullptr;
  vk::engine::TimerId settleTimer_{};
};

}  // namespace Vaskel
