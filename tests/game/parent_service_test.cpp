#include <gtest/gtest.h>

#include "engine/preference_store.h"
#include "framework/setting.h"
#include "profile/parent_service.h"
#include "profile/player_service.h"
#include "profile_env.h"
#include "util/gm_time_utils.h"

namespace Vaskel {
namespace {

using test::ProfileEnv;

constexpr double kDay = 86'400;

// The environment's clock reads 2021-03-06 20:30 UTC: 2021-03-07 04:30 in Beijing.
TEST(ParentService, PlayTimeIsCountedPerBeijingDayAndTheLimitCountsGrantedMinutes) {
  ProfileEnv env;
  auto& parents = ParentService::Instance();
  EXPECT_EQ(parents.Today(), "2021-03-07");
  EXPECT_FALSE(parents.LimitReached()) << "no limit is set on a new device";

  parents.AddPlaySeconds(14 * 60);
  EXPECT_FALSE(parents.LimitReached()) << "without a limit, any amount of play is fine";
  ASSERT_TRUE(parents.SetLimitMinutes(15));
  EXPECT_FALSE(parents.LimitReached());
  parents.AddPlaySeconds(60);
  EXPECT_TRUE(parents.LimitReached()) << "15 minutes played with a 15-minute limit";

  parents.GrantExtraMinutes();
  EXPECT_FALSE(parents.LimitReached());
  EXPECT_DOUBLE_EQ(parents.TodayAllowanceSeconds(), 25 * 60);
  parents.AddPlaySeconds(10 * 60 - 1);
  EXPECT_FALSE(parents.LimitReached());
  parents.AddPlaySeconds(1);
  EXPECT_TRUE(parents.LimitReached()) << "the ten granted minutes are used up";

  // The next Beijing day begins at 16:00 UTC.
  env.clock.elapsed += kDay;
  EXPECT_EQ(parents.Today(), "2021-03-08");
  EXPECT_FALSE(parents.LimitReached()) << "a new day brings a new allowance";
  EXPECT_DOUBLE_EQ(parents.TodayAllowanceSeconds(), 15 * 60) << "granted minutes were for one day only";
  EXPECT_DOUBLE_EQ(parents.SecondsOn("2021-03-07"), 25 * 60);
  EXPECT_EQ(parents.LastDays(3), (std::vector<std::string>{"2021-03-06", "2021-03-07", "2021-03-08"}));

  for (double bad : {-5.0, 0.0, std::nan("")}) parents.AddPlaySeconds(bad);
  EXPECT_DOUBLE_EQ(parents.TodaySeconds(), 0);
  EXPECT_FALSE(parents.SetLimitMinutes(20)) << "only the limits on offer can be chosen";
  EXPECT_EQ(parents.LimitMinutes(), 15);
}

TEST(ParentService, EverythingSurvivesARestartAndAClockPutBackKeepsTheDay) {
  test::TempDir device;
  const std::string dir = device.Str();
  {
    ProfileEnv first(dir);
    auto& parents = ParentService::Instance();
    ASSERT_TRUE(parents.SetLimitMinutes(30));
    parents.SetVideosAllowed(false);
    parents.AddPlaySeconds(31 * 60);
    parents.RecordBattle(1, true, 96.5f);
    parents.RecordBattle(1, false, 40);
    parents.RecordBattle(3, true, 120);  // out of range: shown as 100
    first.Step();
  }
  ProfileEnv second(dir);
  // A child winds the device clock back a day before starting again.
  second.clock.SetUtc(DateTime::FromCivil(2021, 3, 5, 20, 30));
  GMTimeUtils::SetDeviceClock(&second.clock);
  auto& parents = ParentService::Instance();
  EXPECT_EQ(parents.Today(), "2021-03-07") << "the day never goes back";
  EXPECT_TRUE(parents.LimitReached()) << "the used-up day stays used up";
  EXPECT_FALSE(parents.VideosAllowed());
  EXPECT_EQ(parents.ModeStats(1).played, 2);
  EXPECT_EQ(parents.ModeStats(1).won, 1);
  EXPECT_EQ(parents.ModeStats(3).won, 1);
  EXPECT_EQ(parents.ModeStats(2).played, 0);
  EXPECT_EQ(parents.RecentAccuracy(), (std::vector<float>{96.5f, 40, 100}));
}

TEST(ParentService, RecordsAreBoundedAndADamagedRecordLeavesTheProfileAlone) {
  ProfileEnv env;
  auto& parents = ParentService::Instance();
  for (int d = 0; d < 70; ++d) {
    parents.AddPlaySeconds(60);
    env.clock.elapsed += kDay;
  }
  for (int i = 0; i < 30; ++i) parents.RecordBattle(2, i % 2 == 0, static_cast<float>(i));
  EXPECT_EQ(parents.Current().days.size(), ParentRecord::MaxDays);
  ASSERT_EQ(parents.RecentAccuracy().size(), ParentRecord::MaxRecent);
  EXPECT_EQ(parents.RecentAccuracy().front(), 10) << "the oldest battles go first";

  // The corner's entry is damaged on the disk; the child's profile beside it is not.
  env.setting->SetString("UsetData", R"({"mDiamond":77})");
  env.setting->SetString(ParentService::SaveKey, R"({"limitMinutes":"fifteen"})");
  parents.Reload();
  EXPECT_EQ(parents.LimitMinutes(), 0);
  EXPECT_TRUE(parents.VideosAllowed());
  EXPECT_TRUE(env.setting->HasSetting(std::string(ParentService::SaveKey) + ".damaged"))
      << "the damaged text is kept aside";
  EXPECT_EQ(env.setting->GetObjectText("UsetData"), R"({"mDiamond":77})");

  // A limit that is not on offer reads as no limit rather than a strange one.
  env.setting->SetString(ParentService::SaveKey, R"({"limitMinutes":7})");
  parents.Reload();
  EXPECT_EQ(parents.LimitMinutes(), 0);
}

}  // namespace
}  // namespace Vaskel
