#include "battle/hit_brick_game.h"

#include <algorithm>
#include <cctype>

#include "battle/arrival_entity.h"
#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "battle/ground_entity.h"
#include "battle/player_base_entity.h"
#include "data/gm_level_info3.h"
#include "entity/entity_extension.h"
#include "framework/data_table.h"
#include "startup/game_entry.h"
#include "audio/sound_extension.h"
#include "util/gm_debug.h"
#include "util/string_utils.h"
#include "util/utf8.h"

namespace Vaskel {

namespace {
constexpr const char* kPunctuation = "[\\，\\。\\？\\！\\,\\.\\?\\!]";

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void Fire(std::shared_ptr<vk::fw::GameEventArgs> e) {
  if (auto* events = GameEntry::Event()) events->Fire(nullptr, std::move(e));
}
}  // namespace

void HitBrickGame::ResetData() {
  heroWordsSent = 0;
  GameBase::ResetData();
  CreateGround();
}

void HitBrickGame::CreateGround() {
  if (auto* em = GameEntry::Entity())
    EntityExtension::ShowNewGroundEntity<GroundEntity>(*em, std::make_shared<GroundEntityData>(GroundTypeId));
}

void HitBrickGame::InitLevelData() {
  const auto* row = LoadLevelRow<GMLevelInfo3>("HitBrickGame");
  if (!row) return;
  contentText = StringUtils::RemovePunctuation(row->Text, kPunctuation);
  contentSpell = StringUtils::RemovePunctuation(row->Spell, kPunctuation);
  GameBase::InitLevelData();
  // A syllable emptied by its mark (or a doubled bar) is no word to submit: the box
  // never sends "", and the characters stay in step with the syllables left.
  wordList.erase(std::remove(wordList.begin(), wordList.end(), std::string()), wordList.end());
  if (wordList.empty()) GMDebug::Error("HitBrickGame: the level text \"" + row->Text + "\" has no syllable");
}

void HitBrickGame::CreatePlayer(const CreatePlayerData& data) {
  ShowRunner(data, data.Position + vk::engine::Vec3{-1, 0.5f, 0}, -1);
  auto* em = GameEntry::Entity();
  if (!em || !data.IsHero) return;
  auto finish = std::make_shared<ArrivalEntityData>(FinishLineTypeId);
  finish->mPos = {FinishLineX(MaxMoveIndex, static_cast<int>(wordList.size())), 0, -2};
  EntityExtension::ShowArrivalEntity<ArrivalEntity>(*em, std::move(finish));
}

void HitBrickGame::AddCubes(const CreatePlayerData& data, int cubeAssetId) {
  const auto characters = SplitUtf8(contentText);
  int s = 0;
  for (size_t i = 0; i < wordList.size(); ++i) {
    const auto letters = SplitUtf8(wordList[i]);
    const auto shown = ShownLetters(i);
    for (size_t j = 0; j < letters.size(); ++j) {
      std::string down = j == 0 && i < characters.size() ? std::string(characters[i].bytes) : std::string();
      CreateCube(cubeAssetId, data.IsHero, s + static_cast<int>(j), data.RoadIndex, shown[j], down, data.Position,
                 data.groundType);
      // The answer stays the letter typed, whatever the brick shows.
      if (data.IsHero) CubeWords[s + static_cast<int>(j)] = std::string(letters[j].bytes);
    }
    s += static_cast<int>(letters.size()) + 1;  // the gap after every word
  }
}

void HitBrickGame::CreateCube(int cubeAssetId, bool isHero, int cubeIndex, int roadIndex, const std::string& up,
                              const std::string& down, vk::engine::Vec3 pos, int groundType) {
  GameBase::CreateCube(cubeAssetId, isHero, cubeIndex, roadIndex, up, down, {0, 1, pos.z}, groundType);
}

PlayerBaseEntity* HitBrickGame::Hero() const { return dynamic_cast<PlayerBaseEntity*>(ModeEntityOf(heroEntity)); }

int HitBrickGame::HeroDueIndex() const {
  auto* hero = Hero();
  return hero ? std::max(hero->wordIndex, heroWordsSent) : -1;
}

std::string HitBrickGame::HeroDueWord() const {
  const int due = HeroDueIndex();
  return due >= 0 && due < static_cast<int>(wordList.size()) ? wordList[due] : std::string();
}

void HitBrickGame::InputWord(const std::string& word) {
  if (!PlayStarted() || mGameOver) return;
  GMDebug::Log("输入文字：" + word);
  const int due = HeroDueIndex();
  if (due < 0 || due >= static_cast<int>(wordList.size())) return;  // no runner, or every word is done
  const bool right = Lower(wordList[due]) == Lower(word);
  tally_.OnSyllable(due, word, right);
  if (right) {
    GameService::Instance().ReleaseRobots();
    SaySyllable(due);
    if (mCalcHeroWordIdx == due) {
      ++CorrectPressCount;
      mCalcHeroWordIdx = due + 1;
    }
    heroWordsSent = due + 1;
    PlayerPosData order;
    order.RoadIndex = 1;
    order.MoveNum = static_cast<int>(SplitUtf8(word).size());
    Fire(std::make_shared<NewPlayerEventArgs>(NewPlayerType::ChangePos, vk::engine::UserData(order)));
    ++TotalPressCount;
    SoundExtension::PlaySoundById(1011);
  } else {
    ++mCalcHeroWordIdx;
    SoundExtension::PlaySoundById(1012);
  }
}

void HitBrickGame::EndGame(const PlayerPosData& data) {
  if (data.RoadIndex != 1) return;
  mGameOver = true;
  RecordMistakes();
  int place = 1;
  for (int id : PlayerEntitys)
    if (auto* runner = ModeEntityOf(id); runner && !runner->ModeIsHero() && runner->ModeArriveEnd()) ++place;
  Fire(std::make_shared<GameUIChangeEventArgs>(GameUIChangeType::HideKeyBoard));
  if (place == 1) victoryMove.mSuccess = true;
  if (auto* hero = Hero()) hero->ShowWin();
  float accuracy = TotalPressCount > 0 ? static_cast<float>(CorrectPressCount) / TotalPressCount : 0.0f;
  accuracy = std::clamp(accuracy, 0.0f, 1.0f);
  Fire(std::make_shared<GameStateChangeEventArgs>(place == 1 ? GameState::CompleteSuccess : GameState::CompleteFail,
                                                  vk::engine::UserData(GameEndData(place, accuracy))));
}

}  // namespace Vaskel
