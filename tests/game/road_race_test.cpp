#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/ai_eneity.h"
#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "battle/level_entity.h"
#include "battle/map_entity.h"
#include "data/gm_level_info1.h"
#include "engine/random.h"
#include "entity/entity_extension.h"
#include "framework/data_table.h"
#include "engine/preference_store.h"
#include "framework/setting.h"
#include "harness/game_harness.h"
#include "ui/guide_eunm.h"
#include "ui/guide_service.h"
#include "learning/mistake_book.h"
#include "profile/gm_dictionary_data.h"
#include "audio/speech_service.h"
#include "ui/guide_eunm.h"
#include "ui/guide_service.h"
#include "learning/tone_display.h"
#include <nlohmann/json.hpp>
#include "startup/game_entry.h"

namespace Vaskel {
namespace {

// Five letters under two characters: small enough that the tests below can state its tiles, cubes
// and places by hand.
constexpr int kNiHaoLevel = 25;  // 你好, ni|hao

// The whole game booted headless, with a battle started as the home screen's mode card
// starts it: the mode set, the map shown, StartGame fired.
class RoadRaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain", 1200));
    // Later races of a child: the first race's guide, which holds the robots, is done.
    for (const char* key : {GuideEunm::GuideKey_0, GuideEunm::GuideKey_1}) GameEntry::Setting()->SetBool(key, true);
    GuideService::Instance().TestingGuide();
    rankSub = GameEntry::Event()->Subscribe<GameUIChangeEventArgs>([this](const void*, const GameUIChangeEventArgs& e) {
      if (e.gameUIChangeType == GameUIChangeType::Rank) reports.push_back({frame, e.RankData.PlayerId});
    });
    stateSub = GameEntry::Event()->Subscribe<GameStateChangeEventArgs>(
        [this](const void*, const GameStateChangeEventArgs& e) { states.push_back(e.gameState); });
    GameService::ResultListener = [this](const GameResult& r) { results.push_back(r); };
  }
  void TearDown() override {
    GameService::ResultListener = nullptr;
    if (auto* events = GameEntry::Event()) {
      events->Unsubscribe(rankSub);
      events->Unsubscribe(stateSub);
    }
  }

  // Once the boot is over, frames have to pass through here: stepping the harness directly would
  // leave the frame counter behind and spoil the report spacing. Boot frames are not counted.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      game.Step();
      ++frame;
    }
  }

  // Starts a battle of `mode` at `level`; stops before play when `untilResume` is false.
  void StartBattle(GameMode mode, int level, bool untilResume = true) {
    // Seeded before the level is laid, so random draws repeat from run to run.
    vk::engine::Random::Seed(11);
    auto& service = GameService::Instance();
    service.GameMode = mode;
    service.SetGameLevel(mode, level);
    EntityExtension::ShowMapEntity<MapEntity>(*GameEntry::Entity(), std::make_shared<MapEntityData>(901));
    Step(6);
    GameEntry::Event()->Fire(nullptr, GameStateChangeEventArgs(GameState::StartGame, vk::engine::UserData(static_cast<int>(mode))));
    Step(30);
    // From here on the level may be read through Level(). With `untilResume` false the battle is
    // left in the state it has reached, which lets a test look at the start line.
    ASSERT_NE(LevelEntity::Instance(), nullptr);
    if (untilResume) StepUntilState(GameState::Resume);
  }
  // Looks at the state before stepping, so it returns at once if the state already holds. That is
  // why tests step ten frames after firing RestartGame: otherwise the Resume of the old race could
  // be taken for the new one. The limit of 600 frames is ten seconds at 60 frames a second.
  void StepUntilState(GameState s, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && MapEntity::CurrentState() != s; ++i) Step();
    ASSERT_EQ(MapEntity::CurrentState(), s);
  }
  // Robots always right (1) or never (0) from now on.
  void SetRobotRate(float rate) {
    // Written into the service's current state, so it is called after StartBattle. Tests that race
    // on after a restart call it again.
    GameService::Instance().mCurLevelRate = rate;
    GameService::Instance().mRateChosen = true;
  }
  void Key(const std::string& k, int frames = 1) {
    // `frames` is also the time until the next key, which is what the streak and progress tests
    // vary.
    GameEntry::Event()->Fire(nullptr, GameKeyboardChangeEventArgs::Create(GameKeyboardChangeType::KeyboardInput, k));
    Step(frames);
  }
  // Types the whole of the player's road, one letter every `gap` frames.
  void TypeRoad(int gap, int letters = -1) {
    // Road 1 is the player's. A negative count means the whole road; a positive one must not
    // exceed its length, as the index is not checked. Five letters at a gap of 15 take 75 frames.
    const auto& road = Level().Letters(1);
    int n = letters < 0 ? static_cast<int>(road.size()) : letters;
    for (int i = 0; i < n; ++i) Key(road[i], gap);
  }
  // Looks the instance up on each call, so it also finds the level after a restart. It must not be
  // called before a battle has started.
  LevelEntity& Level() { return *LevelEntity::Instance(); }
  // Counts entries into a state since the vector was last cleared, not whether the state holds
  // now.
  int Count(GameState s) const { return static_cast<int>(std::count(states.begin(), states.end(), s)); }
  int LiveEntities(const char* group) {
    auto* g = GameEntry::Entity()->GetEntityGroup(group);
    return g ? g->EntityCount() : 0;
  }

  // Declared first and so destroyed last: the vectors below are gone before the game shuts down,
  // and the handlers that write to them must be detached by then.
  test::GameHarness game;
  int frame = 0;
  std::vector<std::pair<int, int>> reports;  // frame, runner
  std::vector<GameState> states;
  std::vector<GameResult> results;
  vk::fw::SubscriptionId rankSub = 0, stateSub = 0;
};

TEST_F(RoadRaceTest, MatchLaysFiveRoadsWithCharactersOverTheFirstLetters) {
  // The typed letters on the tiles; the toned ones are shown by a setting of their own.
  GMDictionaryData::Instance().SetValue(ToneDisplay::SwitchKey, 0, false);
  StartBattle(GameMode::MatchMode, kNiHaoLevel, false);
  auto& level = Level();
  EXPECT_EQ(level.TargetIndex(1), 5);
  EXPECT_EQ(level.TotalStepCount, 5);
  auto tiles = level.Tiles(1);
  ASSERT_EQ(tiles.size(), 5u);
  const char* ups[] = {"n", "i", "h", "a", "o"};
  const char* downs[] = {"你", "", "好", "", ""};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tiles[i]->UpText(), ups[i]);
    EXPECT_EQ(tiles[i]->DownText(), downs[i]);
    EXPECT_FLOAT_EQ(tiles[i]->CachedTransform().Position().x, static_cast<float>(i));
  }
  EXPECT_TRUE(level.Tiles(2).empty()) << "robot roads carry no tiles";

  auto runners = level.Runners();
  ASSERT_EQ(runners.size(), 5u);
  std::set<int> heroes, roads;
  for (auto* r : runners) {
    heroes.insert(r->HeroId);
    roads.insert(r->RoadType());
    EXPECT_FLOAT_EQ(r->CachedTransform().Position().z, (r->RoadType() - 1) * 1.5f);
    EXPECT_FLOAT_EQ(r->CachedTransform().Position().x, -1.0f);
  }
  EXPECT_EQ(heroes.size(), 5u) << "five different heroes";
  EXPECT_EQ(roads, (std::set<int>{1, 2, 3, 4, 5}));
  auto arrivals = GameEntry::Entity()->GetEntities("Assets/GameMain/GMResources/Entities/ArrivalEntity.json");
  ASSERT_EQ(arrivals.size(), 1u);
  auto at = arrivals[0]->Object()->GetTransform().Position();
  EXPECT_FLOAT_EQ(at.x, 4.5f);
  EXPECT_FLOAT_EQ(at.z, -2.0f);
}

TEST_F(RoadRaceTest, KeysWhilePausedAreIgnoredAndAWrongLetterCountsOnce) {
  StartBattle(GameMode::MatchMode, kNiHaoLevel, false);
  ASSERT_EQ(MapEntity::CurrentState(), GameState::Pause);
  Key("n", 3);
  EXPECT_TRUE(Level().Cubes(1).empty());
  EXPECT_EQ(Level().ErrorKeyCount, 0);

  StepUntilState(GameState::Resume);
  SetRobotRate(0);
  Key("x", 3);
  Key("q", 3);
  // Both wrong keys were compared with the first letter, n, because a wrong key does not move the
  // player on.
  auto* tile = Level().GetRoadABCEntity(1, 0);
  EXPECT_EQ(Level().ErrorKeyCount, 1) << "two wrong keys on one letter count once";
  EXPECT_TRUE(tile->ErrorShown());
  EXPECT_EQ(tile->UpColor(), RoadABCEntity::WrongColor);
  EXPECT_TRUE(Level().Cubes(1).empty());

  Key("N", 3);  // case does not matter
  Key("i", 3);
  auto cubes = Level().Cubes(1);
  ASSERT_EQ(cubes.size(), 2u);
  // Cube indexes start at 1 while positions start at 0, so the cube with Index 2 lies at x = 1.
  EXPECT_EQ(cubes[1]->roadCubeEntityData->Index, 2);
  EXPECT_FLOAT_EQ(cubes[1]->CachedTransform().Position().x, 1.0f);
  EXPECT_EQ(Level().CurPlayerEntity()->TargetPos().x, 1.0f) << "the player walks onto the new cube";
  EXPECT_EQ(Level().TotalABC, 2);
  Key("x", 3);
  EXPECT_EQ(Level().ErrorKeyCount, 2) << "a new letter typed wrong counts again";
}

TEST_F(RoadRaceTest, TwoMarksInARowFillOneCubeEachAndTheShareStaysWithinOne) {
  std::string error;
  auto* table = GameEntry::DataTable()->GetDataTable<GMLevelInfo1>();
  const int id = table->Count() + 1;  // a new last row, so it is taken, not drawn
  // Tab-separated text with an empty first column, then the id, an empty column, the characters
  // and the letters. The bar parts syllables and takes no tile.
  ASSERT_TRUE(table->AddDataRow("\t" + std::to_string(id) + "\t\t你，，好\tni，，|hao", error)) << error;
  StartBattle(GameMode::MatchMode, id);
  SetRobotRate(0);
  // Five letters and two marks. Just the five letters are typed below, so the cubes of the marks
  // must come without a key.
  ASSERT_EQ(Level().TargetIndex(1), 7);
  for (const char* k : {"n", "i", "h", "a", "o"}) Key(k, 20);
  Step(30);
  auto cubes = Level().Cubes(1);
  // The vector's size shows a cube raised twice, the set shows a gap; neither check would do
  // alone.
  std::set<int> indexes;
  for (auto* c : cubes) indexes.insert(c->roadCubeEntityData->Index);
  EXPECT_EQ(cubes.size(), 7u);
  EXPECT_EQ(indexes, (std::set<int>{1, 2, 3, 4, 5, 6, 7})) << "indexes unique and gapless";
  EXPECT_EQ(Level().TotalABC, 7);
  EXPECT_EQ(Level().ErrorKeyCount, 0) << "the key after the marks is compared with h";
  EXPECT_LE(Level().TotalABC, Level().TotalStepCount);
  // Tiles count from 0: n, i, mark, mark, so tile 3 is the second mark.
  EXPECT_EQ(Level().GetRoadABCEntity(1, 3)->UpColor(), RoadABCEntity::RightLetterColor);
}

TEST_F(RoadRaceTest, RobotsStepOnlyOnEveryFifteenthFrame) {
  StartBattle(GameMode::MatchMode, 68);  // 14 letters
  SetRobotRate(1);
  auto robotCubes = [&] { return Level().Cubes(2).size(); };
  // Taken as a difference, since robots may already have moved before the rate was set. The road
  // is long enough that six steps do not have to end at the finish.
  size_t before = robotCubes();
  Step(15 * 6);
  size_t after = robotCubes();
  // Six decision frames pass in 90 frames, whatever the phase they start in.
  EXPECT_EQ(after - before, 6u);
  SetRobotRate(0);
  // Sixty frames hold four decision frames, so an unchanged count is not a matter of phase.
  Step(60);
  EXPECT_EQ(robotCubes(), after + 0) << "a robot that is never right raises nothing";
}

TEST_F(RoadRaceTest, StreakScoresRiseToFiftyAndAPauseEndsIt) {
  StartBattle(GameMode::MatchMode, 68);
  SetRobotRate(0);
  auto* player = Level().CurPlayerEntity();
  std::vector<int> gains;
  int last = 0;
  // Types whatever letter the player stands before and records the points this one key earned. The
  // 3 + 11 calls below use up all 14 letters.
  auto type = [&](int gapFrames) {
    Key(Level().Letters(1)[player->StepIndex()], gapFrames);
    gains.push_back(player->Score() - last);
    last = player->Score();
  };
  for (int i = 0; i < 3; ++i) type(24);  // 0.4 s apart
  Step(72);                               // 1.2 s pause
  for (int i = 0; i < 11; ++i) type(6);
  // Each key in a streak earns 5 more than the one before, up to 50. The key after the pause comes
  // 24 + 72 = 96 frames after its predecessor, 1.6 s, and starts again at 5; ten keys reach 50 and
  // the eleventh stays there.
  std::vector<int> want{5, 10, 15, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 50};
  EXPECT_EQ(gains, want);
}

TEST_F(RoadRaceTest, ProgressReportsComeTwiceASecondFromOneRoutinePerRunner) {
  StartBattle(GameMode::MatchMode, 68);
  SetRobotRate(0);
  reports.clear();
  int start = frame;
  // Twelve of 14 letters, so the runner does not reach the end during the measurement. At one
  // report in 30 frames, 144 frames give four or five; the bounds allow for the phase.
  TypeRoad(12, 12);  // moving for about 2.4 s
  auto player = std::count_if(reports.begin(), reports.end(), [&](auto r) { return r.second == 1 && r.first >= start; });
  EXPECT_GE(player, 3);
  EXPECT_LE(player, 6);
  std::vector<int> first;
  for (auto [f, id] : reports)
    if (id == 1) first.push_back(f);
  // 29 rather than 30 allows for one frame of rounding. A second routine would put reports closer
  // together.
  for (size_t i = 1; i < first.size(); ++i) EXPECT_GE(first[i] - first[i - 1], 29);

  // After a restart the pooled runners are shown again: still one report per half second.
  GameEntry::Event()->Fire(nullptr, GameStateChangeEventArgs(GameState::RestartGame));
  Step(10);
  StepUntilState(GameState::Resume);
  SetRobotRate(0);
  reports.clear();
  TypeRoad(12, 12);
  std::vector<int> frames;
  for (auto [f, id] : reports)
    if (id == 1) frames.push_back(f);
  ASSERT_GE(frames.size(), 3u);
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_GE(frames[i] - frames[i - 1], 29) << "two routines report";
  for (auto* r : Level().Runners()) EXPECT_TRUE(r->ReportRunning());
}

TEST_F(RoadRaceTest, MatchWonAtPlaceOneSettlesOnceAfterTheVictoryCamera) {
  StartBattle(GameMode::MatchMode, kNiHaoLevel);
  TypeRoad(15);
  // Two seconds are enough for the success state but not for the result, which arrives within the
  // next five. The last wait shows that it is not delivered again.
  Step(120);
  EXPECT_EQ(Count(GameState::CompleteSuccess), 1);
  EXPECT_EQ(Count(GameState::CompleteFail), 0);
  EXPECT_TRUE(results.empty()) << "a win settles after the victory camera";
  Step(60 * 5);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].place, 1);
  EXPECT_FLOAT_EQ(results[0].accuracy, 100.0f);
  Step(60 * 3);
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(RoadRaceTest, MatchPlayerAfterEveryRobotLosesAtPlaceFive) {
  StartBattle(GameMode::MatchMode, kNiHaoLevel);
  SetRobotRate(1);
  // 300 frames hold 20 decisions, and a robot that is always right needs five.
  Step(60 * 5);  // every robot finishes
  EXPECT_EQ(Count(GameState::CompleteFail), 0) << "robots finishing do not end the match";
  TypeRoad(15);
  Step(120);
  EXPECT_EQ(Count(GameState::CompleteFail), 1);
  // A loss has delivered its result by now, without the longer wait a win needs. Place 5 is behind
  // four robots.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].place, 5);
}

TEST_F(RoadRaceTest, PursuitCatchesAPlayerWhoStopsAndNotASteadyOne) {
  StartBattle(GameMode::PursuiMode, 64);  // 我有一个气球, 15 letters
  SetRobotRate(1);
  ASSERT_EQ(Level().Runners().size(), 2u);
  auto* robot = Level().FindRobot();
  EXPECT_EQ(robot->HeroId, 8);
  EXPECT_FLOAT_EQ(robot->CachedTransform().Position().x, LevelEntity::ChaserStartX);
  TypeRoad(15, 3);
  Step(60 * 6);
  EXPECT_EQ(Count(GameState::CompleteFail), 1) << "caught once, however long the robot stands there";
  EXPECT_EQ(Count(GameState::CompleteSuccess), 0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].place, 2);
  EXPECT_LE(robot->CachedTransform().Position().x, Level().CurPlayerEntity()->CachedTransform().Position().x + 1.01f)
      << "the robot never passes the player's last cube";

  GameEntry::Event()->Fire(nullptr, GameStateChangeEventArgs(GameState::RestartGame));
  Step(10);
  StepUntilState(GameState::Resume);
  SetRobotRate(1);
  states.clear();
  results.clear();
  TypeRoad(15);
  Step(60 * 15);  // the runner walks slower than the child types, then the camera flies in
  EXPECT_EQ(Count(GameState::CompleteSuccess), 1);
  EXPECT_EQ(Count(GameState::CompleteFail), 0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].place, 1);
}

// The chaser walks a unit a step from its start: its first step after the child's
// first letter leaves it two units behind, where a leap to the first cube caught the
// child at once.
TEST_F(RoadRaceTest, PursuitChaserStepsOneUnitAndCatchesOnlyWhenAheadOfTheLetters) {
  StartBattle(GameMode::PursuiMode, 64);  // 我有一个气球, 15 letters
  SetRobotRate(0);
  auto* robot = Level().FindRobot();
  auto* player = Level().CurPlayerEntity();
  TypeRoad(15, 1);
  Step(30);
  ASSERT_EQ(Level().Cubes(1).size(), 1u);
  // One decision of a robot that is always right, then none.
  SetRobotRate(1);
  for (int i = 0; i < 60 && robot->StepIndex() == 0; ++i) Step();
  ASSERT_EQ(robot->StepIndex(), 1);
  SetRobotRate(0);
  Step(60);
  // Runners stop within their arrival distance of a cube.
  EXPECT_NEAR(robot->CachedTransform().Position().x, LevelEntity::ChaserStartX + 1, 0.15f);
  EXPECT_NEAR(player->CachedTransform().Position().x, 0.0f, 0.15f);
  EXPECT_EQ(Count(GameState::CompleteFail), 0) << "caught by the first step";

  // It never walks past the last cube raised: a quick robot stands on it, one unit behind
  // a child who has stopped, and that is the catch.
  SetRobotRate(1);
  Step(60 * 3);
  EXPECT_EQ(Count(GameState::CompleteFail), 1);
  EXPECT_LE(robot->CachedTransform().Position().x, 0.0f + 1e-4f);
}

TEST_F(RoadRaceTest, RestartLaysAFreshRoadWithNothingLeftOver) {
  StartBattle(GameMode::MatchMode, kNiHaoLevel);
  SetRobotRate(0);
  // Taken before any key, as the measure for the restarted race. The five in Wall are the tiles of
  // the player's road; raised cubes join the same group.
  int walls = LiveEntities("Wall"), players = LiveEntities("Player"), levels = LiveEntities("Level");
  EXPECT_EQ(walls, 5);
  EXPECT_EQ(players, 5);
  EXPECT_EQ(levels, 2);  // the level and its finish line
  Key("n", 5);
  Key("x", 5);
  // The right key raised one cube and the wrong key none, so there is something for the restart to
  // remove.
  ASSERT_EQ(LiveEntities("Wall"), 6);
  GameEntry::Event()->Fire(nullptr, GameStateChangeEventArgs(GameState::RestartGame));
  Step(10);
  StepUntilState(GameState::Resume);
  EXPECT_EQ(LiveEntities("Wall"), walls);
  EXPECT_EQ(LiveEntities("Player"), players);
  EXPECT_EQ(LiveEntities("Level"), levels);
  EXPECT_EQ(Level().ErrorKeyCount, 0);
  EXPECT_EQ(Level().TotalABC, 0);
  EXPECT_TRUE(Level().Cubes(1).empty());
  for (auto* r : Level().Runners()) EXPECT_EQ(r->StepIndex(), 0);
  for (const auto& r : GameService::Instance().RankDataList) EXPECT_EQ(r.Rank, 0);
}

TEST_F(RoadRaceTest, ALevelTypedWithAKnownMistakeIsInTheMistakeBookOnDiskTheFrameAfterTheResult) {
  constexpr int kGreenLevel = 45;  // 绿色, lv|se
  StartBattle(GameMode::MatchMode, kGreenLevel);
  SetRobotRate(0);
  Key("l", 15);
  Key("u", 15);  // u for ü
  for (const char* k : {"v", "s", "e"}) Key(k, 15);
  for (int i = 0; i < 120 && Count(GameState::CompleteSuccess) == 0; ++i) Step();
  ASSERT_EQ(Count(GameState::CompleteSuccess), 1);
  // The book is written with the result: a kill after this frame keeps it.
  Step();
  vk::engine::PreferenceStore disk(game.DataDir() + "/settings.json");
  ASSERT_TRUE(disk.Load().ok);
  auto stored = nlohmann::json::parse(disk.GetString(MistakeBook::SaveDataKey, ""), nullptr, false);
  ASSERT_TRUE(stored.is_object()) << disk.GetString(MistakeBook::SaveDataKey, "");
  ASSERT_EQ(stored["mList"].size(), 1u) << "se was right at the first try";
  EXPECT_EQ(stored["mList"][0]["mSyllable"], "lv");
  EXPECT_EQ(stored["mList"][0]["mBox"], 1);
  EXPECT_EQ(stored["mList"][0]["mDueDay"], MistakeBook::Today() + 1);
  EXPECT_EQ(stored["mList"][0]["mConfusions"][0]["mTyped"], "lu");
  // What was missed, as the tiles wrote it, so the review brings back this character.
  EXPECT_EQ(stored["mList"][0]["mToned"], "lǜ");
  EXPECT_EQ(stored["mList"][0]["mCharacter"], "绿");
}

TEST_F(RoadRaceTest, TheVoiceIsHandedTheTonedPinyinOfTheTilesNotTheCharacters) {
  constexpr int kBankLevel = 56;  // 我去银行: 行 is háng here, though alone it is mostly xíng
  auto& speech = SpeechService::Instance();
  // Past the first race's guide, whose tips are said too.
  for (const char* key : {GuideEunm::GuideKey_0, GuideEunm::GuideKey_1}) GuideService::Instance().StorageGuide(key, true);
  // Tiles showing the typed letters change nothing of what is said.
  GMDictionaryData::Instance().SetValue(ToneDisplay::SwitchKey, 0, false);
  StartBattle(GameMode::MatchMode, kBankLevel);
  SetRobotRate(0);
  EXPECT_EQ(speech.Asked(), (std::vector<std::string>{"wo3 qu4 yin2 hang2"}));
  speech.Flush();
  EXPECT_TRUE(speech.Cached("yin2") && speech.Cached("hang2")) << "the syllables are made during the countdown";
  Key("w", 3);
  Key("x", 3);  // a wrong key says nothing
  EXPECT_EQ(speech.Asked().size(), 1u);
  Key("o", 3);
  EXPECT_EQ(speech.Asked(), (std::vector<std::string>{"wo3 qu4 yin2 hang2", "wo3"}));
  for (const char* k : {"q", "u", "y", "i", "n", "h", "a", "n", "g"}) Key(k, 3);
  EXPECT_EQ(speech.Asked(), (std::vector<std::string>{"wo3 qu4 yin2 hang2", "wo3", "qu4", "yin2", "hang2"}));
}

TEST_F(RoadRaceTest, TilesShowTheTonedSpellingWithTheSettingOnAndUntonedPinyinWithItOff) {
  constexpr int kGreenLevel = 45;  // 绿色, lv|se, written lǜ|sè
  auto upTexts = [this] {
    std::vector<std::string> ups;
    for (auto* tile : Level().Tiles(1)) ups.push_back(tile->UpText());
    return ups;
  };
  StartBattle(GameMode::MatchMode, kGreenLevel);
  SetRobotRate(0);
  EXPECT_EQ(upTexts(), (std::vector<std::string>{"l", "ǜ", "s", "è"}));
  Key("l", 3);
  Key("v", 3);  // the keys stay the letters
  EXPECT_EQ(Level().Cubes(1).size(), 2u);
  EXPECT_EQ(Level().ErrorKeyCount, 0);

  GMDictionaryData::Instance().SetValue(ToneDisplay::SwitchKey, 0, false);
  GameEntry::Event()->Fire(nullptr, GameStateChangeEventArgs(GameState::RestartGame));
  Step(10);
  StepUntilState(GameState::Resume);
  // Untoned, the v typed for ü is still written ü.
  EXPECT_EQ(upTexts(), (std::vector<std::string>{"l", "ü", "s", "e"}));
}

}  // namespace
}  // namespace Vaskel
