#include "battle/game_base.h"

#include <algorithm>
#include <cctype>

#include "battle/ask_screens.h"
#include "battle/cube_base_entity.h"
#include "battle/game_service.h"
#include "battle/player_base_entity.h"
#include "learning/level_tones.h"
#include "learning/voice_pinyin.h"
#include "learning/pinyin_dictionary.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "entity/entity_extension.h"
#include "learning/mistake_book.h"
#include "startup/game_entry.h"
#include "battle/hint_data.h"
#include "audio/sound_extension.h"
#include "audio/speech_service.h"
#include "learning/tone_display.h"
#include "util/gm_debug.h"
#include "util/string_utils.h"
#include "learning/tone_marks.h"
#include "util/utf8.h"

namespace Vaskel {

namespace {

constexpr const char* kPunctuation = "[\\，\\。\\？\\！\\,\\.\\?\\!]";

vk::engine::TimerQueue* Timers() {
  auto* engine = vk::engine::Engine::Current();
  return engine ? &engine->Service<vk::engine::TimerQueue>() : nullptr;
}

// The cast matters: std::tolower is undefined for negative values, which UTF-8 bytes can be where
// char is signed.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void Fire(std::shared_ptr<vk::fw::GameEventArgs> e) {
  if (auto* events = GameEntry::Event()) events->Fire(nullptr, std::move(e));
}

template <class List>
void AppendOnce(List& list, int id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

}  // namespace

// The mode comes in as an argument because the virtual GameMode() cannot be called while the base
// is being built. A later object of the same mode takes over the entry.
GameBase::GameBase(Vaskel::GameMode mode) {
  GameService::Instance().GameObjs[mode] = this;
}

// Asks HasInstance first, so a mode object that outlives the service does not reach for it.
GameBase::~GameBase() {
  if (GameService::HasInstance()) GameService::Instance().UnregisterGame(this);
}

// The subscriptions come before ResetData, so entities shown from an override of it are already
// heard. Call Shutdown before initializing again, or the first subscription ids are overwritten
// and can no longer be released.
void GameBase::Initialize() {
  if (auto* events = GameEntry::Event()) {
    showSubscription_ = events->Subscribe(vk::fw::ShowEntitySuccessEventArgs::EventIdValue(),
                                          [this](const void* s, const vk::fw::GameEventArgs& e) {
                                            OnShowEntitySuccess(s, e);
                                          });
    if (UsesStackEvents())
      stackSubscription_ = events->Subscribe(NewStackGameEventArgs::EventIdValue(),
                                             [this](const void* s, const vk::fw::GameEventArgs& e) {
                                               OnGameEvent(s, e);
                                             });
  }
  ResetData();
}

void GameBase::ResetData() {
  heroEntity = 0;
  CubeWords.clear();
  countDownIdx = playerMoveIndex = MaxMoveIndex = TotalPressCount = CorrectPressCount = mCalcHeroWordIdx = 0;
  mGameOver = false;
  victoryMove.Reset();
  if (ShowBattleBg) ShowBattleBg(true);
  InitMainCamera();
  InitLevelData();
  // The road races keep their syllables and voice in their level entity.
  tally_ = {};
  spoken_.clear();
  toned_.clear();
  mistakesRecorded_ = false;
  if (UsesStackEvents()) {
    const std::string written = LevelTones::Instance().Toned(contentText);
    std::vector<std::string> characters;
    for (const auto& ch : SplitUtf8(contentText))
      if (IsHanCharacter(ch.codePoint)) characters.emplace_back(ch.bytes);
    tally_.Reset(wordList, kPunctuation, characters,
                 StringUtils::GetArray<std::string>(written, '|').value_or(std::vector<std::string>{}));
    if (ToneDisplay::Enabled()) {
      auto toned = StringUtils::GetArray<std::string>(written, '|');
      if (toned && toned->size() == wordList.size()) toned_ = std::move(*toned);
    }
    // Said by the toned spelling whether or not the tiles show it.
    const SpokenText spoken = SpokenLevel(contentText, written);
    spoken_ = spoken.parts;
    if (!contentText.empty()) SpeechService::Instance().SayLevel(spoken);
  }
  Fire(std::make_shared<GameStateChangeEventArgs>(GameState::Pause));
  ShowCountDown(0.1f);
}

// The text "AB|C" gives the words AB and C, three letters and a MaxMoveIndex of 2, the zero-based
// index of the last letter. Two bars in a row give an empty word.
void GameBase::InitLevelData() {
  if (contentSpell.empty()) return;
  wordList.clear();
  size_t start = 0;
  while (true) {
    size_t bar = contentSpell.find('|', start);
    wordList.push_back(contentSpell.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  int letters = 0;
  for (const auto& w : wordList) letters += static_cast<int>(SplitUtf8(w).size());
  MaxMoveIndex = letters - 1;
}

// Replaces a pending timer, so two resets close together still run one countdown.
void GameBase::ShowCountDown(float time) {
  auto* timers = Timers();
  if (!timers) return;
  if (cutDown) timers->RemoveTimer(cutDown);
  cutDown = timers->AddTimer(time, [this] { OnCountDown(); });
}

void GameBase::OnCountDown() {
  cutDown = {};
  if (countDownIdx >= CountDownSteps) return;
  AskScreens(BattleScreenRequest::ShowCountDown, HintData(HintType::Combo, countDownStr[countDownIdx], {}, false));
  const bool go = countDownIdx == CountDownSteps - 1;
  ++countDownIdx;
  if (!go) {
    ShowCountDown(1);
    return;
  }
  // Play begins with "GO" and the keyboard in one step: a quick child who answers GO
  // at once must not lose the first letters to a second of waiting nobody sees.
  Fire(std::make_shared<GameUIChangeEventArgs>(GameUIChangeType::ShowKeyBoard));
  AskScreens(BattleScreenRequest::CountDownGo);
  Fire(std::make_shared<GameStateChangeEventArgs>(GameState::Resume));
  GameStart();
}

void GameBase::RestartGame() {
  ClearEntitys();
  SoundExtension::PlaySoundById(1010);
  ResetData();
  if (UsesStackEvents()) {
    if (auto* timers = Timers())
      timers->AddTimer(0.1, [] { AskScreens(BattleScreenRequest::ShowHud); });
  }
}

void GameBase::ClearEntitys() {
  if (auto* timers = Timers(); timers && cutDown) timers->RemoveTimer(cutDown);
  cutDown = {};
  auto* em = GameEntry::Entity();
  auto hideAll = [em](std::vector<int>& ids) {
    if (em)
      for (int id : ids)
        if (em->HasEntity(id) || em->IsLoadingEntity(id)) em->HideEntity(id);
    ids.clear();
  };
  hideAll(PlayerEntitys);
  hideAll(mGroundEntitys);
  hideAll(mArrivalEntitys);
  for (auto& [road, cubes] : RoadCubes) hideAll(cubes);
  RoadCubes.clear();
  heroEntity = 0;
}

void GameBase::Shutdown() {
  if (auto* events = GameEntry::Event()) {
    if (showSubscription_) events->Unsubscribe(showSubscription_);
    if (stackSubscription_) events->Unsubscribe(stackSubscription_);
  }
  showSubscription_ = stackSubscription_ = 0;
  ClearEntitys();
}

void GameBase::Update(float, float realElapseSeconds) {
  // What the speech thread has made plays on the main thread.
  if (SpeechService::HasInstance()) {
    auto& speech = SpeechService::Instance();
    speech.Update();
    // A word made on the speech thread is heard the frame it is done, not at the next tap.
    if (speech.Busy())
      if (auto* engine = vk::engine::Engine::Current()) engine->RequestFrame();
  }
  ShowSuccessMainCamera(realElapseSeconds);
}

void GameBase::OnShowEntitySuccess(const void*, const vk::fw::GameEventArgs& e) {
  const auto* args = dynamic_cast<const vk::fw::ShowEntitySuccessEventArgs*>(&e);
  if (!args) return;
  auto* entity = dynamic_cast<ModeEntity*>(args->Logic());
  if (!entity) return;
  switch (entity->GetModeEntityKind()) {
    case ModeEntityKind::Cube: {
      // In cube index order, whatever order the shows finished in.
      auto& road = RoadCubes[entity->ModeRoadIndex()];
      const int index = entity->ModeCubeIndex();
      auto at = std::find_if(road.begin(), road.end(), [&](int id) {
        auto* other = ModeEntityOf(id);
        return other && other->ModeCubeIndex() > index;
      });
      road.insert(at, args->entityId);
      break;
    }
    case ModeEntityKind::Runner:
      AppendOnce(PlayerEntitys, args->entityId);
      if (entity->ModeIsHero()) heroEntity = args->entityId;
      break;
    case ModeEntityKind::Ground:
      AppendOnce(mGroundEntitys, args->entityId);
      if (GameMode() != GameMode::StackMode)
        entity->ResetGround(MaxMoveIndex + static_cast<int>(wordList.size()));
      break;
    case ModeEntityKind::Arrival:
      AppendOnce(mArrivalEntitys, args->entityId);
      break;
  }
}

void GameBase::OnGameEvent(const void*, const vk::fw::GameEventArgs& e) {
  const auto* args = dynamic_cast<const NewStackGameEventArgs*>(&e);
  if (!args) return;
  if (args->EventType == NewStackGameType::MoveEnd) {
    const auto* data = std::any_cast<PlayerPosData>(&args->UserData);
    if (data && !mGameOver && data->CubeIndex >= MaxMoveIndex) EndGame(*data);
  } else if (args->EventType == NewStackGameType::InputWord) {
    if (const auto* word = std::any_cast<std::string>(&args->UserData)) InputWord(*word);
  } else if (args->EventType == NewStackGameType::CreatePlayer) {
    if (const auto* data = std::any_cast<CreatePlayerData>(&args->UserData)) {
      CreatePlayer(*data);
      AddCubes(*data, CubeAssetId);
    }
  }
}

void GameBase::ShowRunner(const CreatePlayerData& road, vk::engine::Vec3 pos, int cubeIndex) {
  auto* em = GameEntry::Entity();
  if (!em) return;
  auto runner = std::make_shared<PlayerBaseEntityData>(EntityExtensionBase::GenerateSerialId(), 0, road.IsHero, pos,
                                                       road.RoadIndex);
  runner->CubeIndex = cubeIndex;
  runner->MaxMoveIndex = MaxMoveIndex;
  EntityExtension::ShowNewPlayerEntity<PlayerBaseEntity>(*em, std::move(runner));
}

void GameBase::EndGame(const PlayerPosData& data) { EndGameOver(data, MaxMoveIndex); }

int GameBase::LettersDueSoFar() const {
  // TotalPressCount holds minus the marks skipped so far.
  return std::max(0, TotalPressCount + playerMoveIndex + (mCalcHeroWordIdx != playerMoveIndex ? 1 : 0));
}

void GameBase::RecordMistakes() {
  if (mistakesRecorded_ || tally_.Empty()) return;
  mistakesRecorded_ = true;
  MistakeBook::Instance().RecordBattle(tally_.Attempts(), MistakeBook::Today());
}

void GameBase::SaySyllable(int index) const {
  if (index >= 0 && index < static_cast<int>(spoken_.size())) SpeechService::Instance().Say(spoken_[index]);
}

std::vector<std::string> GameBase::ShownLetters(size_t index) const {
  if (index >= wordList.size()) return {};
  return DisplayLetters(wordList[index], index < toned_.size() ? toned_[index] : std::string());
}

void GameBase::EndGameOver(const PlayerPosData& data, int lettersDue) {
  mGameOver = true;
  RecordMistakes();
  Fire(std::make_shared<GameUIChangeEventArgs>(GameUIChangeType::HideKeyBoard));
  TotalPressCount += lettersDue;
  float accuracy = TotalPressCount > 0 ? static_cast<float>(CorrectPressCount) / TotalPressCount : 0.0f;
  accuracy = std::clamp(accuracy, 0.0f, 1.0f);
  GameState state = GameState::CompleteFail;
  int place = 2;
  if (data.RoadIndex == 1) {
    if (auto* hero = ModeEntityOf(heroEntity)) hero->ModePlayWin();
    SuccessMainCameraMoveEnd();
    state = GameState::CompleteSuccess;
    place = 1;
  }
  Fire(std::make_shared<GameStateChangeEventArgs>(state, vk::engine::UserData(GameEndData(place, accuracy))));
}

void GameBase::AddCubes(const CreatePlayerData&, int) {}

void GameBase::CreateCube(int cubeAssetId, bool isHero, int cubeIndex, int roadIndex, const std::string& up,
                          const std::string& down, vk::engine::Vec3 pos, int groundType) {
  if (isHero) CubeWords[cubeIndex] = up;
  auto* em = GameEntry::Entity();
  if (!em) return;
  auto data = std::make_shared<CubeBaseEntityData>(EntityExtensionBase::GenerateSerialId(), cubeAssetId, isHero, cubeIndex,
                                                   1 /* Zhuanshi */, roadIndex, up, pos, down, groundType);
  EntityExtension::ShowNewCubeEntity<CubeBaseEntity>(*em, std::move(data));
}

int GameBase::ModeLevel() const { return GameService::Instance().GetGameLevel(GameMode()); }

void GameBase::LevelRowMissing(const char* who, const std::string& what) { GMDebug::Error(std::string(who) + ": " + what); }

int GameBase::LevelRowId(int level, int rows) {
  if (rows >= level) return level;
  return rows <= 1 ? 1 : vk::engine::Random::Range(1, rows);
}

ModeEntity* GameBase::ModeEntityOf(int entityId) const {
  auto* em = GameEntry::Entity();
  auto* entity = em && entityId != 0 ? em->GetEntity(entityId) : nullptr;
  return entity ? dynamic_cast<ModeEntity*>(entity->Logic()) : nullptr;
}

void GameBase::InputWord(const std::string& word) {
  // Letters count from Resume on, and not once the battle is decided.
  if (!PlayStarted() || mGameOver) return;
  auto due = CubeWords.find(playerMoveIndex);
  // Past the last letter (during the win's wait, say) there is nothing to answer.
  if (due == CubeWords.end() || StringUtils::IsPunctuation(due->second, kPunctuation)) return;
  GMDebug::Log("输入文字：" + word);
  bool right = Lower(due->second) == Lower(word);
  tally_.OnKey(playerMoveIndex, word, right);
  if (right) SaySyllable(tally_.SyllableEndingAt(playerMoveIndex));
  int sound = 1012;
  if (right) {
    if (mCalcHeroWordIdx == playerMoveIndex) ++CorrectPressCount;
    ++playerMoveIndex;
    // Every mark in a row is skipped, so no later key is ever compared with one.
    while (playerMoveIndex < static_cast<int>(CubeWords.size()) - 1) {
      auto next = CubeWords.find(playerMoveIndex);
      if (next == CubeWords.end() || !StringUtils::IsPunctuation(next->second, kPunctuation)) break;
      --TotalPressCount;
      ++playerMoveIndex;
    }
    mCalcHeroWordIdx = playerMoveIndex;
    sound = 1014;
  } else {
    ++mCalcHeroWordIdx;
  }
  SoundExtension::PlaySoundById(sound);
  CubeSendData send;
  send.RoadIndex = 1;
  send.WordResult = right;
  Fire(std::make_shared<NewCubeEventArgs>(NewCubeType::InputWordResult, vk::engine::UserData(send)));
}

void GameBase::InitMainCamera() {
  auto* camera = GameEntry::MainCamera();
  if (!camera) return;
  const bool stack = GameMode() == GameMode::StackMode;
  // Without a service there is no home pose to return to; only the stack pose is fixed.
  if (!stack && !GameService::HasInstance()) return;
  CameraFollow::Pose home;
  if (!stack) home = {GameService::Instance().cameraPos, GameService::Instance().cameraRotation};
  CameraFollow::ApplyPose(camera->Owner().GetTransform(), CameraFollow::StartPose(stack, home));
}

// Falls back to RoadRunnerPosition when no hero is recorded or its entity cannot be found; nullopt
// when neither gives a position.
std::optional<vk::engine::Vec3> GameBase::HeroPosition() const {
  if (heroEntity != 0)
    if (auto* em = GameEntry::Entity())
      if (auto* entity = em->GetEntity(heroEntity))
        if (auto* object = entity->Object()) return object->GetTransform().Position();
  if (RoadRunnerPosition) return RoadRunnerPosition();
  return std::nullopt;
}

void GameBase::ShowSuccessMainCamera(float realElapseSeconds) {
  if (!victoryMove.mSuccess) return;
  auto* camera = GameEntry::MainCamera();
  if (!camera) return;
  float playerX = 0;
  // Zero marks a target not taken yet; the height of 3.3 in TargetFor keeps a computed one from
  // being zero. Without a hero position the move waits and tries again next frame.
  if (victoryMove.mSuccessPos == vk::engine::Vec3::Zero()) {
    // The target is taken once, from where the player's runner stands when the move begins.
    auto hero = HeroPosition();
    if (!hero) return;
    playerX = hero->x;
  }
  if (victoryMove.Step(camera->Owner().GetTransform(), playerX, realElapseSeconds)) SuccessMainCameraMoveEnd();
}

void GameBase::SuccessMainCameraMoveEnd() {
  SoundExtension::PlaySoundById(1019);
  Fire(std::make_shared<GameUIChangeEventArgs>(GameUIChangeType::ShowWinRibbon));
}

}  // namespace Vaskel
