#pragma once
#include "battle/game_base.h"

namespace Vaskel {

class PlayerBaseEntity;

// The hit-brick mode: the player and four robots each smash a road of bricks, one
// brick per letter with a gap after each syllable; a whole syllable typed right sends
// the runner through its bricks. The first to the end wins; the player's place is one
// more than the robots already finished.
class HitBrickGame : public GameBase {
 public:
  static constexpr int GroundTypeId = 1003;
  static constexpr int FinishLineTypeId = 1004;
  static constexpr float BrickSpacing = 0.7f;

  HitBrickGame() : GameBase(Vaskel::GameMode::HitBrickMode) {}
  Vaskel::GameMode GameMode() const override { return Vaskel::GameMode::HitBrickMode; }

  void ResetData() override;
  void InitLevelData() override;
  void AddCubes(const CreatePlayerData& data, int cubeAssetId) override;
  void CreateCube(int cubeAssetId, bool isHero, int cubeIndex, int roadIndex, const std::string& up,
                  const std::string& down, vk::engine::Vec3 pos, int groundType) override;
  void InputWord(const std::string& word) override;
  void EndGame(const PlayerPosData& data) override;

  void CreatePlayer(const CreatePlayerData& data) override;
  void CreateGround();

  // Words of the player's road sent to its runner so far: the runner counts an order
  // only once the event reaches it, and the next word is due from the submit on.
  int heroWordsSent = 0;

  // The word the player's runner takes next: the one a submit is compared with. Empty
  // once every word is sent (or before the runner is shown).
  std::string HeroDueWord() const;
  // Index into wordList of the word due; -1 without a runner.
  int HeroDueIndex() const;

  // Where the finish line of a road of `maxMoveIndex` + 1 letters in `words` words stands.
  static float FinishLineX(int maxMoveIndex, int words) {
    return (static_cast<float>(maxMoveIndex + words + 1) - 0.7f) * BrickSpacing - 0.5f;
  }

 protected:
  bool UsesStackEvents() const override { return true; }

 private:
  PlayerBaseEntity* Hero() const;
};

}  // namespace Vaskel
