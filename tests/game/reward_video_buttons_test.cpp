#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_rect_transform.h"
#include "harness/game_harness.h"
#include "profile/parent_service.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/checkin_from.h"
#include "ui/gift_form.h"
#include "ui/shop_form.h"
#include "ui/ui_extension.h"

namespace Vaskel {
namespace {

// The screens that offer a rewarded video: with videos turned off in the parents'
// corner the button is gone, the button beside it stands in the middle, and a tap that
// still reaches the screen's handler asks for no video.
struct VideoScreen {
  const char* name;
  UIFormId id;
  const char* videoButton;
  const char* partner;  // the button beside it, or nullptr
  std::function<void(UGuiForm&)> tapVideo;
  std::function<RewardVideo&(UGuiForm&)> video;
};

const VideoScreen kScreens[] = {
    {"shop", UIFormId::ShopForm, "mVideoBtn", "mRandomBtn",
     [](UGuiForm& f) { dynamic_cast<ShopForm&>(f).VideoBtnClick(); },
     [](UGuiForm& f) -> RewardVideo& { return dynamic_cast<ShopForm&>(f).Video(); }},
    {"check-in", UIFormId::CheckinForm, "videoButton", "getButton",
     [](UGuiForm& f) { dynamic_cast<CheckinFrom&>(f).OnVideoButton(); },
     [](UGuiForm& f) -> RewardVideo& { return dynamic_cast<CheckinFrom&>(f).Video(); }},
    {"chests", UIFormId::GiftForm, "VideoButton", nullptr,
     [](UGuiForm& f) { dynamic_cast<GiftForm&>(f).VideoButton(); },
     [](UGuiForm& f) -> RewardVideo& { return dynamic_cast<GiftForm&>(f).Video(); }},
};

class RewardVideoButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.PassToHome());
  }
  void TearDown() override { ParentService::Instance().SetVideosAllowed(true); }

  UGuiForm* Open(const VideoScreen& screen) {
    // Today's check-in is still open, so the calendar offers its buttons.
    if (screen.id == UIFormId::CheckinForm) PlayerService::Instance().SetCheckInData(CheckinData());
    UIExtension::OpenUIForm(*GameEntry::UI(), screen.id, false);
    game.Step(5);
    auto* form = UIExtension::GetUIForm(*GameEntry::UI(), screen.id);
    return form && form->Visible() ? form : nullptr;
  }
  void Close(UIFormId id) {
    UIExtension::CloseUIForm(*GameEntry::UI(), id);
    game.Step(3);
  }
  vk::engine::SceneObject* Find(UIFormId id, const char* name) {
    return game.GetEngine().GetScene().Find(game.PathIn(id, name));
  }
  bool Shown(UIFormId id, const char* name) {
    auto* o = Find(id, name);
    return o && o->ActiveInHierarchy();
  }
  float X(UIFormId id, const char* name) {
    auto* o = Find(id, name);
    auto* rt = o ? o->GetComponent<vk::engine::RectTransform>() : nullptr;
    return rt ? rt->anchoredPosition.x : -1e9f;
  }

  test::GameHarness game;
};

TEST_F(RewardVideoButtons, HiddenWhileParentsTurnVideosOffAndBackWhenOn) {
  for (const VideoScreen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    ParentService::Instance().SetVideosAllowed(true);
    auto* form = Open(screen);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(Shown(screen.id, screen.videoButton));
    const float authoredX = screen.partner ? X(screen.id, screen.partner) : 0;
    if (screen.partner) {
      EXPECT_NE(authoredX, 0) << "the two buttons stand side by side";
    }
    Close(screen.id);

    ParentService::Instance().SetVideosAllowed(false);
    form = Open(screen);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(Shown(screen.id, screen.videoButton));
    if (screen.partner) {
      EXPECT_TRUE(Shown(screen.id, screen.partner));
      EXPECT_EQ(X(screen.id, screen.partner), 0) << "alone in the middle";
    }
    screen.tapVideo(*form);
    EXPECT_FALSE(screen.video(*form).Waiting()) << "no video is asked for";
    Close(screen.id);

    ParentService::Instance().SetVideosAllowed(true);
    form = Open(screen);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(Shown(screen.id, screen.videoButton));
    if (screen.partner) {
      EXPECT_EQ(X(screen.id, screen.partner), authoredX);
    }
    screen.tapVideo(*form);
    EXPECT_TRUE(screen.video(*form).Waiting());
    // The platform plays one video at a time: this one ends before the next screen asks.
    for (int i = 0; i < 600 && screen.video(*form).Waiting(); ++i) game.Step();
    Close(screen.id);
    if (UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::GainForm)) Close(UIFormId::GainForm);
  }
}

}  // namespace
}  // namespace Vaskel
