#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "harness/game_harness.h"
#include "headless/engine_script_sink.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/u_gui_form.h"
#include "ui/ui_extension.h"

namespace Vaskel {
namespace {

// The shop as a new player meets it, by taps only.
class ShopPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.PassToHome());
    ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::HomeForm); }));
    ASSERT_TRUE(game.Tap(game.PathIn(UIFormId::HomeForm, "BtnShop")));
    ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::ShopForm); }));
    game.Step(10);
  }
  bool WaitFor(const std::function<bool()>& ready, int frames = 600) {
    for (int i = 0; i < frames && !ready(); ++i) game.Step();
    return ready();
  }
  bool Has(UIFormId id) {
    auto* form = UIExtension::GetUIForm(*GameEntry::UI(), id);
    return form && form->Visible();
  }
  int Diamonds() { return PlayerService::Instance().UserData()->Diamond(); }
  // The texts shown now, as the screenshot scripts list them.
  nlohmann::json ShownTexts() {
    vk::frontend::EngineScriptSink sink(game.GetEngine());
    const std::string file = dir.Str() + "/texts.json";
    std::string error;
    EXPECT_TRUE(sink.Texts(file, error)) << error;
    return nlohmann::json::parse(std::ifstream(file), nullptr, false)["texts"];
  }
  const nlohmann::json* Shown(const nlohmann::json& texts, const std::string& words) {
    for (const auto& t : texts)
      if (t["text"] == words) return &t;
    return nullptr;
  }

  test::TempDir dir;
  test::GameHarness game{[this] {
    test::HarnessOptions options;
    options.dataDir = dir.Str();
    return options;
  }()};
};

TEST_F(ShopPlay, UnlockingWithoutEnoughDiamondsSaysSoInPlainRedWords) {
  const int diamonds = Diamonds();
  ASSERT_TRUE(game.Tap(game.PathIn(UIFormId::ShopForm, "mRandomBtn")));
  ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::MsgDialog); }, 30));
  game.Step(5);
  const auto texts = ShownTexts();
  const auto* toast = Shown(texts, "钻石不足！");
  ASSERT_NE(toast, nullptr) << texts.dump(1);
  for (const auto& t : texts) EXPECT_EQ(t["text"].get<std::string>().find('<'), std::string::npos) << t["text"];
  ASSERT_TRUE(toast->contains("runs"));
  const auto& colour = (*toast)["runs"][0]["color"];
  EXPECT_GT(colour[0].get<double>(), 0.9);
  EXPECT_LT(colour[1].get<double>(), 0.8) << "red, not the message's own white";
  EXPECT_EQ(Diamonds(), diamonds);
}

// The desktop video has a close button: a child who closes it early is told there is
// no reward, not that the video could not play.
TEST_F(ShopPlay, AVideoClosedEarlyPaysNothingAndSaysSo) {
  const int diamonds = Diamonds();
  ASSERT_TRUE(game.Tap(game.PathIn(UIFormId::ShopForm, "mVideoBtn")));
  ASSERT_TRUE(WaitFor([&] { return game.GetEngine().GetScene().Find("RewardPause/Close") != nullptr; }, 60));
  game.Step(30);
  ASSERT_TRUE(game.Tap("RewardPause/Close"));
  ASSERT_TRUE(WaitFor([&] { return Has(UIFormId::MsgDialog); }, 60));
  game.Step(3);
  const auto texts = ShownTexts();
  EXPECT_NE(Shown(texts, "视频没看完，这次没有奖励"), nullptr) << texts.dump(1);
  EXPECT_EQ(Shown(texts, "无法播放视频，请稍后再试！"), nullptr);
  game.Step(300);
  EXPECT_FALSE(Has(UIFormId::GainForm));
  EXPECT_EQ(Diamonds(), diamonds);
}

}  // namespace
}  // namespace Vaskel
