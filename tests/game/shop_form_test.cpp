#include <gtest/gtest.h>

#include <string>

#include "engine/camera.h"
#include "engine/layers.h"
#include "engine/pointer_events.h"
#include "engine/render_texture.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui_graphic.h"
#include "harness/game_harness.h"
#include "platform/call_back_status.h"
#include "profile/gm_hero_manager.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/gain_form.h"
#include "ui/growth/drag_hero_3d.h"
#include "ui/growth/ui_hero_entity.h"
#include "ui/shop_form.h"
#include "ui/shop_item.h"
#include "ui/ui_extension.h"

namespace Vaskel {
namespace {

TEST(ShopRules, CostShownAndChargedAndTheWinnersPlace) {
  EXPECT_EQ(ShopForm::UnlockCost(0), 1000);
  EXPECT_EQ(ShopForm::UnlockCost(1), 1000);
  EXPECT_EQ(ShopForm::UnlockCost(3), 3000);
  // Among two locked heroes the second is always won; the first only when it is alone.
  EXPECT_EQ(ShopForm::WinnerPlace(2, 1), 1);
  EXPECT_EQ(ShopForm::WinnerPlace(1, 0), 0);
  EXPECT_EQ(ShopForm::WinnerPlace(5, 4), 4);
  EXPECT_EQ(ShopForm::WinnerPlace(5, 1), 1);
}

TEST(DragHero, TurnsByTheDistanceDraggedNotByWhereTheFingerIs) {
  EXPECT_FLOAT_EQ(DragHero3D::TurnDegrees(500, 400), 50);
  EXPECT_FLOAT_EQ(DragHero3D::TurnDegrees(900, 900), 0);
  EXPECT_FLOAT_EQ(DragHero3D::TurnDegrees(100, 120), -10);
}

class ShopGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.PassToHome());
  }
  ShopForm* Open() {
    UIExtension::OpenUIForm(*GameEntry::UI(), UIFormId::ShopForm, false);
    game.Step(5);
    auto* shop = dynamic_cast<ShopForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::ShopForm));
    return shop && shop->Visible() ? shop : nullptr;
  }
  std::string TextOf(const std::string& name) {
    auto* o = game.GetEngine().GetScene().Find(game.PathIn(UIFormId::ShopForm, name));
    return o ? o->GetComponent<vk::engine::Text>()->text : std::string();
  }
  std::string Message() {
    // From the open form: an instance kept for reuse has the same path.
    auto* form = UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::MsgDialog);
    auto* o = form ? form->Owner().FindDescendant("messageText") : nullptr;
    return o ? o->GetComponent<vk::engine::Text>()->text : std::string();
  }
  void OpenAllBut(std::initializer_list<int> lockedIds) {
    auto& heroes = GMHeroManager::Instance();
    for (const auto& entry : heroes.List()) {
      const int id = entry.Id();
      if (std::find(lockedIds.begin(), lockedIds.end(), id) != lockedIds.end()) continue;
      if (const auto* info = GMHeroManager::GetHeroInfo(id); info && info->Type <= 2) heroes.unlockHero(*info);
    }
  }
  bool Open(int heroId) { return GMHeroManager::Instance().FindOpenStatus(heroId, 0); }
  int OpenCount() {
    int n = 0;
    for (const auto& e : GMHeroManager::Instance().List()) n += e.mOpen > 0;
    return n;
  }
  GMUserData& User() { return *PlayerService::Instance().UserData(); }
  GainForm* Gain() { return dynamic_cast<GainForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::GainForm)); }

  test::GameHarness game;
};

TEST_F(ShopGame, CostTextFollowsTheOpenHeroesAndAllOpenTakesNothing) {
  auto* shop = Open();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(OpenCount(), 1);
  EXPECT_EQ(TextOf("mRandomCostTF"), "1000");
  shop->OnCloseButton();
  game.Step(3);
  auto& heroes = GMHeroManager::Instance();
  heroes.unlockHero(*GMHeroManager::GetHeroInfo(2));
  heroes.unlockHero(*GMHeroManager::GetHeroInfo(3));
  shop = Open();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(TextOf("mRandomCostTF"), "3000");
  shop->OnCloseButton();
  game.Step(3);

  OpenAllBut({});
  shop = Open();
  ASSERT_NE(shop, nullptr);
  PlayerService::Instance().AddGold(50000, true);
  const int diamonds = User().Diamond();
  shop->RandomBtnClick();
  game.Step(3);
  EXPECT_EQ(Message(), ShopForm::AllOpenText);
  EXPECT_EQ(User().Diamond(), diamonds);
  EXPECT_FALSE(shop->IsClick());
}

TEST_F(ShopGame, TooFewDiamondsUnlockNothing) {
  auto* shop = Open();
  ASSERT_NE(shop, nullptr);
  PlayerService::Instance().AddGold(999 - User().Diamond(), true);
  shop->RandomBtnClick();
  game.Step(3);
  EXPECT_EQ(Message(), ShopForm::NoDiamondsText);
  EXPECT_EQ(User().Diamond(), 999);
  EXPECT_EQ(OpenCount(), 1);
  EXPECT_FALSE(shop->IsClick());
}

TEST_F(ShopGame, OfTwoLockedHeroesTheSecondIsWonAndChargedAsShown) {
  OpenAllBut({8, 9});
  auto* shop = Open();
  ASSERT_NE(shop, nullptr);
  PlayerService::Instance().AddGold(10000, true);
  const std::string shown = TextOf("mRandomCostTF");
  ASSERT_EQ(shown, "7000");
  const int diamonds = User().Diamond();
  shop->RandomBtnClick();
  shop->RandomBtnClick();  // busy while the highlight runs
  EXPECT_TRUE(shop->Highlighting());
  bool sawHighlight = false;
  for (int i = 0; i < 60 * 5 && shop->Highlighting(); ++i) {
    game.Step();
    for (int row = 0; row < static_cast<int>(shop->ConfigData().size()); ++row)
      if (auto* item = shop->ItemAt(row); item && item->Highlighted()) {
        sawHighlight = true;
        EXPECT_FALSE(item->IsOpen()) << "only locked heroes light up";
      }
  }
  EXPECT_TRUE(sawHighlight);
  EXPECT_TRUE(Open(9));
  EXPECT_FALSE(Open(8));
  EXPECT_EQ(User().Diamond(), diamonds - std::stoi(shown));
  EXPECT_EQ(User().CurHeroId(), 9);
  game.Step(5);
  ASSERT_NE(Gain(), nullptr);
  EXPECT_EQ(Gain()->Data().ItemType, GainType::Character);
  EXPECT_EQ(Gain()->Data().ItemName, GMHeroManager::GetHeroInfo(9)->Name);
  EXPECT_EQ(shop->PreviewHeroId(), 9);
  EXPECT_EQ(TextOf("mRandomCostTF"), "8000");
}

TEST_F(ShopGame, ClosingDuringTheHighlightCostsNothing) {
  auto* shop = Open();
  ASSERT_NE(shop, nullptr);
  PlayerService::Instance().AddGold(5000, true);
  const int diamonds = User().Diamond();
  shop->RandomBtnClick();
  game.Step(20);
  ASSERT_TRUE(shop->Highlighting());
  shop->OnCloseButton();
  game.Step(60 * 3);
  EXPECT_FALSE(shop->Highlighting());
  EXPECT_EQ(OpenCount(), 1);
  EXPECT_EQ(User().Diamond(), diamonds);
  shop = Open();
  ASSERT_NE(shop, nullptr);
  EXPECT_FALSE(shop->IsClick());
}

TEST_F(ShopGame, PreviewShowsThePlayersHeroInTheTextureAndTurnsWithTheDrag) {
  auto* shop = Open();
  ASSERT_NE(shop, nullptr);
  game.Step(5);
  EXPECT_EQ(shop->PreviewHeroId(), User().CurHeroId());
  auto* entity = GameEntry::Entity()->GetEntity(shop->PreviewEntityId());
  ASSERT_NE(entity, nullptr);
  ASSERT_NE(entity->Object(), nullptr);
  auto& model = *entity->Object();
  EXPECT_EQ(model.Parent(), shop->ComposeNode());
  EXPECT_EQ(model.Layer(), vk::engine::LayerTable::NameToLayer(UIHeroEntity::LayerName));
  // The picture the interface shows has the hero in its middle, on a clear ground.
  auto* camera = shop->PreviewCamera();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->targetTexture, nullptr);
  const auto& texture = *camera->targetTexture;
  EXPECT_EQ(texture.Width(), 560);
  EXPECT_EQ(texture.Height(), 640);
  EXPECT_GT(texture.GetPixel(texture.Width() / 2, texture.Height() / 2).a, 0.9f);
  EXPECT_EQ(texture.GetPixel(2, 2).a, 0.0f);
  auto* image = game.GetEngine().GetScene().Find(game.PathIn(UIFormId::ShopForm, "UI3DImage"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetComponent<vk::engine::RawImage>()->texture.get(), &texture);

  auto* drag = image->GetComponent<DragHero3D>();
  ASSERT_NE(drag, nullptr);
  vk::engine::PointerEventData data;
  data.position = {600, 900};
  drag->OnBeginDrag(data);
  data.position = {500, 900};
  drag->OnDrag(data);
  const float turned = shop->ComposeNode()->GetTransform().LocalEulerAngles().y;
  EXPECT_NEAR(turned, 50, 0.01);
  drag->OnDrag(data);  // the finger rests: no further turn
  EXPECT_NEAR(shop->ComposeNode()->GetTransform().LocalEulerAngles().y, turned, 0.01);

  // Another open hero, tapped, becomes the player's hero and the preview's.
  GMHeroManager::Instance().unlockHero(*GMHeroManager::GetHeroInfo(4));
  game.Step(2);
  auto* item = shop->ItemAt(3);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(game.Tap(item->Owner().Path()));
  game.Step(5);
  EXPECT_EQ(User().CurHeroId(), 4);
  EXPECT_EQ(shop->PreviewHeroId(), 4);

  // Closing lets go of the texture and the model.
  shop->OnCloseButton();
  game.Step(3);
  EXPECT_EQ(camera->targetTexture, nullptr);
  EXPECT_EQ(shop->PreviewEntityId(), 0);
}

TEST_F(ShopGame, EveryEntryShowsItsOwnHeroLockedOrOpen) {
  auto* shop = Open();
  ASSERT_NE(shop, nullptr);
  for (int row = 0; row < static_cast<int>(shop->ConfigData().size()); ++row) {
    auto* item = shop->ItemAt(row);
    ASSERT_NE(item, nullptr) << "the list shows every hero at once";
    const auto& info = shop->ConfigData()[row];
    auto* icon = item->Owner().FindDescendant("m_IconImage")->GetComponent<vk::engine::Image>();
    EXPECT_EQ(icon->sprite, "Hero/" + info.Icon) << row;
    EXPECT_EQ(item->Owner().FindDescendant("mLock")->ActiveSelf(), !item->IsOpen()) << row;
  }
}

// Nothing in the shop is a dead tap: a locked hero says how heroes are won, and the
// outfits' tab, which has nothing of its own, is not there to tap.
TEST_F(ShopGame, ALockedHeroSaysHowItIsWonAndNoTabRepeatsTheHeroes) {
  auto* shop = Open();
  ASSERT_NE(shop, nullptr);
  ShopItem* locked = nullptr;
  for (int row = 0; row < static_cast<int>(shop->ConfigData().size()) && !locked; ++row)
    if (auto* item = shop->ItemAt(row); item && !item->IsOpen()) locked = item;
  ASSERT_NE(locked, nullptr);
  const int hero = PlayerService::Instance().UserData()->CurHeroId();
  ASSERT_TRUE(game.Tap(locked->Owner().Path()));
  game.Step(3);
  EXPECT_EQ(Message(), "点“随机解锁”，用1000钻石换一个新英雄");
  EXPECT_EQ(PlayerService::Instance().UserData()->CurHeroId(), hero) << "a locked hero is not worn";
  auto* attire = game.GetEngine().GetScene().Find(game.PathIn(UIFormId::ShopForm, "mAttireBtn"));
  EXPECT_TRUE(attire == nullptr || !attire->ActiveInHierarchy());
}

TEST_F(ShopGame, VideoPaysItsDiamondsOnceAndALateAnswerNothing) {
  auto* shop = Open();
  ASSERT_NE(shop, nullptr);
  const int diamonds = User().Diamond();
  shop->VideoBtnClick();
  shop->Video().Answer(CallBackStatus::CALL_AD_SHOW);
  shop->Video().Answer(CallBackStatus::CALL_SUCCESS);
  shop->Video().Answer(CallBackStatus::CALL_SUCCESS);
  const int paid = User().Diamond() - diamonds;
  EXPECT_GT(paid, 0);
  EXPECT_EQ(TextOf("mVideoCostTF"), std::to_string(paid));
  game.Step(5);
  ASSERT_NE(Gain(), nullptr);
  EXPECT_EQ(Gain()->Data().ItemName, "钻石+" + std::to_string(paid));
  Gain()->OnBtnConfirm();
  game.Step(3);
  EXPECT_EQ(User().Diamond(), diamonds + paid);
  shop->VideoBtnClick();
  shop->OnCloseButton();
  shop->Video().Answer(CallBackStatus::CALL_SUCCESS);
  EXPECT_EQ(User().Diamond(), diamonds + paid);
}

}  // namespace
}  // namespace Vaskel
