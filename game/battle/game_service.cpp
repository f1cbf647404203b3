#include "battle/game_service.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <numeric>

#include "battle/ask_screens.h"
#include "battle/battle_events.h"
#include "battle/cube_base_entity.h"
#include "battle/game_base.h"
#include "battle/pending_payment.h"
#include "learning/practice_race.h"
#include "learning/word_list_race.h"
#include "data/gm_name_info.h"
#include "data/param_service.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "framework/data_table.h"
#include "framework/setting.h"
#include "platform/statistics_service.h"
#include "profile/parent_service.h"
#include "profile/player_service.h"
#include "profile/stored_ranges.h"
#include "startup/game_entry.h"
#include "audio/sound_extension.h"
#include "util/gm_debug.h"
#include "util/gm_time_utils.h"

namespace Vaskel {

namespace {

int64_t NowSeconds() { return GMTimeUtils::CurrentTimeMillis() / 1000; }

int RobotCount(GameMode mode) {
  return (mode == GameMode::PursuiMode || mode == GameMode::StackMode) ? 1 : 4;
}

vk::engine::TimerQueue* Timers() {
  auto* engine = vk::engine::Engine::Current();
  return engine ? &engine->Service<vk::engine::TimerQueue>() : nullptr;
}

}  // namespace

// The mode's number is part of the stored key, so renumbering GameMode would detach saved levels
// from their modes.
std::string GameService::GameLevelKey(Vaskel::GameMode mode) {
  return "GameModeLevel" + std::to_string(static_cast<int>(mode));
}

// The timer's callback holds this object, so it must not outlive it. The remembered pool is
// compared with the current one before use, because a replaced pool may no longer exist.
GameService::~GameService() {
  if (auto* timers = Timers(); timers && settleTimer_) timers->RemoveTimer(settleTimer_);
  if (subscribedPool_ && GameEntry::Event() == subscribedPool_) {
    subscribedPool_->Unsubscribe(stateSubscription_);
    subscribedPool_->Unsubscribe(rankSubscription_);
  }
}

std::shared_ptr<vk::engine::RenderTexture> GameService::Hero3DTexture() {
  if (!hero3DTexture_)
    hero3DTexture_ = std::make_shared<vk::engine::RenderTexture>(Hero3DTextureWidth, Hero3DTextureHeight, "Hero3DTexture");
  return hero3DTexture_;
}

// Must run while the camera still stands in its home pose: GameBase::InitMainCamera returns it to
// this pose in the modes other than the stack mode.
void GameService::InitData() {
  if (auto* camera = GameEntry::MainCamera()) {
    cameraPos = camera->Owner().GetTransform().Position();
    cameraRotation = camera->Owner().GetTransform().Rotation();
  }
  SubscribeEvents();
}

// Can be called repeatedly: the same pool is not subscribed twice, and a new one is picked up,
// which is why StartGame calls it too.
void GameService::SubscribeEvents() {
  auto* events = GameEntry::Event();
  if (!events || events == subscribedPool_) return;
  subscribedPool_ = events;
  stateSubscription_ = events->Subscribe(GameStateChangeEventArgs::EventIdValue(),
                                         [this](const void* s, const vk::fw::GameEventArgs& e) {
                                           OnGameStateChangeEventArgs(s, e);
                                         });
  // The HUD's rank rows forward these reports too; a repeated report changes nothing,
  // so the ranking stays right with or without a HUD on screen.
  rankSubscription_ = events->Subscribe(GameUIChangeEventArgs::EventIdValue(),
                                        [this](const void* s, const vk::fw::GameEventArgs& e) { OnRankEvent(s, e); });
}

// ---- levels ----

void GameService::InitLevelData() {
  auto* setting = GameEntry::Setting();
  for (int m = 1; m <= 4; ++m) {
    auto mode = static_cast<Vaskel::GameMode>(m);
    int stored = setting ? setting->GetInt(GameLevelKey(mode), 0) : 0;
    // 0 is a mode never played; anything else outside the levels is a damaged store,
    // whose level -1 would be a battle that never ends.
    const int level = stored == 0 ? 1 : StoredRanges::ModeLevelInRange(stored, GameLevelKey(mode));
    GameLevel[mode] = level;
    if (level != stored) SetGameLevel(mode, level);
  }
}

int GameService::GetGameLevel(Vaskel::GameMode mode) const {
  auto it = GameLevel.find(mode);
  return it == GameLevel.end() ? 0 : it->second;
}

void GameService::SetGameLevel(Vaskel::GameMode mode, int level) {
  GameLevel[mode] = level;
  // Levels of 1 are left out: 3, 1, 1, 1 sum to 3 and send an event, while 2, 2, 1, 1 sum to 4 and
  // send none.
  int sum = 0;
  for (const auto& [m, l] : GameLevel)
    if (l >= 2) sum += l;
  if (sum == 20)
    StatisticsService::Event(std::string("level_past_20"));
  else if (sum == 10)
    StatisticsService::Event(std::string("level_past_10"));
  else if (sum == 3)
    StatisticsService::Event(std::string("level_past_03"));
  if (auto* setting = GameEntry::Setting()) setting->SetInt(GameLevelKey(mode), level);
}

std::string GameService::LevelText() const {
  return std::to_string(static_cast<int>(GameMode)) + "_" + std::to_string(GetGameLevel(GameMode));
}

// ---- battle start and robots ----

void GameService::ResetData() {
  mCurLevelRate = 0;
  mRateChosen = false;
  mRank = 1;
  SkinArr.clear();
  mArrivalOrder.clear();
  mSettled = false;
  levelAdvanced_ = false;
  resultRecorded_ = false;
  robotsHeld_ = false;
  if (auto* timers = Timers(); timers && settleTimer_) timers->RemoveTimer(settleTimer_);
  settleTimer_ = {};
}

GameMode GameService::LastPlayedMode() const {
  auto* setting = GameEntry::Setting();
  const int mode = setting ? setting->GetInt(LastModeKey, 0) : 0;
  if (mode < static_cast<int>(GameMode::MatchMode) || mode > static_cast<int>(GameMode::StackMode))
    return GameMode::MatchMode;
  return static_cast<Vaskel::GameMode>(mode);
}

void GameService::StartGame() {
  SubscribeEvents();
  // The profile's load fills the levels; a battle started without it still has them.
  if (GameLevel.empty()) InitLevelData();
  ResetData();
  RankDataList.clear();
  SoundExtension::PlaySoundById(1010);
  GameRankData player;
  player.PlayerId = 1;
  if (auto* user = PlayerService::Instance().UserData()) player.Name = user->mName;
  RankDataList.push_back(player);
  if (auto* setting = GameEntry::Setting()) setting->SetInt(LastModeKey, static_cast<int>(GameMode));
  StartTime = NowSeconds();
  StatisticsService::StartLevel(LevelText());
  StatisticsService::Event(StatisticsConstants::BattleStart, GameModeType());
  AddRandomRobot(0);
}

void GameService::AddRandomRobot(int type) {
  int count = RobotCount(GameMode);
  std::vector<const GMNameInfo*> names;
  if (auto* tables = GameEntry::DataTable())
    if (auto* table = tables->GetDataTable<GMNameInfo>())
      names = table->GetDataRows([type](const GMNameInfo& row) { return row.Type == type; });
  if (static_cast<int>(names.size()) < count)
    GMDebug::Error("GameService.AddRandomRobot: the name table holds " + std::to_string(names.size()) +
                   " names of type " + std::to_string(type) + ", the battle needs " + std::to_string(count));
  // With 2 names for 4 robots, runners 2 and 3 get names and runners 4 and 5 are called "4" and
  // "5".
  auto indexes = GetRandomSequence(static_cast<int>(names.size()), count);
  for (int i = 0; i < count; ++i) {
    GameRankData robot;
    robot.PlayerId = i + 2;
    // A short name table still gives every road its runner, named by its number.
    robot.Name = i < static_cast<int>(indexes.size()) ? names[indexes[i]]->Name : std::to_string(i + 2);
    RankDataList.push_back(robot);
  }
}

// Draws distinct indexes from 0 to total - 1. The last open entry fills the hole a drawn one
// leaves: from {0, 1, 2, 3} an r of 1 takes 1 and leaves {0, 3, 2}, so the same r next takes 3. A
// negative total counts as 0, and a negative count gives an empty list.
std::vector<int> GameService::GetRandomSequence(int total, int count) {
  if (total < 0) total = 0;
  if (count > total) {
    GMDebug::Error("GameService.GetRandomSequence: " + std::to_string(count) + " distinct indexes asked of " +
                   std::to_string(total));
    count = total;
  }
  std::vector<int> pool(total);
  std::iota(pool.begin(), pool.end(), 0);
  std::vector<int> result(std::max(count, 0));
  for (int i = 0; i < count; ++i) {
    int r = vk::engine::Random::Range(0, total - i);
    result[i] = pool[r];
    pool[r] = pool[total - 1 - i];
  }
  return result;
}

// ---- ranking ----

void GameService::OnRankEvent(const void*, const vk::fw::GameEventArgs& e) {
  const auto* ui = dynamic_cast<const GameUIChangeEventArgs*>(&e);
  if (!ui || ui->gameUIChangeType != GameUIChangeType::Rank) return;
  const auto& r = ui->RankData;
  GameChangeScore(r.PlayerId, r.Score, r.distance, r.StepIndex, r.TotalSteps, r.HeroId);
}

// Like RunnerFinished, this gives a place at the first finish it sees and leaves a set Rank alone,
// so repeated or mixed reports cannot use up a second place. SortRanking comes last because it
// moves the records, after which the iterator may stand for another runner.
void GameService::GameChangeScore(int playerId, int score, float distance, int StepIndex, int TotalSteps,
                                  int HeroId) {
  auto it = std::find_if(RankDataList.begin(), RankDataList.end(),
                         [&](const GameRankData& r) { return r.PlayerId == playerId; });
  if (it == RankDataList.end()) {
    GMDebug::Error("GameService.GameChangeScore: no ranking record for runner " + std::to_string(playerId));
    return;
  }
  it->Score = score;
  it->StepIndex = StepIndex;
  it->TotalSteps = TotalSteps;
  it->HeroId = HeroId;
  it->distance = distance * 1000;
  if (StepIndex == TotalSteps && it->Rank == 0) it->Rank = mRank++;
  SortRanking();
}

void GameService::RunnerFinished(int playerId) {
  auto it = std::find_if(RankDataList.begin(), RankDataList.end(),
                         [&](const GameRankData& r) { return r.PlayerId == playerId; });
  if (it == RankDataList.end()) {
    GMDebug::Error("GameService.RunnerFinished: no ranking record for runner " + std::to_string(playerId));
    return;
  }
  if (it->Rank == 0) it->Rank = mRank++;
  if (std::find(mArrivalOrder.begin(), mArrivalOrder.end(), playerId) != mArrivalOrder.end()) return;
  mArrivalOrder.push_back(playerId);
  if (ArrivalListener) ArrivalListener(playerId);
}

int GameService::FinishedRobotCount() const {
  // A robot whose report showed its last step while it still walked there has not
  // finished; neither has one that arrived after the player.
  auto player = std::find(mArrivalOrder.begin(), mArrivalOrder.end(), 1);
  return static_cast<int>(std::count_if(mArrivalOrder.begin(), player, [](int id) { return id >= 2; }));
}

// Don't keep the pointer: the next SortRanking can put another runner's record in that slot, and
// StartGame clears the list. Nullptr for an unknown runner number.
const GameRankData* GameService::FindRankData(int playerId) const {
  for (const auto& r : RankDataList)
    if (r.PlayerId == playerId) return &r;
  return nullptr;
}

// Farthest first; the stable sort leaves runners at equal distance in their present order, so they
// do not swap places on a tie.
void GameService::SortRanking() {
  std::stable_sort(RankDataList.begin(), RankDataList.end(),
                   [](const GameRankData& a, const GameRankData& b) { return a.distance > b.distance; });
}

// Keeps the runner number and the name, so a restart meets the same robots. ResetData has to set
// mRank back as well, or places would go on counting from the last battle.
void GameService::ResetRankRecords() {
  for (auto& r : RankDataList) {
    r.Score = 0;
    r.distance = 0;
    r.StepIndex = 0;
    r.TotalSteps = 0;
    r.HeroId = 0;
    r.Rank = 0;
  }
  StartTime = NowSeconds();
}

// ---- state changes ----

void GameService::OnGameStateChangeEventArgs(const void*, const vk::fw::GameEventArgs& e) {
  const auto* args = dynamic_cast<const GameStateChangeEventArgs*>(&e);
  if (!args) return;
  gameState = args->gameState;
  if (StateListener) StateListener(gameState);
  const auto* end = std::any_cast<GameEndData>(&args->UserData);
  bool blockMode = GameMode == GameMode::HitBrickMode || GameMode == GameMode::StackMode;
  switch (gameState) {
    case GameState::CompleteSuccess: {
      EndTime = NowSeconds();
      StatisticsService::FinishLevel(LevelText(), 0, 0);
      StatisticsService::Event(StatisticsConstants::BattleWin, GameModeType());
      // A practice race reaches no level; a word list race moves its list on.
      if (WordListRace::Instance().Active()) {
        WordListRace::Instance().OnWon();
      } else if (!PracticeRace::Instance().Active()) {
        SetGameLevel(GameMode, StoredRanges::Add32(GetGameLevel(GameMode), 1, 1, StoredRanges::ModeLevelCap));
        levelAdvanced_ = true;
      }
      if (blockMode && end) {
        // The result is stored with the level advance; the screen follows the camera.
        RecordResult(end->mAccuracy, end->mRank);
        double delay = GameMode == GameMode::HitBrickMode ? 5 : 4;
        GameEndData data = *end;
        if (auto* timers = Timers())
          settleTimer_ = timers->AddTimer(delay, [this, data] { CalcGameEnd(data.mAccuracy, data.mRank); });
      }
      StatisticsService::Event(StatisticsConstants::BattleEnd, GameModeType(), std::to_string(EndTime - StartTime));
      break;
    }
    case GameState::CompleteFail:
      EndTime = NowSeconds();
      StatisticsService::FailLevel(LevelText(), 0, 0);
      StatisticsService::Event(StatisticsConstants::BattleLose, GameModeType());
      if (blockMode && end) CalcGameEnd(end->mAccuracy, end->mRank);
      StatisticsService::Event(StatisticsConstants::BattleEnd, GameModeType(), std::to_string(EndTime - StartTime));
      break;
    case GameState::NextLevel:
    case GameState::RestartGame:
      ResetData();
      ResetRankRecords();
      if (auto* game = CurrentGame()) game->RestartGame();
      StatisticsService::Event(StatisticsConstants::BattleRestart, GameModeType());
      break;
    case GameState::BackToMain:
      PracticeRace::Instance().End();
      // Next level leaves through BackToMain(false) and goes on with the list.
      if (const bool* home = std::any_cast<bool>(&args->UserData); !home || *home) WordListRace::Instance().End();
      break;
    default:
      break;
  }
}

// ---- result ----

int GameService::PlaceForOutcome(GameState outcome) const {
  // A match lost after three robots finished gives place 4, after none place 2.
  if (outcome == GameState::CompleteSuccess) return 1;
  // A loss is never place 1, even when no robot's finish was seen.
  if (GameMode == GameMode::MatchMode) return std::max(2, 1 + FinishedRobotCount());
  return 2;
}

bool GameService::SettleRace(GameState outcome, float standard) {
  if (mSettled) return false;
  int place = PlaceForOutcome(outcome);
  if (place == 1) {
    // The settlement waits for the victory camera; marking now keeps a second end
    // event in the meantime from settling the level again.
    mSettled = true;
    RecordResult(standard, 1);
    SetGameSuccess();
    if (auto* timers = Timers()) {
      settleTimer_ = timers->AddTimer(5, [this, standard] {
        settleTimer_ = {};
        mSettled = false;
        CalcGameEnd(standard, 1);
      });
    } else {
      mSettled = false;
      CalcGameEnd(standard, 1);
    }
    return true;
  }
  return CalcGameEnd(standard, place);
}

float GameService::RoundShownAccuracy(float standard) {
  // Half to even at two decimals of the decimal the float stands for (0.00375f is
  // 0.00375, not 0.0037499999), so ties are ties as the player reads them.
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, standard);
  double decimal = ec == std::errc() ? std::strtod(std::string(text, end).c_str(), nullptr) : standard;
  // Counts hundredths of a percent: 0.00375 gives 37.5 and rounds to 38, shown as 0.38, while
  // 0.00365 gives 36.5 and rounds to 36, shown as 0.36.
  double v = decimal * 100.0 * 100.0;
  // The inner rounding to six decimals drops the noise of the multiplication, which could
  // otherwise push a tie to one side.
  double rounded = std::nearbyint(std::round(v * 1e6) / 1e6);  // default mode rounds half to even
  return static_cast<float>(rounded / 100.0);
}

GameResult GameService::ComputeResult(float standard, int rank, int playerLevel) {
  if (!(standard >= 0)) standard = 0;  // NaN too
  if (standard > 1) standard = 1;
  GameResult r;
  r.place = rank;
  r.accuracy = RoundShownAccuracy(standard);
  const double factor = playerLevel == 0 ? 5.0 : 5.0 * playerLevel;
  r.exp = static_cast<int>(std::clamp(std::floor(factor * static_cast<double>(standard)), 0.0,
                                      static_cast<double>(StoredRanges::CountCap)));
  r.reward = rank <= 1 ? static_cast<int>(std::floor(static_cast<double>(standard) * 100))
                       : static_cast<int>(std::floor(static_cast<double>(standard) * 50));
  return r;
}

bool GameService::CalcGameEnd(float standard, int Rank) {
  if (mSettled) {
    GMDebug::Log("GameService.CalcGameEnd: this level is settled already; place " + std::to_string(Rank) +
                 " ignored");
    return false;
  }
  mSettled = true;
  if (!resultRecorded_) RecordResult(standard, Rank);
  const GameResult r = mLastResult;
  const bool practice = PracticeRace::Instance().Active();
  ParentService::Instance().RecordBattle(static_cast<int>(GameMode), r.place == 1, r.accuracy);
  OpenSettlementForm(r.place, r.exp, r.reward, r.accuracy, nullptr);
  if (!practice) SetGameWinTimes(Rank);
  if (ResultListener) ResultListener(r);
  return true;
}

void GameService::RecordResult(float standard, int rank) {
  if (resultRecorded_) return;  // a second end event of the battle owes nothing more
  // A reward the last settlement did not pay is paid before a new one replaces it.
  PendingPayment::PayOutstanding("a new result");
  int playerLevel = 0;
  if (auto* user = PlayerService::Instance().UserData()) playerLevel = user->mPlayerLevel;
  GameResult r = ComputeResult(standard, rank, playerLevel);
  r.mode = GameMode;
  // The level advance and this record are set in either order within the end frame.
  r.level = levelAdvanced_ ? GetGameLevel(GameMode) - 1 : GetGameLevel(GameMode);
  if (PracticeRace::Instance().Active()) {
    // The same small reward whatever the place, and no experience: a review is not a
    // level, and the streak that sets the robots' pace is left as it was.
    r.level = 0;
    r.exp = 0;
    r.reward = PracticeRace::Reward;
  }
  mLastResult = r;
  resultRecorded_ = true;
  PendingPayment owed;
  owed.mode = static_cast<int32_t>(r.mode);
  owed.level = r.level;
  owed.place = r.place;
  owed.coins = r.reward;
  owed.exp = r.exp;
  owed.videoOpen = r.place <= 1;
  PendingPayment::Store(owed);
}

void GameService::OpenSettlementForm(int rank, int exp, int rewardAmount, float standard,
                                     SettlementData::OnCallBack back) {
  auto data = std::make_shared<SettlementData>();
  data->Rank = rank;
  data->Exp = exp;
  data->Reward = rewardAmount;
  data->Standard = standard;
  data->onCallBack = std::move(back);
  AskScreens(BattleScreenRequest::ShowSettlement, vk::engine::UserData(data));
}

int GameService::GetGameWinTimes() const {
  auto* setting = GameEntry::Setting();
  return setting ? std::max(0, setting->GetInt(WinTimesKey, 0)) : 0;
}

void GameService::SetGameWinTimes(int Rank) {
  auto* setting = GameEntry::Setting();
  if (!setting) return;
  setting->SetInt(WinTimesKey,
                  Rank == 1 ? StoredRanges::Add32(GetGameWinTimes(), 1, 0, StoredRanges::CountCap) : 0);
  setting->SetBool(LastLostKey, Rank != 1);
}

bool GameService::LastBattleLost() const {
  auto* setting = GameEntry::Setting();
  return setting && setting->GetBool(LastLostKey, false);
}

// ---- robots' accuracy ----

void GameService::ReadAccuracyBands() {
  // The bands are appended in order, the first one belonging to mode number 1. If they cannot be
  // read, the lists stay empty and the next GetAiIsCorrect call tries again.
  auto bands = ParamService::Instance().GetAICorrectRates();
  if (!bands) return;  // logged by the parameter service
  for (const auto& band : *bands) {
    mMinAaccuracyRateArr.push_back(band.low);
    mMaxAaccuracyRateArr.push_back(band.high);
  }
}

bool GameService::GetAiIsCorrect(Vaskel::GameMode mode) {
  if (mMinAaccuracyRateArr.empty()) ReadAccuracyBands();
  if (!mRateChosen) {
    mRateChosen = true;
    auto& params = ParamService::Instance();
    int wins = GetGameWinTimes();
    std::optional<float> rate;
    if (PracticeRace::Instance().Active()) {
      // Reviews run at the slow pace a child meets after a loss.
      rate = params.GetFloatValue(ParamID::PID_LoseAICorrectRate);
    } else if (wins == 0 && LastBattleLost()) {
      // A loss slows the robots of every level, the first included, so a child who
      // lost level 1 is not held there by robots the streak should have eased.
      rate = params.GetFloatValue(ParamID::PID_LoseAICorrectRate);
    } else if ((mode == GameMode::MatchMode || mode == GameMode::HitBrickMode) && GetGameLevel(mode) == 1) {
      rate = params.GetFloatValue(ParamID::PID_FirstAICorrectRate);
    } else if (wins == 0) {
      rate = params.GetFloatValue(ParamID::PID_LoseAICorrectRate);
    } else if (wins >= 5) {
      // The pursuit's one chaser needs a rate of its own to stay a race for a quick child.
      rate = params.GetFloatValue(mode == GameMode::PursuiMode ? ParamID::PID_Pursui5WinAICorrectRate
                                                               : ParamID::PID_5WinAICorrectRate);
    } else {
      size_t idx = static_cast<size_t>(static_cast<int>(mode) - 1);
      if (idx < mMinAaccuracyRateArr.size() && idx < mMaxAaccuracyRateArr.size()) {
        // Whole percent by rounding: 0.29 stored as 0.2899… must stay 29.
        int lo = static_cast<int>(std::lround(mMinAaccuracyRateArr[idx] * 100));
        int hi = static_cast<int>(std::lround(mMaxAaccuracyRateArr[idx] * 100));
        rate = static_cast<float>(vk::engine::Random::Range(lo, hi)) / 100.0f;  // empty range gives lo
      } else {
        GMDebug::Error("GameService.GetAiIsCorrect: no accuracy band for mode " + std::to_string(static_cast<int>(mode)));
      }
    }
    mCurLevelRate = std::clamp(rate.value_or(0.0f), 0.0f, 1.0f);
  }
  return vk::engine::Random::Value() < mCurLevelRate;
}

// ---- skins ----

int GameService::RangeSkin() {
  // The player's hero is entered first, so it is not drawn while another is free. Without a
  // profile the entry is 0, which blocks none of the ids 1 to 9.
  if (SkinArr.empty()) {
    int hero = 0;
    if (auto* user = PlayerService::Instance().UserData()) hero = user->mCurHeroId;
    SkinArr.push_back(hero);
  }
  int free = 0;
  for (int id = 1; id < 10; ++id)
    if (std::find(SkinArr.begin(), SkinArr.end(), id) == SkinArr.end()) ++free;
  if (free == 0) {
    // Nine heroes and more runners than that: repeat one rather than loop for ever.
    GMDebug::Error("GameService.RangeSkin: every hero is worn already");
    return vk::engine::Random::Range(1, 10);
  }
  int id = 0;
  do id = vk::engine::Random::Range(1, 10);
  while (std::find(SkinArr.begin(), SkinArr.end(), id) != SkinArr.end());
  SkinArr.push_back(id);
  return id;
}

// ---- current mode ----

void GameService::RegisterGame(GameBase* game) { GameObjs[game->GameMode()] = game; }

// Searches by address, not by mode: ~GameBase calls this when the derived GameMode() is already
// gone, and a newer object under the same mode must keep its entry.
void GameService::UnregisterGame(GameBase* game) {
  for (auto it = GameObjs.begin(); it != GameObjs.end(); ++it)
    if (it->second == game) {
      GameObjs.erase(it);
      return;
    }
}

GameBase* GameService::CurrentGame() const {
  auto it = GameObjs.find(GameMode);
  return it == GameObjs.end() ? nullptr : it->second;
}

CubeBaseEntity* GameService::GetCube(int roadIdx, int cubeIdx) const {
  auto* game = CurrentGame();
  auto* em = GameEntry::Entity();
  if (!game || !em) return nullptr;
  auto it = game->RoadCubes.find(roadIdx);
  if (it == game->RoadCubes.end() || cubeIdx < 0 || cubeIdx >= static_cast<int>(it->second.size())) return nullptr;
  auto* entity = em->GetEntity(it->second[cubeIdx]);
  return entity ? dynamic_cast<CubeBaseEntity*>(entity->Logic()) : nullptr;
}

// Cubes are asked in the order they were shown and the first to take the hit ends the search, so
// one attack is taken by one cube at most.
void GameService::AttackCube(int roadIdx, float x) {
  auto* game = CurrentGame();
  auto* em = GameEntry::Entity();
  if (!game || !em) return;
  auto it = game->RoadCubes.find(roadIdx);
  if (it == game->RoadCubes.end()) return;
  for (int id : it->second) {
    auto* entity = em->GetEntity(id);
    auto* cube = entity ? dynamic_cast<ModeEntity*>(entity->Logic()) : nullptr;
    if (cube && cube->CheckBeAtt(x)) return;
  }
}

std::string GameService::GetWordList(int wordIndex) const {
  auto* game = CurrentGame();
  if (!game || wordIndex < 0 || wordIndex >= static_cast<int>(game->wordList.size())) return "";
  return game->wordList[wordIndex];
}

// The match is exact, upper and lower case included, unlike the check in GameBase::InputWord.
void GameService::PlaySound(const std::string& key, const std::string& val) {
  SoundExtension::PlaySoundById(key == val ? 1011 : 1012);
}

// Just raises the flag; GameBase::ShowSuccessMainCamera moves the camera on later updates, and the
// mode's ResetData lowers the flag again.
void GameService::SetGameSuccess() {
  if (auto* game = CurrentGame()) game->victoryMove.mSuccess = true;
}

}  // namespace Vaskel
