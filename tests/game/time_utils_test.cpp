/*
 * Checks the game clock and its date conversions against a simulated device clock. Tests that need
 * the current time create a ProfileEnv, call CheckNowTime to take the base reading, and then move
 * env.clock to see which changes count. Results are Beijing time, eight hours ahead of UTC,
 * whatever the machine's zone. Where input is refused, a LogCapture counts the messages as well.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

#include "profile/gm_dictionary_data.h"
#include "profile_env.h"
#include "util/gm_time_utils.h"

using namespace Vaskel;
using Vaskel::test::LogCapture;
using Vaskel::test::ProfileEnv;

namespace {

// Sets the machine's zone for one test and puts the old one back.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned. An
    // empty old_ means TZ was not set at all, so the destructor removes it instead of setting it
    // to an empty text.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    // Makes the C library take up the new TZ. The zone belongs to the whole process, not just to
    // this object's scope.
    tzset();
  }
  ~ZoneScope() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(GMTimeUtilsTest, CalendarTimeIsBeijingWhateverTheMachineZone) {
  for (const char* zone : {"UTC", "America/New_York", "Asia/Tokyo"}) {
    SCOPED_TRACE(zone);
    ZoneScope tz(zone);
    ProfileEnv env;  // device clock at 2021-03-06 20:30 UTC
    GMTimeUtils::CheckNowTime();
    // 20:30 UTC plus eight hours is 04:30 on the 7th. In UTC the date is still the 6th, so the two
    // IsToday checks below would fail if the UTC date were used.
    EXPECT_EQ(GMTimeUtils::CurrentTime(false), "2021-03-07 04:30:00");
    EXPECT_TRUE(GMTimeUtils::IsToday(DateTime::FromCivil(2021, 3, 7, 0, 10)));
    EXPECT_FALSE(GMTimeUtils::IsToday(DateTime::FromCivil(2021, 3, 6, 23, 59, 59)));
    EXPECT_EQ(GMTimeUtils::CurrentTimeMillis(), 1615062600000);
  }
}

TEST(GMTimeUtilsTest, TheClockAdvancesByElapsedTimeNotByTheWallClock) {
  ProfileEnv env;
  GMTimeUtils::CheckNowTime();
  int64_t start = GMTimeUtils::CurrentTimeMillis();
  env.clock.utcTicks += 86400LL * DateTime::TicksPerSecond;  // the user moves the wall clock a day on
  env.clock.elapsed += 2.5;
  EXPECT_EQ(GMTimeUtils::CurrentTimeMillis(), start + 2500);
  EXPECT_EQ(GMTimeUtils::CurrentTime(true), "2021-03-07 04:30:02 500");
  // A night of sleep counts: the elapsed clock keeps going while suspended.
  env.clock.elapsed += 20 * 3600;
  // 04:30:02.5 plus 20 hours is 00:30:02.5 on the 8th, so the 7th is no longer today.
  EXPECT_FALSE(GMTimeUtils::IsToday(DateTime::FromCivil(2021, 3, 7, 4, 30)));
}

TEST(GMTimeUtilsTest, ServerTimeBecomesTheBaseOnlyWhenPlausible) {
  ProfileEnv env;
  GMTimeUtils::CheckNowTime();
  const int64_t t = 1700000000;
  EXPECT_TRUE(GMTimeUtils::SetNetTime(t));
  EXPECT_TRUE(GMTimeUtils::IsNetTime());
  env.clock.utcTicks = 0;  // the device clock no longer matters
  env.clock.elapsed += 1.25;
  // The server time is in seconds and the clock in milliseconds: t * 1000, plus the 1.25 seconds
  // elapsed since it was set.
  EXPECT_EQ(GMTimeUtils::CurrentTimeMillis(), t * 1000 + 1250);

  // Taking the device reading again drops the server base.
  GMTimeUtils::CheckNowTime();
  EXPECT_FALSE(GMTimeUtils::IsNetTime());
  LogCapture log;
  const int64_t deviceMillis = GMTimeUtils::CurrentTimeMillis();
  // Covers zero, a negative, a moment in 1970, one in the year 5138, and the two extremes, which
  // would overflow when multiplied by 1000. Each refusal must leave the clock unchanged and log
  // one line, hence six below.
  for (int64_t bad : {int64_t{0}, int64_t{-5}, int64_t{1000}, int64_t{100000000000},
                      std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(GMTimeUtils::SetNetTime(bad));
    EXPECT_FALSE(GMTimeUtils::IsNetTime());
    EXPECT_EQ(GMTimeUtils::CurrentTimeMillis(), deviceMillis);
  }
  EXPECT_EQ(log.lines.size(), 6u);
}

TEST(GMTimeUtilsTest, ConversionsFromEpochNumbers) {
  // Milliseconds are cut to whole seconds, not rounded: 1999 becomes 1.
  EXPECT_EQ(GMTimeUtils::GetDateTimeM(1999), GMTimeUtils::GetDateTime(1));
  EXPECT_EQ(GMTimeUtils::GetDateTimeM("1999"), GMTimeUtils::GetDateTime("1"));
  EXPECT_EQ(GMTimeUtils::GetDateTime(1).Format(), "1970-01-01 08:00:01");
  EXPECT_EQ(GMTimeUtils::MillisToDateTime(1999).Format(true), "1970-01-01 08:00:01 999");
  EXPECT_EQ(GMTimeUtils::GetDateTime(1615062600).Format(), "2021-03-07 04:30:00");
  // This overload drops the 999 milliseconds even when asked to show them, whereas
  // MillisToDateTime above keeps them.
  EXPECT_EQ(GMTimeUtils::CurrentTime(1615062600999, true), "2021-03-07 04:30:00 000");
  LogCapture log;
  EXPECT_EQ(GMTimeUtils::GetDateTime("12x"), GMTimeUtils::BeiJingEpoch());
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(GMTimeUtils::GetShowTime(1615062600, 1), "2021.3.7");
  EXPECT_EQ(GMTimeUtils::GetShowTime("1615062600", 1), "2021.3.7");
  EXPECT_EQ(GMTimeUtils::GetShowTime(1615062600, 2), "");
}

TEST(GMTimeUtilsTest, DateTextIsReadExactly) {
  struct Case {
    const char* text;
    const char* read;  // as formatted back; the epoch for refused text
  };
  // The refused texts are an empty one, 30 February, hour 24, unpadded fields, a T separator and
  // trailing milliseconds. 29 February 2024 is accepted because that is a leap year.
  const Case cases[] = {{"2021-03-07 04:30:59", "2021-03-07 04:30:59"},
                        {"2024-02-29 23:59:59", "2024-02-29 23:59:59"},
                        {"", "1970-01-01 08:00:00"},
                        {"2021-02-30 00:00:00", "1970-01-01 08:00:00"},
                        {"2021-03-07 24:00:00", "1970-01-01 08:00:00"},
                        {"2021-3-7 04:30:00", "1970-01-01 08:00:00"},
                        {"2021-03-07T04:30:00", "1970-01-01 08:00:00"},
                        {"2021-03-07 04:30:00 123", "1970-01-01 08:00:00"}};
  for (auto c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GMTimeUtils::GetConvertIntDateTime(c.text).Format(), c.read);
  }
}

TEST(GMTimeUtilsTest, SpansFromStampedTexts) {
  ProfileEnv env;
  GMTimeUtils::CheckNowTime();  // 2021-03-07 04:30:00 Beijing
  // The span is now minus the stamp, in milliseconds: 04:30:00.000 less 04:29:58.500 is 1500.
  EXPECT_DOUBLE_EQ(*GMTimeUtils::GetTimeSpan(std::string_view("2021-03-07 04:29:58 500")), 1500.0);
  EXPECT_EQ(GMTimeUtils::GetDataTimeSpan("2021-03-06 03:30:00 000"), "1.01:00:00");
  // A stamp in the future gives a negative span. The fraction has seven digits, while a whole
  // number of seconds, as above, shows none.
  EXPECT_EQ(GMTimeUtils::GetDataTimeSpan("2021-03-07 04:30:01 250"), "-00:00:01.2500000");
  LogCapture log;
  // This stamp lacks the milliseconds that the accepted ones carry, so there is no value. It and
  // the nonsense text log one line each.
  EXPECT_FALSE(GMTimeUtils::GetTimeSpan(std::string_view("2021-03-07 04:29:58")).has_value());
  EXPECT_EQ(GMTimeUtils::GetDataTimeSpan("nonsense"), "");
  EXPECT_EQ(log.lines.size(), 2u);
  env.clock.elapsed += 3;
  EXPECT_EQ(GMTimeUtils::GetTimeSpan(GMTimeUtils::CurrentTimeMillis() - 3000), 3000);
}

TEST(GMTimeUtilsTest, DayMarkDecidesANewDay) {
  ProfileEnv env;
  GMTimeUtils::CheckNowTime();
  EXPECT_TRUE(GMTimeUtils::IsFirstDay());
  EXPECT_NE(GMDictionaryData::Instance().GetDictionary("DayTime"), nullptr);  // reading stored the empty entry
  // Passing false only asks. The mark stays empty, so IsFirstDay still holds on the next line;
  // passing true stores the current time, and the second such call answers false.
  EXPECT_TRUE(GMTimeUtils::IsNewDay(false));
  EXPECT_TRUE(GMTimeUtils::IsFirstDay());
  EXPECT_TRUE(GMTimeUtils::IsNewDay(true));
  EXPECT_EQ(GMDictionaryData::Instance().GetValue("DayTime", ""), "2021-03-07 04:30:00");
  EXPECT_FALSE(GMTimeUtils::IsNewDay(true));
  env.clock.elapsed += 20 * 3600;  // past midnight in Beijing
  EXPECT_TRUE(GMTimeUtils::IsNewDay(true));
  EXPECT_EQ(GMDictionaryData::Instance().GetValue("DayTime", ""), "2021-03-08 00:30:00");
}

}  // namespace
