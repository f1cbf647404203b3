#include "battle/stack_game.h"

#include "battle/arrival_entity.h"
#include "battle/battle_events.h"
#include "battle/battle_world.h"
#include "battle/game_service.h"
#include "battle/ground_entity.h"
#include "battle/player_base_entity.h"
#include "data/gm_level_info4.h"
#include "entity/entity_extension.h"
#include "framework/data_table.h"
#include "startup/game_entry.h"
#include "util/gm_debug.h"
#include "util/utf8.h"

namespace Vaskel {

StackGame::~StackGame() { CancelWaterTimer(); }

void StackGame::CancelWaterTimer() {
  if (auto* timers = BattleTimers(); timers && mWarterMoveTime) timers->RemoveTimer(mWarterMoveTime);
  mWarterMoveTime = {};
}

void StackGame::ResetData() {
  // A rise armed in the last battle never fires into this one.
  CancelWaterTimer();
  mWarterTargetPos = vk::engine::Vec3::Zero();
  mGroundEntity = 0;
  drowning_ = false;
  drownedRoads_.clear();
  GameBase::ResetData();
  CreateGround();
  mGameOver = false;
}

void StackGame::CreateGround() {
  if (auto* em = GameEntry::Entity())
    EntityExtension::ShowNewGroundEntity<GroundEntity>(*em, std::make_shared<GroundEntityData>(GroundTypeId));
}

void StackGame::InitLevelData() {
  const auto* row = LoadLevelRow<GMLevelInfo4>("StackGame");
  if (!row) return;
  // The marks stay: they are blocks of the tower that answer themselves.
  contentText = row->Text;
  contentSpell = row->Spell;
  GameBase::InitLevelData();
}

void StackGame::Shutdown() {
  GameBase::Shutdown();
  CancelWaterTimer();
  mWarterTargetPos = vk::engine::Vec3::Zero();
}

void StackGame::CreatePlayer(const CreatePlayerData& data) { ShowRunner(data, data.Position, 0); }

void StackGame::AddCubes(const CreatePlayerData& data, int cubeAssetId) {
  int n = 0;
  for (size_t i = 0; i < wordList.size(); ++i) {
    const auto letters = SplitUtf8(wordList[i]);
    const auto shown = ShownLetters(i);
    for (size_t j = 0; j < letters.size(); ++j, ++n) {
      CreateCube(cubeAssetId, data.IsHero, n, data.RoadIndex, shown[j], "", data.Position, data.groundType);
      // The answer stays the letter typed, whatever the block shows.
      if (data.IsHero) CubeWords[n] = std::string(letters[j].bytes);
    }
  }
  if (!data.IsHero) return;
  auto* em = GameEntry::Entity();
  if (!em) return;
  for (int x = -10; x <= 10; ++x) {
    auto marker = std::make_shared<ArrivalEntityData>(MarkerTypeId);
    marker->mPos = {static_cast<float>(x), static_cast<float>(n) - 1.5f, 0.5f};
    EntityExtension::ShowArrivalEntity<ArrivalEntity>(*em, std::move(marker));
  }
}

void StackGame::CreateCube(int cubeAssetId, bool isHero, int cubeIndex, int roadIndex, const std::string& up,
                           const std::string& down, vk::engine::Vec3 pos, int groundType) {
  GameBase::CreateCube(cubeAssetId, isHero, cubeIndex, roadIndex, up, down, pos + vk::engine::Vec3{0, 0.5f, 0},
                       groundType);
}

GroundEntity* StackGame::Ground() const { return dynamic_cast<GroundEntity*>(ModeEntityOf(mGroundEntity)); }

void StackGame::GameStart() {
  mGroundEntity = mGroundEntitys.empty() ? 0 : mGroundEntitys.front();
  auto* ground = Ground();
  auto* water = ground ? ground->Water() : nullptr;
  if (!water) {
    GMDebug::Error("StackGame: the stack ground has no \"Water\"; the water stays where it is");
    return;
  }
  mWarterTargetPos = water->GetTransform().Position();
  WaterMoveCountdown();
}

void StackGame::WaterMoveCountdown() {
  auto* timers = BattleTimers();
  if (!timers) return;
  CancelWaterTimer();
  mWarterMoveTime = timers->AddTimer(WaterWaitSeconds, [this] {
    mWarterMoveTime = {};
    auto* ground = Ground();
    if (auto* water = ground ? ground->Water() : nullptr)
      mWarterTargetPos = water->GetTransform().Position() + vk::engine::Vec3{0, WaterRise, 0};
  });
}

void StackGame::Update(float elapseSeconds, float realElapseSeconds) {
  GameBase::Update(elapseSeconds, realElapseSeconds);
  switch (GameService::Instance().gameState) {
    case GameState::Pause:
    case GameState::CompleteSuccess:
    case GameState::CompleteFail:
      return;
    default:
      OnWaterMove(elapseSeconds);
  }
}

void StackGame::OnWaterMove(float elapseSeconds) {
  if (mWarterTargetPos == vk::engine::Vec3::Zero() || mGameOver) return;
  auto* ground = Ground();
  auto* water = ground ? ground->Water() : nullptr;
  if (!water) return;
  auto& t = water->GetTransform();
  vk::engine::Vec3 pos = t.Position();
  if (pos == mWarterTargetPos) return;
  // Straight up: the target only ever differs in height, and a blend through the
  // origin (as a turn between opposite vectors would take) would sink the water.
  pos = vk::engine::Lerp(pos, mWarterTargetPos, std::min(1.0f, elapseSeconds * WaterSpeed));
  t.SetPosition(pos);
  auto underWater = [&](const PlayerBaseEntity& runner) {
    return runner.CachedTransform().Position().y + DrownDepth <= pos.y;
  };
  // The child is looked at first, so a child under water loses even when the robot
  // went under in the same frame.
  if (auto* hero = dynamic_cast<PlayerBaseEntity*>(ModeEntityOf(heroEntity)); hero && underWater(*hero)) {
    PlayerPosData side;
    side.RoadIndex = 2;  // the robot's side wins
    drowning_ = true;
    EndGame(side);
    drowning_ = false;
    CancelWaterTimer();
    mGameOver = true;
    return;
  }
  // A drowned robot only drops out: the win is the child's own tower reaching its top,
  // never a wait for a robot that stood still.
  for (int id : PlayerEntitys) {
    auto* runner = dynamic_cast<PlayerBaseEntity*>(ModeEntityOf(id));
    if (!runner || runner->IsHero() || !runner->entityData || !underWater(*runner)) continue;
    drownedRoads_.insert(runner->entityData->RoadIndex);
  }
  if (vk::engine::Distance(pos, mWarterTargetPos) < WaterArrived && !mWarterMoveTime) WaterMoveCountdown();
}

bool StackGame::RoadInPlay(int road) const { return drownedRoads_.count(road) == 0; }

void StackGame::EndGame(const PlayerPosData& data) {
  // A robot under water may still finish a block it had begun; that decides nothing.
  if (!drowning_ && !RoadInPlay(data.RoadIndex)) return;
  CancelWaterTimer();
  // A battle cut short by the water is judged on the letters that were due so far.
  EndGameOver(data, drowning_ ? LettersDueSoFar() : MaxMoveIndex);
}

}  // namespace Vaskel
