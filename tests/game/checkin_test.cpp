#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "data/gm_checkin_info.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "framework/data_table.h"
#include "harness/game_harness.h"
#include "harness/table_rows.h"
#include "platform/call_back_status.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/checkin_from.h"
#include "ui/checkin_manager.h"
#include "ui/gain_form.h"
#include "ui/ui_extension.h"
#include "util/gm_time_utils.h"

namespace Vaskel {
namespace {

DateTime Beijing(int month, int day, int hour = 10, int minute = 0) {
  return DateTime::FromCivil(2024, month, day, hour, minute);
}

// One visit on the given day: the calendar's update, then today's check-in.
std::optional<CheckinData> Visit(const CheckinData& data, DateTime now, int calendarDays = 7) {
  return CheckinManager::CheckedIn(CheckinManager::Updated(data, now, calendarDays), now);
}

TEST(CheckinRules, FlagAndDayCountConvert) {
  struct Case {
    int flag, days;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 2}, Case{7, 3}, Case{127, 7}, Case{0b1011, 4}}) {
    EXPECT_EQ(CheckinManager::CheckedFlagToCheckInDays(c.flag), c.days) << c.flag;
  }
  EXPECT_EQ(CheckinManager::CheckInDaysToCheckedFlag(0), 0);
  EXPECT_EQ(CheckinManager::CheckInDaysToCheckedFlag(-3), 0);
  EXPECT_EQ(CheckinManager::CheckInDaysToCheckedFlag(4), 15);
  EXPECT_EQ(CheckinManager::CheckInDaysToCheckedFlag(31), 0x7FFFFFFF);
}

TEST(CheckinRules, RunOfDaysAcrossVisits) {
  // Each visit: the day it happens on, and the flag after it (nullopt: nothing changes).
  struct Step {
    DateTime when;
    std::optional<int> flag;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    CheckinData start = CheckinData(Beijing(1, 1), 0);
  };
  const Case cases[] = {
      {"three days in a row, then again the same day",
       {{Beijing(3, 1), 1}, {Beijing(3, 2), 3}, {Beijing(3, 3, 23, 59), 7}, {Beijing(3, 3, 23, 59), std::nullopt}}},
      {"a day ends at midnight in Beijing", {{Beijing(3, 1, 23, 59), 1}, {Beijing(3, 2, 0, 1), 3}}},
      {"a gap of two days continues the run",
       {{Beijing(3, 1), 1}, {Beijing(3, 2), 3}, {Beijing(3, 3), 7}, {Beijing(3, 6), 15}, {Beijing(3, 7), 31}}},
      {"days 6 and 7 come to one who visits every day",
       {{Beijing(3, 1), 1},
        {Beijing(3, 2), 3},
        {Beijing(3, 3), 7},
        {Beijing(3, 4), 15},
        {Beijing(3, 5), 31},
        {Beijing(3, 6), 63},
        {Beijing(3, 7), 127},
        {Beijing(3, 8), 1}}},
      {"a full calendar after a gap starts at day 1 as well",
       {{Beijing(3, 1), 1}, {Beijing(3, 20), 3}},
       CheckinData(Beijing(2, 20), 127)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckinData data = c.start;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      SCOPED_TRACE("visit " + std::to_string(i + 1) + " on " + s.when.Format());
      auto next = Visit(data, s.when);
      ASSERT_EQ(next.has_value(), s.flag.has_value());
      if (!next) continue;
      EXPECT_EQ(next->checkedFlag, *s.flag);
      // The run's last day is always today, so tomorrow continues it.
      EXPECT_TRUE(GMTimeUtils::IsSameDay(CheckinManager::LastCheckinTime(*next), s.when));
      EXPECT_TRUE(CheckinManager::AlreadCheckedToday(*next, s.when));
      data = *next;
    }
  }
}

TEST(CheckinRules, RunIsNeverLongerThanTheCalendar) {
  CheckinData data(Beijing(1, 1), 0);
  DateTime day = Beijing(1, 1);
  for (int visit = 0; visit < 40; ++visit) {
    // Alternate visits on the next day and after a gap.
    day = day.AddTicks((visit % 2 ? 3 : 1) * DateTime::TicksPerDay);
    auto next = Visit(data, day, 5);
    ASSERT_TRUE(next.has_value());
    data = *next;
    EXPECT_LE(CheckinManager::CheckedDays(data), 5);
  }
}

TEST(CheckinRules, DayRewardByTypeAndVideo) {
  EXPECT_EQ(CheckinFrom::DayReward(1, 30, false), 30);
  EXPECT_EQ(CheckinFrom::DayReward(1, 30, true), 60);
  EXPECT_EQ(CheckinFrom::DayReward(2, 30, true), 0);
}

// The whole game on a clock the test sets, started on 2024-03-01 10:00 in Beijing.
class CheckinGame : public ::testing::Test {
 protected:
  static constexpr const char* kForm = "Builtin/UI/UI Form Instances/UI Group - Second/CheckinForm(Clone)";

  CheckinGame() {
    clock.SetUtc(DateTime::FromCivil(2024, 3, 1, 2, 0));
    clock.elapsed = 10;
    GMTimeUtils::SetDeviceClock(&clock);
    game = std::make_unique<test::GameHarness>();
  }
  ~CheckinGame() override {
    game.reset();
    GMTimeUtils::SetDeviceClock(nullptr);
  }
  void SetUp() override {
    ASSERT_TRUE(game->Ok());
    ASSERT_TRUE(game->StepUntilProcedure("ProcedureMain", 1200));
    ASSERT_TRUE(game->PassLoadingScreen());
    game->Step(30);
  }

  CheckinFrom* Form() {
    return dynamic_cast<CheckinFrom*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::CheckinForm));
  }
  vk::engine::SceneObject* Find(const std::string& path) { return game->GetEngine().GetScene().Find(path); }
  bool Shown(const std::string& path) {
    auto* o = Find(path);
    return o && o->ActiveInHierarchy();
  }
  std::string Cell(int day) { return std::string(kForm) + "/Content/Panel/content/Day" + std::to_string(day); }
  int Diamonds() { return PlayerService::Instance().UserData()->Diamond(); }
  int Flag() { return PlayerService::Instance().GetCheckInData().checkedFlag; }
  void NextDays(int days) {
    clock.elapsed += days * 86400.0;
    game->Step();
  }
  void OpenCalendar() {
    UIExtension::OpenUIForm(*GameEntry::UI(), UIFormId::CheckinForm);
    game->Step(5);
  }
  GainForm* Gain() { return dynamic_cast<GainForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::GainForm)); }
  void ConfirmGain() {
    ASSERT_NE(Gain(), nullptr);
    Gain()->OnBtnConfirm();
    game->Step(5);
  }

  ManualDeviceClock clock;
  std::unique_ptr<test::GameHarness> game;
};

TEST_F(CheckinGame, NewPlayerIsShownTheCalendarAndCollectsDayOneOnce) {
  // The home screen opened it by itself: today is open.
  ASSERT_NE(Form(), nullptr);
  EXPECT_FALSE(Shown(Cell(1) + "/GetFrame"));
  EXPECT_TRUE(Shown(Cell(1) + "/effect_check"));
  EXPECT_FALSE(Shown(Cell(2) + "/effect_check"));
  EXPECT_EQ(Find(Cell(7) + "/TitleText")->GetComponent<vk::engine::Text>()->text, "第7天");
  EXPECT_EQ(Find(Cell(7) + "/CountText")->GetComponent<vk::engine::Text>()->text, "+150");
  const std::string get = std::string(kForm) + "/Content/Panel/getButton";
  ASSERT_TRUE(Shown(get));
  const int before = Diamonds();
  // A double tap in one frame, then the close button: one day, paid once.
  ASSERT_TRUE(game->Tap(get));
  ASSERT_TRUE(game->Tap(get));
  game->Step(3);
  EXPECT_EQ(Flag(), 1);
  EXPECT_EQ(Diamonds(), before + 20);
  EXPECT_EQ(Form(), nullptr);
  ASSERT_NE(Gain(), nullptr);
  EXPECT_EQ(Gain()->Data().ItemName, "钻石+20");
  EXPECT_NE(game->CurrentProcedureName(), "ProcedureBattle") << "the second tap started nothing beneath";
  ConfirmGain();
  EXPECT_EQ(Diamonds(), before + 20);

  // The same day again: collected, no button, and closing does nothing more.
  OpenCalendar();
  ASSERT_NE(Form(), nullptr);
  EXPECT_TRUE(Shown(Cell(1) + "/GetFrame"));
  EXPECT_FALSE(Shown(get));
  // Nothing looks like something to tap today: the next day says when it opens.
  for (int day = 1; day <= 7; ++day) EXPECT_FALSE(Shown(Cell(day) + "/effect_check")) << day;
  EXPECT_TRUE(Shown(Cell(2) + "/mTomorrow"));
  EXPECT_FALSE(Shown(Cell(3) + "/mTomorrow"));
  // The amounts stand inside their cells, clear of the bottom border.
  for (int day = 1; day <= 7; ++day) {
    auto cell = Find(Cell(day))->GetComponent<vk::engine::RectTransform>()->GetScreenRect();
    auto amount = Find(Cell(day) + "/CountText")->GetComponent<vk::engine::RectTransform>()->GetScreenRect();
    EXPECT_LE(amount.y + amount.height, cell.y + cell.height * (1 - 18.0f / 260)) << day;
  }
  Form()->OnCloseButton();
  game->Step(3);
  EXPECT_EQ(Form(), nullptr);
  EXPECT_EQ(Gain(), nullptr);
  EXPECT_EQ(Flag(), 1);
  EXPECT_EQ(Diamonds(), before + 20);
}

TEST_F(CheckinGame, ClosingCollectsTodayAndTheNextDayIsDayTwo) {
  ASSERT_NE(Form(), nullptr);
  const int before = Diamonds();
  Form()->OnCloseButton();
  game->Step(3);
  EXPECT_EQ(Flag(), 1);
  ConfirmGain();
  NextDays(1);
  OpenCalendar();
  ASSERT_NE(Form(), nullptr);
  EXPECT_TRUE(Shown(Cell(2) + "/effect_check"));
  EXPECT_FALSE(Shown(Cell(2) + "/mTomorrow"));
  Form()->OnGetButton();
  game->Step(3);
  EXPECT_EQ(Flag(), 3);
  ConfirmGain();
  EXPECT_EQ(Diamonds(), before + 20 + 30);
}

TEST_F(CheckinGame, VideoDoublesTheDayAndLateAnswersPayNothing) {
  ASSERT_NE(Form(), nullptr);
  Form()->OnGetButton();
  game->Step(3);
  ConfirmGain();
  NextDays(1);
  OpenCalendar();
  auto* form = Form();
  ASSERT_NE(form, nullptr);
  const int before = Diamonds();
  form->OnVideoButton();
  form->OnCloseButton();  // the video is playing: the close waits
  EXPECT_EQ(Flag(), 1);
  form->Video().Answer(CallBackStatus::CALL_AD_SHOW);
  form->Video().Answer(CallBackStatus::CALL_SUCCESS);
  form->Video().Answer(CallBackStatus::CALL_SUCCESS);
  game->Step(3);
  EXPECT_EQ(Flag(), 3);
  EXPECT_EQ(Diamonds(), before + 60);
  ASSERT_NE(Gain(), nullptr);
  EXPECT_EQ(Gain()->Data().ItemName, "钻石+60");
  ConfirmGain();
  EXPECT_EQ(Diamonds(), before + 60);
}

TEST_F(CheckinGame, FailedVideoPaysNothingAndTheDayCanStillBeCollected) {
  auto* form = Form();
  ASSERT_NE(form, nullptr);
  const int before = Diamonds();
  form->OnVideoButton();
  form->Video().Answer(CallBackStatus::CALL_FALIED);
  game->Step(3);
  EXPECT_EQ(Flag(), 0);
  EXPECT_EQ(Diamonds(), before);
  EXPECT_FALSE(form->IsClick());
  EXPECT_TRUE(UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::MsgDialog));
  form->OnGetButton();
  game->Step(3);
  EXPECT_EQ(Flag(), 1);
  EXPECT_EQ(Diamonds(), before + 20);
}

TEST_F(CheckinGame, DayOfAnotherTypeAdvancesTheRunAndPaysNothing) {
  std::vector<GMCheckinInfo> rows;
  for (const auto* row : GameEntry::DataTable()->GetDataTable<GMCheckinInfo>()->GetAllDataRows()) rows.push_back(*row);
  rows[0].Type = 2;
  ASSERT_TRUE(test::ReplaceRows(rows));
  ASSERT_NE(Form(), nullptr);
  const int before = Diamonds();
  Form()->OnGetButton();
  game->Step(3);
  EXPECT_EQ(Flag(), 1);
  EXPECT_EQ(Diamonds(), before);
  EXPECT_EQ(Gain(), nullptr);
}

TEST_F(CheckinGame, ARaceTakingTheScreenTakesTheCalendarAlongUncollected) {
  ASSERT_NE(Form(), nullptr);
  const int before = Diamonds();
  // A race started while the calendar is up (as a start straight into a battle does).
  GameService::Instance().GameMode = GameMode::MatchMode;
  GameEntry::Event()->Fire(nullptr, GameStateChangeEventArgs(GameState::StartGame, vk::engine::UserData(1)));
  ASSERT_TRUE([&] {
    for (int i = 0; i < 120 && UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::HomeForm); ++i) game->Step();
    return !UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::HomeForm);
  }()) << "the race closes the home screen";
  game->Step(3);
  EXPECT_EQ(Form(), nullptr);
  EXPECT_EQ(Gain(), nullptr);
  EXPECT_EQ(Flag(), 0) << "today stays open for the next home screen";
  EXPECT_EQ(Diamonds(), before);
  // Asked for while no home screen is up, it goes again at once.
  OpenCalendar();
  EXPECT_EQ(Form(), nullptr);
  EXPECT_EQ(Flag(), 0);
}

}  // namespace
}  // namespace Vaskel
