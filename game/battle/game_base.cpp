#include "battle/game_base.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "battle/game_service.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "startup/game_entry.h"
#include "ui/sound_extension.h"
#include "ui/ui_extension.h"
#include "util/gm_debug.h"
#include "util/string_utils.h"
#include "util/utf8.h"

namespace Vaskel {

namespace {

constexpr const char* kPunctuation = "[\\，\\。\\？\\！\\,\\.\\?\\!]";

vk::engine::TimerQueue* Timers() {
  auto* engine = vk::engine::Engine::Current();
  return engine ? &engine->Service<vk::engine::TimerQueue>() : nullptr;
}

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

// Direction interpolated, length blended; zero or opposite vectors fall back to a
// straight blend, where the direction is undefined.
vk::engine::Vec3 SlerpVector(vk::engine::Vec3 a, vk::engine::Vec3 b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float la = vk::engine::Length(a), lb = vk::engine::Length(b);
  if (la < 1e-6f || lb < 1e-6f) return vk::engine::Lerp(a, b, t);
  vk::engine::Vec3 na = a / la, nb = b / lb;
  float dot = std::clamp(vk::engine::Dot(na, nb), -1.0f, 1.0f);
  if (dot < -0.9999f) return vk::engine::Lerp(a, b, t);
  float theta = std::acos(dot);
  vk::engine::Vec3 dir;
  if (theta < 1e-5f) {
    dir = vk::engine::Normalize(vk::engine::Lerp(na, nb, t));
  } else {
    float s = std::sin(theta);
    dir = na * (std::sin((1 - t) * theta) / s) + nb * (std::sin(t * theta) / s);
  }
  return dir * (la + (lb - la) * t);
}

}  // namespace

GameBase::GameBase(Vaskel::GameMode mode) : mSuccessRotation(vk::engine::Quat::Euler({20, 290, 0})) {
  GameService::Instance().GameObjs[mode] = this;
}

GameBase::~GameBase() {
  if (GameService::HasInstance()) GameService::Instance().UnregisterGame(this);
}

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
  mSuccess = mSuccessMoveEnd = mGameOver = false;
  mSuccessPos = vk::engine::Vec3::Zero();
  if (ShowBattleBg) ShowBattleBg(true);
  InitMainCamera();
  InitLevelData();
  Fire(std::make_shared<GameStateChangeEventArgs>(GameState::Pause));
  ShowCountDown(0.1f);
}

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

void GameBase::ShowCountDown(float time) {
  auto* timers = Timers();
  if (!timers) return;
  if (cutDown) timers->RemoveTimer(cutDown);
  cutDown = timers->AddTimer(time, [this] { OnCountDown(); });
}

void GameBase::OnCountDown() {
  cutDown = {};
  if (countDownIdx < CountDownSteps) {
    // The countdown form comes with the HUD's screens; the step is logged meanwhile.
    GMDebug::Log(std::string("countdown ") + countDownStr[countDownIdx]);
    if (countDownIdx == CountDownSteps - 1)
      Fire(std::make_shared<GameUIChangeEventArgs>(GameUIChangeType::ShowKeyBoard));
    ShowCountDown(1);
  } else {
    Fire(std::make_shared<GameStateChangeEventArgs>(GameState::Resume));
    GameStart();
  }
  ++countDownIdx;
}

void GameBase::RestartGame() {
  ClearEntitys();
  SoundExtension::PlaySoundById(1010);
  ResetData();
  if (UsesStackEvents()) {
    if (auto* timers = Timers())
      timers->AddTimer(0.1, [] {
        if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::GameForm);
      });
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

void GameBase::Update(float, float realElapseSeconds) { ShowSuccessMainCamera(realElapseSeconds); }

void GameBase::OnShowEntitySuccess(const void*, const vk::fw::GameEventArgs& e) {
  const auto* args = dynamic_cast<const vk::fw::ShowEntitySuccessEventArgs*>(&e);
  if (!args) return;
  auto* entity = dynamic_cast<ModeEntity*>(args->Logic());
  if (!entity) return;
  switch (entity->GetModeEntityKind()) {
    case ModeEntityKind::Cube:
      RoadCubes[entity->ModeRoadIndex()].push_back(args->entityId);
      break;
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
  }
}

void GameBase::EndGame(const PlayerPosData& data) {
  mGameOver = true;
  TotalPressCount += MaxMoveIndex;
  float accuracy = TotalPressCount > 0 ? static_cast<float>(CorrectPressCount) / TotalPressCount : 0.0f;
  accuracy = std::clamp(accuracy, 0.0f, 1.0f);
  GameState state = GameState::CompleteFail;
  int place = 2;
  if (data.RoadIndex == 1) {
    SuccessMainCameraMoveEnd();
    state = GameState::CompleteSuccess;
    place = 1;
  }
  Fire(std::make_shared<GameStateChangeEventArgs>(state, vk::engine::UserData(GameEndData(place, accuracy))));
}

void GameBase::InputWord(const std::string& word) {
  if (countDownIdx < CountDownSteps) return;
  GMDebug::Log("输入文字：" + word);
  auto due = CubeWords.find(playerMoveIndex);
  bool right = due != CubeWords.end() && Lower(due->second) == Lower(word);
  int sound = 1012;
  if (right) {
    if (mCalcHeroWordIdx == playerMoveIndex) ++CorrectPressCount;
    ++playerMoveIndex;
    if (playerMoveIndex < static_cast<int>(CubeWords.size()) - 1) {
      auto next = CubeWords.find(playerMoveIndex);
      if (next != CubeWords.end() && StringUtils::IsPunctuation(next->second, kPunctuation)) {
        --TotalPressCount;
        ++playerMoveIndex;
      }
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
  auto& t = camera->Owner().GetTransform();
  if (GameMode() == GameMode::StackMode) {
    t.SetPosition({0, 2, -12});
    t.SetEulerAngles({16, 0, 0});
  } else if (GameService::HasInstance()) {
    t.SetPosition(GameService::Instance().cameraPos);
    t.SetRotation(GameService::Instance().cameraRotation);
  }
}

std::optional<vk::engine::Vec3> GameBase::HeroPosition() const {
  if (heroEntity != 0)
    if (auto* em = GameEntry::Entity())
      if (auto* entity = em->GetEntity(heroEntity))
        if (auto* object = entity->Object()) return object->GetTransform().Position();
  if (RoadRunnerPosition) return RoadRunnerPosition();
  return std::nullopt;
}

void GameBase::ShowSuccessMainCamera(float realElapseSeconds) {
  if (!mSuccess) return;
  auto* camera = GameEntry::MainCamera();
  if (!camera) return;
  if (mSuccessPos == vk::engine::Vec3::Zero()) {
    auto hero = HeroPosition();
    if (!hero) return;
    mSuccessPos = {hero->x + 10, 3.3f, -1.85f};
  }
  auto& t = camera->Owner().GetTransform();
  float k = 2 * realElapseSeconds;
  if (t.Position() != mSuccessPos) t.SetPosition(SlerpVector(t.Position(), mSuccessPos, k));
  if (!(t.Rotation() == mSuccessRotation)) t.SetRotation(vk::engine::Slerp(t.Rotation(), mSuccessRotation, k));
  if (!mSuccessMoveEnd && vk::engine::Distance(t.Position(), mSuccessPos) < 1) {
    mSuccessMoveEnd = true;
    SuccessMainCameraMoveEnd();
  }
}

void GameBase::SuccessMainCameraMoveEnd() {
  SoundExtension::PlaySoundById(1019);
  Fire(std::make_shared<GameUIChangeEventArgs>(GameUIChangeType::ShowWinRibbon));
}

}  // namespace Vaskel
