#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "battle/game_service.h"
#include "battle/level_entity.h"
#include "data/gm_level_info1.h"
#include "engine/preference_store.h"
#include "framework/data_table.h"
#include "framework/procedure.h"
#include "harness/form_driver.h"
#include "harness/game_harness.h"
#include "harness/run_game.h"
#include "engine/input_system.h"
#include "profile/parent_service.h"
#include "learning/word_list_store.h"
#include "startup/game_entry.h"
#include "startup/procedure_battle.h"
#include "ui/level_item.h"
#include "ui/parents/parent_gate_form.h"
#include "util/gm_time_utils.h"

namespace Vaskel {
namespace {

namespace fs = std::filesystem;
using test::FormDriver;
using test::GameHarness;
using test::HarnessOptions;
using test::TempDir;

constexpr int kSecond = 60;

bool InBattle() {
  auto* procedures = GameEntry::Procedure();
  return procedures && procedures->CurrentProcedure() == procedures->GetProcedure<ProcedureBattle>();
}

nlohmann::json StoredCorner(const std::string& dataDir) {
  vk::engine::PreferenceStore store((fs::path(dataDir) / "settings.json").string());
  store.Load();
  return nlohmann::json::parse(store.GetString(ParentService::SaveKey, "{}"), nullptr, false);
}

class ParentsCornerE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    // 10:00 on 24 December in Beijing.
    clock.SetUtc(DateTime::FromCivil(2026, 12, 24, 2, 0));
    clock.elapsed = 1000;
    fs::create_directories(dataDir());
  }
  void TearDown() override { GMTimeUtils::SetDeviceClock(nullptr); }
  std::string dataDir() const { return (scratch.Path() / "data").string(); }

  std::unique_ptr<GameHarness> Boot() {
    HarnessOptions options;
    options.dataDir = dataDir();
    options.beforeFirstFrame = [this](vk::engine::Engine&) { GMTimeUtils::SetDeviceClock(&clock); };
    auto game = std::make_unique<GameHarness>(options);
    EXPECT_TRUE(game->Ok());
    game->Step();  // the loading screen is there from the first frame on
    EXPECT_TRUE(game->PassLoadingScreen(60 * 30));
    // Today's check-in, which the home screen opens over itself.
    EXPECT_GE(game->CollectDailyCheckin(), 0);
    return game;
  }

  // Settings, the parents' entry, then the gate answered.
  void OpenCorner(FormDriver& screen) {
    ASSERT_TRUE(screen.WaitForForm(UIFormId::HomeForm));
    ASSERT_TRUE(screen.Tap(UIFormId::HomeForm, "BtnSetting"));
    ASSERT_TRUE(screen.Tap(UIFormId::SettingForm, "BtnParents"));
    ASSERT_TRUE(screen.WaitForForm(UIFormId::ParentGateForm));
    ASSERT_TRUE(screen.TypeOnParentPad(screen.ParentGateAnswer()));
    ASSERT_TRUE(screen.WaitForForm(UIFormId::ParentCornerForm));
  }

  TempDir scratch;
  ManualDeviceClock clock;
};

TEST_F(ParentsCornerE2E, TheGateTurnsAwayWrongAnswersAndRestsAfterThree) {
  auto game = Boot();
  FormDriver screen(*game);
  ASSERT_TRUE(screen.WaitForForm(UIFormId::HomeForm));
  ASSERT_TRUE(screen.Tap(UIFormId::HomeForm, "BtnSetting"));
  ASSERT_TRUE(screen.Tap(UIFormId::SettingForm, "BtnParents"));
  ASSERT_TRUE(screen.WaitForForm(UIFormId::ParentGateForm));

  for (int wrong = 1; wrong <= ParentGateForm::WrongBeforeWait; ++wrong) {
    const std::string before = screen.TextIn(UIFormId::ParentGateForm, "mQuestion");
    // Beyond the times tables: a two-digit number, not a ten nor a doubled digit.
    int a = 0, b = 0;
    const size_t times = before.find("×");
    ASSERT_NE(times, std::string::npos) << before;
    a = std::atoi(before.c_str());
    b = std::atoi(before.c_str() + times + std::string("×").size());
    EXPECT_TRUE(a >= 12 && a <= 99 && a % 10 != 0 && a % 11 != 0) << before;
    EXPECT_TRUE(b >= 3 && b <= 9) << before;
    ASSERT_TRUE(screen.TypeOnParentPad(screen.ParentGateAnswer() + 1));
    EXPECT_NE(screen.TextIn(UIFormId::ParentGateForm, "mQuestion"), before) << "a new question after a wrong answer";
    EXPECT_TRUE(screen.TextIn(UIFormId::ParentGateForm, "mAnswer").empty());
  }
  EXPECT_FALSE(screen.FormOpen(UIFormId::ParentCornerForm));
  // The pad is resting: even the right answer does nothing now.
  const int answer = screen.ParentGateAnswer();
  screen.TypeOnParentPad(answer);
  EXPECT_TRUE(screen.TextIn(UIFormId::ParentGateForm, "mAnswer").empty());
  game->Step(2 * kSecond);
  EXPECT_FALSE(screen.FormOpen(UIFormId::ParentCornerForm));

  game->Step(static_cast<int>(ParentGateForm::WaitSeconds) * kSecond);
  ASSERT_TRUE(screen.TypeOnParentPad(answer));
  EXPECT_TRUE(screen.WaitForForm(UIFormId::ParentCornerForm, 30)) << "after the wait the right answer opens the corner";
}

TEST_F(ParentsCornerE2E, ADailyLimitEndsPlayWithARestScreenThatLastsUntilTomorrow) {
  {
    auto game = Boot();
    FormDriver screen(*game);
    ASSERT_NO_FATAL_FAILURE(OpenCorner(screen));
    ASSERT_TRUE(screen.Tap(UIFormId::ParentCornerForm, "Limit_15"));
    ASSERT_TRUE(screen.Tap(UIFormId::ParentCornerForm, "BtnVideos"));
    ASSERT_TRUE(screen.Tap(UIFormId::ParentCornerForm, "BtnClose"));
    ASSERT_TRUE(screen.Tap(UIFormId::SettingForm, "BtnClose"));
    game->Step(2);
    const auto stored = StoredCorner(dataDir());
    EXPECT_EQ(stored.value("limitMinutes", -1), 15);
    EXPECT_EQ(stored.value("videosAllowed", true), false);

    // The child has already played most of the quarter of an hour today.
    auto& parents = ParentService::Instance();
    parents.AddPlaySeconds(15 * 60 - 2 - parents.TodaySeconds());
    ASSERT_FALSE(parents.LimitReached());

    ASSERT_TRUE(game->Tap(screen.PathIn(UIFormId::HomeForm, "mList") + "/Content/0"));
    ASSERT_TRUE(screen.WaitFor([] { return GameService::Instance().gameState == GameState::Resume; }, 20 * kSecond));
    EXPECT_TRUE(parents.LimitReached()) << "the limit falls in the middle of the battle";
    EXPECT_FALSE(screen.FormOpen(UIFormId::RestForm)) << "a battle in progress is never cut off";
    const auto* row = GameEntry::DataTable()->GetDataTable<GMLevelInfo1>()->GetDataRow(
        GameService::Instance().GetGameLevel(GameMode::MatchMode));
    ASSERT_NE(row, nullptr);
    for (unsigned char ch : row->Spell) {
      if (!std::isalpha(ch)) continue;
      ASSERT_TRUE(screen.Tap(UIFormId::GameForm, std::string("Key_") + static_cast<char>(std::tolower(ch))));
      game->Step(kSecond / 2);
    }
    ASSERT_TRUE(screen.WaitForForm(UIFormId::SettlementForm, 30 * kSecond)) << "the battle ends normally";
    ASSERT_TRUE(screen.WaitFor([&] { return screen.Shown(UIFormId::SettlementForm, "mClose"); }, 10 * kSecond));
    EXPECT_FALSE(screen.Shown(UIFormId::SettlementForm, "BtnVideo")) << "videos are off";
    ASSERT_TRUE(screen.Tap(UIFormId::SettlementForm, "mClose"));
    if (screen.WaitForForm(UIFormId::LevelUpForm, kSecond)) {
      ASSERT_TRUE(screen.Tap(UIFormId::LevelUpForm, "BtnClose"));
    }
    ASSERT_TRUE(screen.WaitForForm(UIFormId::RestForm, 10 * kSecond)) << "next level leads to the rest screen";
    game->Step(3 * kSecond);
    EXPECT_FALSE(InBattle()) << "no further battle starts";
    // Taps around the screen land on the rest screen, not on the home screen's cards.
    game->Tap(screen.PathIn(UIFormId::HomeForm, "mList") + "/Content/0");
    game->Step(2 * kSecond);
    EXPECT_FALSE(InBattle());
    EXPECT_TRUE(screen.FormOpen(UIFormId::RestForm));
    ASSERT_TRUE(game->Shutdown());
  }
  {
    // A restart does not lift it; the next Beijing day does.
    auto game = Boot();
    FormDriver screen(*game);
    EXPECT_TRUE(screen.WaitForForm(UIFormId::RestForm, 5 * kSecond))
        << "still resting after a restart: " << ParentService::Instance().TodaySeconds() << " s of "
        << ParentService::Instance().TodayAllowanceSeconds() << " on " << ParentService::Instance().Today() << "; "
        << StoredCorner(dataDir()).dump();
    clock.elapsed += 14 * 3600;  // 00:00 the next day in Beijing
    EXPECT_TRUE(screen.WaitForFormGone(UIFormId::RestForm, 2 * kSecond)) << "a new day, a new allowance";
    EXPECT_TRUE(screen.FormOpen(UIFormId::HomeForm));
  }
}

TEST_F(ParentsCornerE2E, AGrownUpGrantsTenMoreMinutesFromTheRestScreen) {
  auto game = Boot();
  FormDriver screen(*game);
  ASSERT_TRUE(screen.WaitForForm(UIFormId::HomeForm));
  auto& parents = ParentService::Instance();
  ASSERT_TRUE(parents.SetLimitMinutes(30));
  parents.AddPlaySeconds(30 * 60);
  ASSERT_TRUE(screen.WaitForForm(UIFormId::RestForm, 2 * kSecond)) << "the limit reached on the home screen";
  ASSERT_TRUE(screen.Tap(UIFormId::RestForm, "BtnParent"));
  ASSERT_TRUE(screen.WaitForForm(UIFormId::ParentGateForm));
  ASSERT_TRUE(screen.TypeOnParentPad(screen.ParentGateAnswer()));
  EXPECT_TRUE(screen.WaitForFormGone(UIFormId::RestForm, 2 * kSecond));
  EXPECT_DOUBLE_EQ(parents.TodayAllowanceSeconds(), 40 * 60);
  // Play on the home screen counts again; after the granted ten minutes the rest
  // screen is back.
  const double before = parents.TodaySeconds();
  game->Step(3 * kSecond);
  EXPECT_NEAR(parents.TodaySeconds() + 0.0, before + 3, 0.6);
  // In the background nothing counts.
  game->GetEngine().NotifyPause(true);
  const double paused = parents.TodaySeconds();
  game->Step(5 * kSecond);
  EXPECT_DOUBLE_EQ(parents.TodaySeconds(), paused);
  game->GetEngine().NotifyPause(false);
  EXPECT_FALSE(screen.FormOpen(UIFormId::RestForm));
  parents.AddPlaySeconds(10 * 60);
  EXPECT_TRUE(screen.WaitForForm(UIFormId::RestForm, 2 * kSecond));
}

TEST_F(ParentsCornerE2E, AWordListDroppedOnTheWindowIsCheckedBehindTheGateAndStoredWhenRight) {
  auto game = Boot();
  FormDriver screen(*game);
  ASSERT_TRUE(screen.WaitForForm(UIFormId::HomeForm));
  const fs::path list = scratch.Path() / "一年级.csv";
  auto write = [&](const std::string& text) {
    std::ofstream out(list, std::ios::binary);
    out << text;
  };
  write("苹果,ping|guo\n小花\n行\n太阳,tai\n");
  auto& input = game->GetEngine().Service<vk::engine::InputSystem>();
  input.DropFile(list.string());
  ASSERT_TRUE(screen.WaitForForm(UIFormId::ParentGateForm)) << "a dropped file waits behind the gate";
  ASSERT_TRUE(screen.TypeOnParentPad(screen.ParentGateAnswer()));
  ASSERT_TRUE(screen.WaitForForm(UIFormId::ParentCornerForm));
  const std::string refused = screen.TextIn(UIFormId::ParentCornerForm, "mImportTF");
  EXPECT_NE(refused.find("第3行"), std::string::npos) << refused;
  EXPECT_NE(refused.find("第4行"), std::string::npos) << refused;
  EXPECT_TRUE(WordListStore::Instance().Lists().empty()) << "nothing of a refused file is stored";
  EXPECT_TRUE(screen.Shown(UIFormId::ParentCornerForm, "mNoListTF"));

  // Fixed and dropped again while the corner is open: no second question.
  write("苹果,ping|guo\n小花\n行人,xing|ren\n太阳,tai|yang\n");
  input.DropFile(list.string());
  ASSERT_TRUE(screen.WaitFor([&] { return screen.TextIn(UIFormId::ParentCornerForm, "mImportTF") != refused; }, 60));
  EXPECT_FALSE(screen.FormOpen(UIFormId::ParentGateForm));
  ASSERT_EQ(WordListStore::Instance().Lists().size(), 1u);
  EXPECT_EQ(WordListStore::Instance().Lists()[0].name, "一年级");
  EXPECT_EQ(WordListStore::Instance().Lists()[0].entries.size(), 4u);
  EXPECT_EQ(screen.TextIn(UIFormId::ParentCornerForm, "ListName"), "一年级");

  // The same file once more, one word longer: the parent is asked, and the answer
  // decides; there is never a second list of the same name.
  write("苹果,ping|guo\n小花\n行人,xing|ren\n太阳,tai|yang\n月亮\n");
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace);
    input.DropFile(list.string());
    ASSERT_TRUE(screen.WaitForForm(UIFormId::PauseForm, 60));
    EXPECT_EQ(screen.TextIn(UIFormId::PauseForm, "Question"), "已有词表“一年级”，换成新的吗？");
    ASSERT_TRUE(screen.Tap(UIFormId::PauseForm, replace ? "BtnYes" : "BtnNo"));
    ASSERT_TRUE(screen.WaitForFormGone(UIFormId::PauseForm));
    game->Step(3);
    ASSERT_EQ(WordListStore::Instance().Lists().size(), 1u);
    EXPECT_EQ(WordListStore::Instance().Lists()[0].entries.size(), replace ? 5u : 4u);
    EXPECT_EQ(screen.TextIn(UIFormId::ParentCornerForm, "mImportTF"),
              replace ? "已替换词表“一年级”，共5个词语" : "词表“一年级”没有改动");
  }
  // The race goes on with the four words it was first given.
  write("苹果,ping|guo\n小花\n行人,xing|ren\n太阳,tai|yang\n");
  input.DropFile(list.string());
  ASSERT_TRUE(screen.Tap(UIFormId::PauseForm, "BtnYes", 60));
  ASSERT_TRUE(screen.WaitForFormGone(UIFormId::PauseForm));
  ASSERT_TRUE(screen.Tap(UIFormId::ParentCornerForm, "BtnClose"));

  // The list's card after the practice and lesson cards: its first race is its first
  // entry, and a win moves the list on, not the match mode.
  ASSERT_TRUE(screen.WaitForForm(UIFormId::HomeForm));
  const int matchLevel = GameService::Instance().GetGameLevel(GameMode::MatchMode);
  auto* card = screen.HomeCard(6);
  ASSERT_NE(card, nullptr);
  auto* item = card->GetComponent<LevelItem>();
  ASSERT_TRUE(item && item->IsWordList());
  ASSERT_TRUE(game->Tap(card->Path()));
  ASSERT_TRUE(screen.WaitFor([] { return GameService::Instance().gameState == GameState::Resume; }, 20 * kSecond));
  ASSERT_NE(LevelEntity::Instance(), nullptr);
  EXPECT_EQ(LevelEntity::Instance()->Letters(1), (std::vector<std::string>{"p", "i", "n", "g", "g", "u", "o"}));
  for (const auto& letter : LevelEntity::Instance()->Letters(1)) {
    ASSERT_TRUE(screen.Tap(UIFormId::GameForm, "Key_" + letter));
    game->Step(kSecond / 4);
  }
  ASSERT_TRUE(screen.WaitForForm(UIFormId::SettlementForm, 30 * kSecond));
  EXPECT_EQ(WordListStore::Instance().Level(0), 2);
  EXPECT_EQ(GameService::Instance().GetGameLevel(GameMode::MatchMode), matchLevel);
  // "Next level" goes on with the list's second entry.
  ASSERT_TRUE(screen.Tap(UIFormId::SettlementForm, "mClose", 10 * kSecond));
  if (screen.WaitForForm(UIFormId::LevelUpForm, kSecond)) {
    ASSERT_TRUE(screen.Tap(UIFormId::LevelUpForm, "BtnClose"));
  }
  ASSERT_TRUE(screen.WaitFor([] { return GameService::Instance().gameState == GameState::Resume; }, 20 * kSecond));
  EXPECT_EQ(LevelEntity::Instance()->Letters(1), (std::vector<std::string>{"x", "i", "a", "o", "h", "u", "a"}));
}

TEST_F(ParentsCornerE2E, AListRemovedInTheCornerLeavesTheHomeScreen) {
  auto game = Boot();
  FormDriver screen(*game);
  ASSERT_TRUE(screen.WaitForForm(UIFormId::HomeForm));
  std::string error;
  ASSERT_TRUE(WordListStore::Instance().Add("一年级", {{"苹果", "ping|guo", "píng|guǒ"}}, error)) << error;
  ASSERT_NO_FATAL_FAILURE(OpenCorner(screen));
  ASSERT_TRUE(screen.Tap(UIFormId::ParentCornerForm, "TabWords"));
  // The removal asks first; "不删" keeps the list.
  ASSERT_TRUE(screen.Tap(UIFormId::ParentCornerForm, "BtnRemove"));
  ASSERT_TRUE(screen.WaitForForm(UIFormId::PauseForm));
  EXPECT_EQ(screen.TextIn(UIFormId::PauseForm, "Question"), "删掉词表“一年级”吗？");
  EXPECT_EQ(WordListStore::Instance().Lists().size(), 1u);
  ASSERT_TRUE(screen.Tap(UIFormId::PauseForm, "BtnNo"));
  ASSERT_TRUE(screen.WaitForFormGone(UIFormId::PauseForm));
  EXPECT_EQ(WordListStore::Instance().Lists().size(), 1u);
  ASSERT_TRUE(screen.Tap(UIFormId::ParentCornerForm, "BtnRemove"));
  ASSERT_TRUE(screen.Tap(UIFormId::PauseForm, "BtnYes"));
  ASSERT_TRUE(screen.WaitForFormGone(UIFormId::PauseForm));
  EXPECT_TRUE(WordListStore::Instance().Lists().empty());
  EXPECT_TRUE(screen.Shown(UIFormId::ParentCornerForm, "mNoListTF"));
  ASSERT_TRUE(screen.Tap(UIFormId::ParentCornerForm, "BtnClose"));
  ASSERT_TRUE(screen.Tap(UIFormId::SettingForm, "BtnClose"));
  EXPECT_EQ(screen.HomeCard(6), nullptr) << "the lesson card is the last card again";
}

// Lists come in from the corner itself, with no dropping and no command line: a file
// found in the usual folders by a tap, a file by its path, or a list typed by hand.
TEST_F(ParentsCornerE2E, AFileFoundATypedPathAndAListTypedByHandAreAddedInTheCorner) {
  const fs::path home = scratch.Path() / "home";
  fs::create_directories(home / "Downloads");
  std::ofstream(home / "Downloads" / "三年级.txt", std::ios::binary) << "苹果,ping|guo\n小花\n";
  test::ScopedHome homeForTheTest(home);
  auto game = Boot();
  FormDriver screen(*game);
  ASSERT_NO_FATAL_FAILURE(OpenCorner(screen));
  ASSERT_TRUE(screen.Tap(UIFormId::ParentCornerForm, "TabWords"));
  EXPECT_EQ(screen.TextIn(UIFormId::ParentCornerForm, "FileName"), "Downloads / 三年级.txt");
  EXPECT_FALSE(screen.Shown(UIFormId::ParentCornerForm, "mNoFileTF"));
  ASSERT_TRUE(screen.Tap(UIFormId::ParentCornerForm, "File0"));
  game->Step(3);
  ASSERT_EQ(WordListStore::Instance().Lists().size(), 1u);
  EXPECT_EQ(WordListStore::Instance().Lists()[0].name, "三年级");
  EXPECT_EQ(screen.TextIn(UIFormId::ParentCornerForm, "mImportTF"), "已加入词表“三年级”，共2个词语");

  // A path typed in, "~" for the home folder, and a list typed by hand.
  fs::create_directories(home / "课本");
  std::ofstream(home / "课本" / "四年级.csv", std::ios::binary) << "月亮,yue|liang\n";
  auto& input = game->GetEngine().Service<vk::engine::InputSystem>();
  auto typeInto = [&](const char* field, const std::string& text) {
    ASSERT_TRUE(screen.Tap(UIFormId::ParentCornerForm, field));
    input.TextEntry(text);
    game->Step();
  };
  ASSERT_NO_FATAL_FAILURE(typeInto("mPathField", "~/课本/四年级.csv"));
  ASSERT_TRUE(screen.Tap(UIFormId::ParentCornerForm, "BtnAddPath"));
  game->Step(3);
  ASSERT_EQ(WordListStore::Instance().Lists().size(), 2u);
  EXPECT_EQ(WordListStore::Instance().Lists()[1].name, "四年级");
  ASSERT_NO_FATAL_FAILURE(typeInto("mTypedField", "苹果 小花、太阳,tai|yang"));
  ASSERT_TRUE(screen.Tap(UIFormId::ParentCornerForm, "BtnAddTyped"));
  game->Step(3);
  ASSERT_EQ(WordListStore::Instance().Lists().size(), 3u);
  EXPECT_EQ(WordListStore::Instance().Lists()[2].name, "手写的词语");
  EXPECT_EQ(WordListStore::Instance().Lists()[2].entries.size(), 3u);
  EXPECT_EQ(screen.TextIn(UIFormId::ParentCornerForm, "mImportTF"), "已加入词表“手写的词语”，共3个词语");
  // Nothing typed: the corner says what to type, and nothing is added.
  ASSERT_TRUE(screen.Tap(UIFormId::ParentCornerForm, "BtnAddTyped"));
  game->Step(2);
  EXPECT_EQ(WordListStore::Instance().Lists().size(), 3u);
  EXPECT_NE(screen.TextIn(UIFormId::ParentCornerForm, "mImportTF").find("请先写下词语"), std::string::npos);
}

// A list added from the command line is the corner's last addition, and naming the
// same file again replaces its list rather than adding a second of the same name.
TEST_F(ParentsCornerE2E, ACommandLineImportIsTheLastAdditionAndTheSameFileReplacesItsList) {
  const fs::path list = scratch.Path() / "二年级.txt";
  std::ofstream(list, std::ios::binary) << "苹果,ping|guo\n";
  auto first = test::RunGame({"--headless", "--data-dir", dataDir(), "--import-words", list.string()});
  ASSERT_EQ(first.exitCode, 0);
  std::ofstream(list, std::ios::binary) << "苹果,ping|guo\n小花\n";
  auto second = test::RunGame({"--headless", "--data-dir", dataDir(), "--import-words", list.string()});
  ASSERT_EQ(second.exitCode, 0);
  EXPECT_TRUE(test::AnyLineHas(second, "已替换词表“二年级”，共2个词语"));

  auto game = Boot();
  FormDriver screen(*game);
  ASSERT_EQ(WordListStore::Instance().Lists().size(), 1u);
  EXPECT_EQ(WordListStore::Instance().Lists()[0].entries.size(), 2u);
  ASSERT_NO_FATAL_FAILURE(OpenCorner(screen));
  ASSERT_TRUE(screen.Tap(UIFormId::ParentCornerForm, "TabWords"));
  EXPECT_EQ(screen.TextIn(UIFormId::ParentCornerForm, "mImportTF"), "已替换词表“二年级”，共2个词语");
}

}  // namespace
}  // namespace Vaskel
