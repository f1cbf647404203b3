#pragma once
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_event_data.h"
#include "battle/battle_events.h"
#include "battle/camera_follow.h"
#include "learning/syllable_tally.h"
#include "engine/math.h"
#include "engine/timer.h"
#include "framework/entity.h"
#include "framework/data_table.h"
#include "framework/event_pool.h"
#include "startup/game_entry.h"

namespace Vaskel {

// What a mode object keeps of the entities shown during its battle, so that it can
// hide them when it clears up. Entity logics that a mode must track (cubes, block
// runners, grounds, finish lines) implement this beside their entity base.
enum class ModeEntityKind { Cube, Runner, Ground, Arrival };
class ModeEntity {
 public:
  virtual ~ModeEntity() = default;
  virtual ModeEntityKind GetModeEntityKind() const = 0;
  virtual int ModeRoadIndex() const { return 0; }
  virtual bool ModeIsHero() const { return false; }
  // Cubes: their index along the road (the registry keeps each road in this order).
  virtual int ModeCubeIndex() const { return 0; }
  // Runners: the hero they wear, whether they have finished, and the win pose.
  virtual int ModeHeroId() const { return 0; }
  virtual bool ModeArriveEnd() const { return false; }
  virtual void ModePlayWin() {}
  // Grounds outside the stack mode are told the road's length (letters + words).
  virtual void ResetGround(int /*length*/) {}
  // Hit-brick smashing: true when this cube takes the hit at x.
  virtual bool CheckBeAtt(float /*x*/) { return false; }
};

// The life every battle mode shares: a reset that loads the level's text and counts
// down "3", "2", "1", "GO", the registry of the entities the mode shows, the clearing
// that hides them, the restart, the letter check and the victory camera.
class GameBase {
 public:
  static constexpr std::array<const char*, 4> countDownStr{"3", "2", "1", "GO"};
  static constexpr int CountDownSteps = 4;
  // The asset type of the block modes' bricks and tower blocks.
  static constexpr int CubeAssetId = 2001;

  // Registers the object with the game service under its mode.
  explicit GameBase(Vaskel::GameMode mode);
  virtual ~GameBase();
  GameBase(const GameBase&) = delete;
  GameBase& operator=(const GameBase&) = delete;

  virtual Vaskel::GameMode GameMode() const = 0;
  virtual void Initialize();
  virtual void ResetData();
  virtual void InitLevelData();
  virtual void Shutdown();
  virtual void Update(float elapseSeconds, float realElapseSeconds);
  virtual void OnShowEntitySuccess(const void* sender, const vk::fw::GameEventArgs& e);
  virtual void OnGameEvent(const void* sender, const vk::fw::GameEventArgs& e);
  virtual void EndGame(const PlayerPosData& data);
  virtual void AddCubes(const CreatePlayerData& data, int cubeAssetId);
  // The ground asks for a road's runner and cubes (the block modes).
  virtual void CreatePlayer(const CreatePlayerData& /*data*/) {}
  // Shows a cube (group "Wall") and, for the player's road, records its letter.
  virtual void CreateCube(int cubeAssetId, bool isHero, int cubeIndex, int roadIndex, const std::string& up,
                          const std::string& down, vk::engine::Vec3 pos, int groundType);
  virtual void InputWord(const std::string& word);
  virtual void ShowSuccessMainCamera(float realElapseSeconds);
  virtual void SuccessMainCameraMoveEnd();
  virtual void GameStart() {}
  // Whether the runner of that road still plays (a stack robot under water does not).
  virtual bool RoadInPlay(int /*road*/) const { return true; }

  void RestartGame();
  // The player's syllables as answered so far (the block modes), for the mistake book.
  const SyllableTally& Tally() const { return tally_; }
  void InitMainCamera();
  void ClearEntitys();
  void ShowCountDown(float time);

  // Play runs from "GO" on: the step that shows it also fires Resume.
  bool PlayStarted() const { return countDownIdx >= CountDownSteps; }
  // The row of a level table to play for `level`: past the last row a row drawn from
  // [1, rows), and row 1 when the table has one row (that draw would be empty).
  static int LevelRowId(int level, int rows);
  // Empties the level text, then takes the row of the mode's level from its table (the
  // row's Text and Spell); nullptr, logged, when the table or the row is missing.
  template <class Row>
  const Row* LoadLevelRow(const char* who) {
    contentText.clear();
    contentSpell.clear();
    wordList.clear();
    MaxMoveIndex = 0;
    auto* tables = GameEntry::DataTable();
    auto* table = tables ? tables->GetDataTable<Row>() : nullptr;
    if (!table) {
      LevelRowMissing(who, std::string(Row::TableName) + " is not loaded");
      return nullptr;
    }
    const int id = LevelRowId(ModeLevel(), table->Count());
    const Row* row = table->GetDataRow(id);
    if (!row) LevelRowMissing(who, std::string(Row::TableName) + " has no row " + std::to_string(id));
    return row;
  }

  std::map<int, std::string> CubeWords;
  int playerMoveIndex = 0;
  int MaxMoveIndex = 0;
  std::vector<std::string> wordList;
  std::string contentSpell;
  std::string contentText;
  int heroEntity = 0;                       // entity id; 0 when none
  std::vector<int> PlayerEntitys;           // entity ids
  std::map<int, std::vector<int>> RoadCubes;  // entity ids per road, in show order
  std::vector<int> mGroundEntitys;
  std::vector<int> mArrivalEntitys;
  vk::engine::TimerId cutDown{};
  int countDownIdx = 0;
  int TotalPressCount = 0;
  int CorrectPressCount = 0;
  // The victory fly-in's state (mSuccess starts it).
  CameraFollow::VictoryMove victoryMove;
  int mCalcHeroWordIdx = 0;
  bool mGameOver = false;

  // Where the victory camera takes the player's runner from when the mode shows no
  // runner of its own (the road races' level entity sets it).
  static inline std::function<std::optional<vk::engine::Vec3>()> RoadRunnerPosition;
  // The battle background switch of the main camera (set by the camera's script).
  static inline std::function<void(bool)> ShowBattleBg;

 protected:
  // Whether the mode listens to the block-mode events.
  virtual bool UsesStackEvents() const { return false; }
  std::optional<vk::engine::Vec3> HeroPosition() const;
  int ModeLevel() const;
  static void LevelRowMissing(const char* who, const std::string& what);
  // The logic of a shown entity the mode registered; nullptr when it is gone.
  ModeEntity* ModeEntityOf(int entityId) const;
  // Shows a block runner of the road at `pos`, starting `cubeIndex` cubes in.
  void ShowRunner(const CreatePlayerData& road, vk::engine::Vec3 pos, int cubeIndex);
  // The end of the letter-by-letter battle, over `lettersDue` letters to type.
  void EndGameOver(const PlayerPosData& data, int lettersDue);
  // Letters the player had to answer so far (marks skipped, the letter now due
  // counted once it was tried).
  int LettersDueSoFar() const;
  // The block modes' player syllables go to the mistake book, once per battle.
  void RecordMistakes();
  // Says syllable `index`, just answered right.
  void SaySyllable(int index) const;
  // The letters the blocks of syllable `index` show: as school writes them while the
  // tone setting is on and the level has a toned spelling, else the letters typed.
  std::vector<std::string> ShownLetters(size_t index) const;

  SyllableTally tally_;

 private:
  void OnCountDown();
  std::vector<std::string> spoken_;      // what is said as each syllable is done
  std::vector<std::string> toned_;       // the level's toned syllables; empty when not shown
  bool mistakesRecorded_ = false;
  vk::fw::SubscriptionId showSubscription_ = 0;
  vk::fw::SubscriptionId stackSubscription_ = 0;
};

}  // namespace Vaskel
