#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/gm_gift_info.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "framework/data_table.h"
#include "harness/game_harness.h"
#include "harness/table_rows.h"
#include "platform/call_back_status.h"
#include "profile/gm_hero_manager.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/gain_form.h"
#include "ui/gift_form.h"
#include "ui/ui_extension.h"

namespace Vaskel {
namespace {

GMGiftInfo Gift(int id, int type, int reward, int weight) {
  GMGiftInfo g;
  g.m_Id = id;
  g.Type = type;
  g.Reward = reward;
  g.Weight = weight;
  return g;
}

TEST(GiftDraw, FirstRowWhoseRunningWeightExceedsTheDraw) {
  const std::vector<GMGiftInfo> rows = {Gift(1, 1, 20, 30), Gift(2, 1, 50, 20), Gift(3, 3, 1, 0), Gift(4, 2, 4, 10)};
  EXPECT_EQ(GiftForm::TotalWeight(rows), 60);
  struct Case {
    int r, index;
  };
  // A row of weight 0 is never drawn.
  for (const Case c : {Case{0, 0}, Case{29, 0}, Case{30, 1}, Case{49, 1}, Case{50, 3}, Case{59, 3}, Case{600, 3}}) {
    EXPECT_EQ(GiftForm::DrawIndex(rows, c.r), c.index) << "r = " << c.r;
  }
  EXPECT_EQ(GiftForm::DrawIndex({}, 0), -1);
  EXPECT_EQ(GiftForm::DrawIndex({Gift(1, 1, 20, 0), Gift(2, 1, 20, -5)}, 0), -1);
  EXPECT_EQ(GiftForm::TotalWeight({Gift(1, 1, 20, -5), Gift(2, 1, 20, 7)}), 7);
}

// The whole game at home, with the gift table replaced before the gift screen opens.
class GiftGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.PassToHome());
  }
  void UseGifts(const std::vector<GMGiftInfo>& rows) { ASSERT_TRUE(test::ReplaceRows(rows)); }
  GiftForm* Open() {
    UIExtension::OpenUIForm(*GameEntry::UI(), UIFormId::GiftForm);
    game.Step(5);
    return dynamic_cast<GiftForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::GiftForm));
  }
  std::string Chest(int index) { return game.PathIn(UIFormId::GiftForm, "mList") + "/Content/" + std::to_string(index); }
  GiftItem* Item(int index) {
    auto* o = game.GetEngine().GetScene().Find(Chest(index));
    return o ? o->GetComponent<GiftItem>() : nullptr;
  }
  std::string Message() {
    // From the open form: an instance kept for reuse has the same path.
    auto* form = UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::MsgDialog);
    auto* o = form ? form->Owner().FindDescendant("messageText") : nullptr;
    return o ? o->GetComponent<vk::engine::Text>()->text : std::string();
  }
  std::string KeysShown() {
    auto* o = game.GetEngine().GetScene().Find(game.PathIn(UIFormId::GiftForm, "mKyes"));
    return o ? o->GetComponent<vk::engine::Text>()->text : std::string();
  }
  GainForm* Gain() { return dynamic_cast<GainForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::GainForm)); }
  GMUserData& User() { return *PlayerService::Instance().UserData(); }

  test::GameHarness game;
};

TEST_F(GiftGame, ChestPaysOnceForOneKeyAndCannotBeOpenedTwice) {
  UseGifts({Gift(1, 1, 100, 1)});
  const int keys = User().Keys();
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(User().Keys(), keys + 3) << "three keys come with every opening";
  EXPECT_EQ(KeysShown(), "X" + std::to_string(keys + 3));
  const int diamonds = User().Diamond();
  // Two taps on one closed chest within a frame: one key, one prize.
  ASSERT_TRUE(game.Tap(Chest(4)));
  ASSERT_TRUE(game.Tap(Chest(4)));
  game.Step(5);
  EXPECT_EQ(User().Keys(), keys + 2);
  EXPECT_EQ(KeysShown(), "X" + std::to_string(keys + 2));
  EXPECT_EQ(User().Diamond(), diamonds + 100);
  ASSERT_NE(Gain(), nullptr);
  EXPECT_EQ(Gain()->Data().ItemName, "钻石+100");
  // Another chest waits until the reward is closed.
  ASSERT_TRUE(game.Tap(Chest(5)));
  game.Step(2);
  EXPECT_FALSE(Item(5)->IsUp());
  Gain()->OnBtnConfirm();
  game.Step(5);
  EXPECT_EQ(User().Diamond(), diamonds + 100) << "the gain form only shows what the chest paid";
  EXPECT_TRUE(Item(4)->IsUp());
  ASSERT_TRUE(game.Tap(Chest(4)));
  game.Step(3);
  EXPECT_EQ(Message(), GiftForm::OpenedText);
  EXPECT_EQ(User().Keys(), keys + 2);
}

TEST_F(GiftGame, WithoutKeysTheChestStaysClosed) {
  UseGifts({Gift(1, 1, 100, 1)});
  ASSERT_NE(Open(), nullptr);
  PlayerService::Instance().AddKeys(-User().Keys(), true);
  const int diamonds = User().Diamond();
  ASSERT_TRUE(game.Tap(Chest(0)));
  game.Step(3);
  EXPECT_EQ(Message(), GiftForm::NoKeysText);
  EXPECT_FALSE(Item(0)->IsUp());
  EXPECT_EQ(User().Diamond(), diamonds);
  EXPECT_FALSE(PlayerService::Instance().GiftClick());
}

// Prizes that cannot be paid; each on a fresh game, as the screen reads its rows once.
struct UnpayableGift {
  const char* name;
  std::vector<GMGiftInfo> rows;
};

class UnpayableGiftGame : public GiftGame, public ::testing::WithParamInterface<UnpayableGift> {};

TEST_P(UnpayableGiftGame, KeepsTheKeyAndTheOtherChests) {
  UseGifts(GetParam().rows);
  ASSERT_NE(Open(), nullptr);
  const int keys = User().Keys();
  const int diamonds = User().Diamond();
  ASSERT_TRUE(game.Tap(Chest(1)));
  game.Step(3);
  EXPECT_EQ(User().Keys(), keys);
  EXPECT_EQ(User().Diamond(), diamonds);
  EXPECT_FALSE(Item(1)->IsUp());
  EXPECT_EQ(Gain(), nullptr);
  EXPECT_FALSE(PlayerService::Instance().GiftClick()) << "the next chest can be tapped";
}

INSTANTIATE_TEST_SUITE_P(Gifts, UnpayableGiftGame,
                         ::testing::Values(UnpayableGift{"MissingHero", {Gift(1, 2, 99, 1)}},
                                           UnpayableGift{"UnknownType", {Gift(1, 7, 5, 1)}},
                                           UnpayableGift{"NoWeight", {Gift(1, 1, 100, 0)}},
                                           UnpayableGift{"NoRows", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GiftGame, KeyPrizeAddsKeysAndFreesTheNextChestAtOnce) {
  UseGifts({Gift(1, 3, 2, 1)});
  auto* form = Open();
  ASSERT_NE(form, nullptr);
  const int keys = User().Keys();
  ASSERT_TRUE(game.Tap(Chest(0)));
  game.Step(3);
  EXPECT_EQ(User().Keys(), keys - 1 + 2);
  EXPECT_EQ(Gain(), nullptr);
  EXPECT_FALSE(PlayerService::Instance().GiftClick());
}

TEST_F(GiftGame, HeroPrizeUnlocksTheHeroAndHoldsTheChestsUntilConfirmed) {
  UseGifts({Gift(1, 2, 4, 1)});
  ASSERT_NE(Open(), nullptr);
  ASSERT_FALSE(GMHeroManager::Instance().FindOpenStatus(4, 0));
  ASSERT_TRUE(game.Tap(Chest(2)));
  game.Step(5);
  EXPECT_TRUE(GMHeroManager::Instance().FindOpenStatus(4, 0));
  ASSERT_NE(Gain(), nullptr);
  EXPECT_EQ(Gain()->Data().ItemType, GainType::Character);
  EXPECT_TRUE(PlayerService::Instance().GiftClick());
  Gain()->OnBtnConfirm();
  game.Step(3);
  EXPECT_FALSE(PlayerService::Instance().GiftClick());
}

TEST_F(GiftGame, VideoGivesThreeKeysOnceAndAFailedOneNone) {
  auto* form = Open();
  ASSERT_NE(form, nullptr);
  const int keys = User().Keys();
  form->VideoButton();
  form->VideoButton();  // busy: no second request
  form->Video().Answer(CallBackStatus::CALL_AD_SHOW);
  form->Video().Answer(CallBackStatus::CALL_SUCCESS);
  form->Video().Answer(CallBackStatus::CALL_SUCCESS);
  EXPECT_EQ(User().Keys(), keys + 3);
  form->VideoButton();
  form->Video().Answer(CallBackStatus::CALL_FALIED);
  game.Step(3);
  EXPECT_EQ(User().Keys(), keys + 3);
  EXPECT_EQ(Message(), "无法播放视频，请稍后再试！");
}

// The home screen's way into the chests shows only while a key waits, and a visit from
// home spends keys won elsewhere: it brings none of its own, or every visit would be
// three free keys.
TEST_F(GiftGame, HomeLeadsToTheChestsWhileAKeyWaitsAndTheHouseGoesBackHome) {
  const std::string button = game.PathIn(UIFormId::HomeForm, "BtnGift");
  ASSERT_FALSE(button.empty());
  auto shown = [&] { return game.GetEngine().GetScene().Find(button)->ActiveInHierarchy(); };
  PlayerService::Instance().AddKeys(-User().Keys(), true);
  game.Step(3);
  EXPECT_FALSE(shown()) << "no key, no chest to open";
  PlayerService::Instance().AddKeys(1, true);
  game.Step(3);
  ASSERT_TRUE(shown());

  ASSERT_TRUE(game.Tap(button));
  game.Step(5);
  ASSERT_NE(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::GiftForm), nullptr);
  EXPECT_EQ(User().Keys(), 1);
  EXPECT_EQ(KeysShown(), "X1");
  ASSERT_TRUE(game.Tap(game.PathIn(UIFormId::GiftForm, "BtnClose")));
  game.Step(5);
  EXPECT_FALSE(UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::GiftForm));
  EXPECT_TRUE(UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::HomeForm));
}

}  // namespace
}  // namespace Vaskel
