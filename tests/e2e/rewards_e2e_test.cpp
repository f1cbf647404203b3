#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "battle/ai_eneity.h"
#include "battle/ai_role_controller.h"
#include "battle/game_service.h"
#include "battle/level_entity.h"
#include "data/gm_level_info1.h"
#include "engine/preference_store.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "framework/data_table.h"
#include "harness/game_harness.h"
#include "profile/gm_hero_manager.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/checkin_manager.h"
#include "ui/guide_eunm.h"
#include "ui/guide_service.h"
#include "ui/u_gui_form.h"
#include "ui/ui_extension.h"
#include "util/gm_time_utils.h"

namespace Vaskel {
namespace {

constexpr int kLetterFrames = 15;  // four letters a second

int Number(const std::string& shown) {
  std::string digits;
  for (char c : shown)
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  return digits.empty() ? -1 : std::stoi(digits);
}

// A new player's first days, by taps only, on a clock the test moves: the guided first
// race, the calendar on three visits, the shop's unlock, a race in the new hero and a
// chest. Every diamond shown as won or spent is booked, and the stored profile must
// hold exactly the start plus the bookings.
class RewardsPlay : public ::testing::Test {
 protected:
  RewardsPlay() {
    // 10:00 in Beijing.
    clock.SetUtc(DateTime::FromCivil(2024, 3, 1, 2, 0));
    clock.elapsed = 10;
    GMTimeUtils::SetDeviceClock(&clock);
    test::HarnessOptions options;
    options.dataDir = dir.Str();
    game = std::make_unique<test::GameHarness>(options);
  }
  ~RewardsPlay() override {
    game.reset();
    GMTimeUtils::SetDeviceClock(nullptr);
  }

  bool WaitFor(const std::function<bool()>& ready, int frames = 600) {
    for (int i = 0; i < frames && !ready(); ++i) game->Step();
    return ready();
  }
  bool Has(UIFormId id) {
    auto* form = UIExtension::GetUIForm(*GameEntry::UI(), id);
    return form && form->Visible();
  }
  bool Shown(const std::string& path) {
    auto* o = path.empty() ? nullptr : game->GetEngine().GetScene().Find(path);
    return o && o->ActiveInHierarchy();
  }
  std::string Path(UIFormId id, const std::string& name) { return game->PathIn(id, name); }
  // Read from the open form itself: closed instances kept for reuse carry the same
  // path and their last text.
  std::string TextIn(UIFormId id, const std::string& name) {
    auto* form = UIExtension::GetUIForm(*GameEntry::UI(), id);
    auto* o = form ? form->Owner().FindDescendant(name) : nullptr;
    auto* t = o ? o->GetComponent<vk::engine::Text>() : nullptr;
    return t ? t->text : std::string();
  }
  // Waits for the control, then taps it twice in a row, as an eager child does.
  bool DoubleTap(UIFormId id, const std::string& name) {
    if (!WaitFor([&] { return Shown(Path(id, name)); })) return false;
    const std::string path = Path(id, name);
    if (!game->Tap(path)) return false;
    game->Step();
    game->Tap(path);
    game->Step();
    return true;
  }
  int Diamonds() { return PlayerService::Instance().UserData()->Diamond(); }

  // Confirms the open reward screen; books the diamonds it shows.
  void TakeGain() {
    ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::GainForm); }));
    const std::string name = TextIn(UIFormId::GainForm, "Text_GainName");
    if (name.rfind("钻石+", 0) == 0) booked += Number(name);
    ASSERT_TRUE(DoubleTap(UIFormId::GainForm, "BtnConfirm"));
    ASSERT_TRUE(WaitFor([&] { return !Has(UIFormId::GainForm); }));
    EXPECT_EQ(Diamonds(), start + booked) << "after the reward " << name;
  }

  void CollectCalendar(int expectedFlag) {
    ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::CheckinForm); })) << "the home screen opens the calendar";
    ASSERT_TRUE(DoubleTap(UIFormId::CheckinForm, "getButton"));
    ASSERT_NO_FATAL_FAILURE(TakeGain());
    EXPECT_EQ(PlayerService::Instance().GetCheckInData().checkedFlag, expectedFlag);
  }

  // Back to a fresh home screen the way a child gets there: into the shop and out.
  void ReopenHome() {
    ASSERT_TRUE(DoubleTap(UIFormId::HomeForm, "BtnShop"));
    ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::ShopForm); }));
    ASSERT_TRUE(DoubleTap(UIFormId::ShopForm, "closeBtn"));
    ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::HomeForm); }));
  }

  // Taps the first card and plays the level by the keys (or the guide's copy of a key).
  void Race() {
    ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::HomeForm); }));
    ASSERT_TRUE(game->Tap(Path(UIFormId::HomeForm, "mList") + "/Content/0"));
    const int level = GameService::Instance().GetGameLevel(GameMode::MatchMode);
    ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::GameForm) && Shown(Path(UIFormId::GameForm, "Key_a")); }, 60 * 10));
    game->Step(60);  // play begins a moment after the keyboard shows
    const auto* row = GameEntry::DataTable()->GetDataTable<GMLevelInfo1>()->GetDataRow(level);
    ASSERT_NE(row, nullptr);
    for (unsigned char ch : row->Spell) {
      if (!std::isalpha(ch)) continue;
      const std::string guide = Path(UIFormId::GuideForm, "mClickBtn");
      const std::string key = Shown(guide) ? guide : Path(UIFormId::GameForm, "Key_" + std::string(1, std::tolower(ch)));
      ASSERT_TRUE(game->Tap(key)) << key;
      game->Step(kLetterFrames);
    }
  }

  // Books what the settlement shows and goes home by its home button.
  void SettleHome(bool giftScreen) {
    ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::SettlementForm); }, 60 * 30));
    // Under the chests the settlement is covered and its buttons are not shown.
    if (!giftScreen) {
      ASSERT_TRUE(WaitFor([&] { return Shown(Path(UIFormId::SettlementForm, "mBackBtn")); }, 60 * 5)) << "a win";
    }
    const int shown = Number(TextIn(UIFormId::SettlementForm, "mRewText"));
    if (giftScreen) {
      // Ends on the chests' house button, which goes home as the settlement's does.
      ASSERT_NO_FATAL_FAILURE(OpenAChest());
      booked += shown;
    } else {
      booked += shown;
      ASSERT_TRUE(DoubleTap(UIFormId::SettlementForm, "mBackBtn"));
    }
    if (WaitFor([&] { return Has(UIFormId::LevelUpForm); }, 30)) {
      ASSERT_TRUE(DoubleTap(UIFormId::LevelUpForm, "BtnClose"));
    }
    ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::HomeForm); }));
    EXPECT_EQ(Diamonds(), start + booked);
  }

  void OpenAChest() {
    ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::GiftForm); })) << "the third settlement opens the chests";
    const int keys = PlayerService::Instance().UserData()->Keys();
    ASSERT_GE(keys, 1);
    const std::string chest = Path(UIFormId::GiftForm, "mList") + "/Content/0";
    ASSERT_TRUE(WaitFor([&] { return Shown(chest); })) << chest;
    ASSERT_TRUE(game->Tap(chest));
    game->Step();
    game->Tap(chest);
    game->Step(3);
    if (Has(UIFormId::GainForm)) {
      ASSERT_NO_FATAL_FAILURE(TakeGain());
    }
    EXPECT_EQ(Diamonds(), start + booked);
    ASSERT_TRUE(game->Tap(chest));
    game->Step(3);
    EXPECT_EQ(TextIn(UIFormId::MsgDialog, "messageText"), "不可重复领取");
    ASSERT_TRUE(DoubleTap(UIFormId::GiftForm, "BtnClose"));
  }

  ManualDeviceClock clock;
  test::TempDir dir;
  std::unique_ptr<test::GameHarness> game;
  int start = 0;
  int booked = 0;
};

TEST_F(RewardsPlay, ANewPlayersFirstDaysPayEveryRewardShownOnce) {
  ASSERT_TRUE(game->Ok());
  ASSERT_TRUE(game->StepUntilProcedure("ProcedureMain", 1200));
  ASSERT_TRUE(game->PassLoadingScreen());
  ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::HomeForm); }));
  start = Diamonds();
  auto& guide = GuideService::Instance();

  // Day 1 of the calendar, then the guided first race.
  ASSERT_NO_FATAL_FAILURE(CollectCalendar(1));
  ASSERT_NO_FATAL_FAILURE(Race());
  EXPECT_TRUE(guide.GetStorageGuide(GuideEunm::GuideKey_0)) << "the first letter was typed on the guide's key";
  ASSERT_NO_FATAL_FAILURE(SettleHome(false));
  EXPECT_TRUE(guide.GetStorageGuide(GuideEunm::GuideKey_1));

  // The next calendar day is day 2; two days skipped after it, day 3.
  clock.elapsed += 24 * 3600;
  ASSERT_NO_FATAL_FAILURE(ReopenHome());
  ASSERT_NO_FATAL_FAILURE(CollectCalendar(3));
  clock.elapsed += 3 * 24 * 3600;
  ASSERT_NO_FATAL_FAILURE(ReopenHome());
  ASSERT_NO_FATAL_FAILURE(CollectCalendar(7));

  // Videos in the shop until the random unlock is affordable.
  ASSERT_TRUE(DoubleTap(UIFormId::HomeForm, "BtnShop"));
  ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::ShopForm); }));
  // Five a day: the sixth says so, pays nothing, and the next day brings five more.
  for (int videos = 0; Diamonds() < 1000 && videos < 40; ++videos) {
    if (videos > 0 && videos % 5 == 0) {
      const int before = Diamonds();
      ASSERT_TRUE(DoubleTap(UIFormId::ShopForm, "mVideoBtn"));
      auto* caption = game->GetEngine().GetScene().Find(Path(UIFormId::ShopForm, "mVideoBtn") + "/Caption");
      ASSERT_NE(caption, nullptr);
      EXPECT_EQ(caption->GetComponent<vk::engine::Text>()->text, "明天再看");
      ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::MsgDialog); }));
      EXPECT_EQ(TextIn(UIFormId::MsgDialog, "messageText"), "今天的视频看完啦，明天再来吧！");
      game->Step(120);
      EXPECT_FALSE(Has(UIFormId::GainForm));
      EXPECT_EQ(Diamonds(), before);
      clock.elapsed += 24 * 3600;
    }
    ASSERT_TRUE(DoubleTap(UIFormId::ShopForm, "mVideoBtn"));
    ASSERT_NO_FATAL_FAILURE(TakeGain());
  }
  ASSERT_GE(Diamonds(), 1000);
  // Home again: with one hero and the diamonds, the guide leads into the shop's unlock.
  ASSERT_TRUE(DoubleTap(UIFormId::ShopForm, "closeBtn"));
  // The days the videos took open the calendar first.
  if (WaitFor([&] { return Has(UIFormId::CheckinForm); }, 60)) {
    ASSERT_TRUE(DoubleTap(UIFormId::CheckinForm, "getButton"));
    ASSERT_NO_FATAL_FAILURE(TakeGain());
    ASSERT_NO_FATAL_FAILURE(ReopenHome());
  }
  ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::GuideForm) && Shown(Path(UIFormId::GuideForm, "mClickBtn")); }));
  EXPECT_EQ(guide.GetCurGuideKey(), GuideEunm::GuideKey_5);
  ASSERT_TRUE(DoubleTap(UIFormId::GuideForm, "mClickBtn"));
  ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::ShopForm) && Has(UIFormId::GuideForm) &&
                                   Shown(Path(UIFormId::GuideForm, "mClickBtn")); }));
  const int cost = Number(TextIn(UIFormId::ShopForm, "mRandomCostTF"));
  EXPECT_EQ(cost, 1000);
  const int heroBefore = PlayerService::Instance().UserData()->CurHeroId();
  ASSERT_TRUE(DoubleTap(UIFormId::GuideForm, "mClickBtn"));
  ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::GainForm); }, 60 * 5));
  booked -= cost;
  ASSERT_NO_FATAL_FAILURE(TakeGain());
  const int hero = PlayerService::Instance().UserData()->CurHeroId();
  EXPECT_NE(hero, heroBefore);
  EXPECT_TRUE(GMHeroManager::Instance().FindOpenStatus(hero, 0));
  EXPECT_TRUE(guide.GetStorageGuide(GuideEunm::GuideKey_6));
  ASSERT_TRUE(DoubleTap(UIFormId::ShopForm, "closeBtn"));

  // The second race is run in the new hero.
  ASSERT_NO_FATAL_FAILURE(Race());
  {
    auto* level = LevelEntity::Instance();
    ASSERT_NE(level, nullptr);
    const AiEneity* player = nullptr;
    for (const AiEneity* r : level->Runners())
      if (r && !r->IsAi()) player = r;
    ASSERT_NE(player, nullptr);
    auto* role = player->Owner().GetComponentInChildren<AiRoleController>(true);
    ASSERT_NE(role, nullptr);
    ASSERT_GE(static_cast<int>(role->RoleLsit.size()), hero);
    EXPECT_TRUE(role->RoleLsit[hero - 1].Get()->ActiveSelf()) << "the runner wears hero " << hero;
  }
  ASSERT_NO_FATAL_FAILURE(SettleHome(false));
  // The third settlement opens the chests.
  ASSERT_NO_FATAL_FAILURE(Race());
  ASSERT_NO_FATAL_FAILURE(SettleHome(true));

  ASSERT_TRUE(game->Shutdown());
  vk::engine::PreferenceStore store(dir.Str() + "/settings.json");
  ASSERT_TRUE(store.Load().ok);
  auto user = nlohmann::json::parse(store.GetString("UsetData", "{}"));
  EXPECT_EQ(user.value("mDiamond", -1), start + booked);
  EXPECT_TRUE(store.GetBool(GuideEunm::GuideKey_0, false));
  EXPECT_TRUE(store.GetBool(GuideEunm::GuideKey_5, false));

  // The game started again on the same device: the first race's guide stays away.
  test::HarnessOptions options;
  options.dataDir = dir.Str();
  game = std::make_unique<test::GameHarness>(options);
  ASSERT_TRUE(game->Ok());
  ASSERT_TRUE(game->PassToHome());
  ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::HomeForm); }));
  EXPECT_EQ(Diamonds(), start + booked);
  ASSERT_TRUE(game->Tap(Path(UIFormId::HomeForm, "mList") + "/Content/0"));
  bool guideShown = false;
  for (int i = 0; i < 60 * 8; ++i) {
    game->Step();
    guideShown = guideShown || Has(UIFormId::GuideForm);
  }
  EXPECT_TRUE(Has(UIFormId::GameForm) && Shown(Path(UIFormId::GameForm, "Key_a"))) << "the race is under way";
  EXPECT_FALSE(guideShown);
}

}  // namespace
}  // namespace Vaskel
