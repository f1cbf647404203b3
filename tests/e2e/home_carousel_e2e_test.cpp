#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_rect_transform.h"
#include "harness/game_harness.h"
#include "headless/engine_script_sink.h"
#include "learning/word_list_store.h"
#include "startup/game_entry.h"
#include "ui/home_form.h"
#include "ui/ui_extension.h"

namespace Vaskel {
namespace {

using Phase = vk::frontend::InputScriptSink::PointerPhase;

// A child drags the home screen's cards to the end, by the finger only: every card,
// the practice card and a class's word list included, stands wholly on screen on the
// way, its label inside the screen, and a drag that starts between two cards moves
// the strip as well as one on a card.
TEST(HomeCarousel, DragsReachEveryCardWhole) {
  test::TempDir dir;
  test::HarnessOptions options;
  options.dataDir = dir.Str();
  test::GameHarness game(options);
  ASSERT_TRUE(game.Ok());
  ASSERT_TRUE(game.PassToHome());
  std::string error;
  ASSERT_TRUE(WordListStore::Instance().Add("一年级", {{"苹果", "ping|guo", "píng|guǒ"}}, error)) << error;
  game.Step(60);
  auto* home = dynamic_cast<HomeForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::HomeForm));
  ASSERT_NE(home, nullptr);
  const int cards = static_cast<int>(home->ConfigData().size()) + 3;  // practice, lessons, the list
  auto& scene = game.GetEngine().GetScene();
  const std::string content = game.PathIn(UIFormId::HomeForm, "mList") + "/Content";
  vk::frontend::EngineScriptSink finger(game.GetEngine());
  const float screenWidth = 1080;

  auto drag = [&](float fromX, float distance) {
    finger.Pointer(Phase::Down, fromX, 1000);
    for (int step = 1; step <= 12; ++step) {
      game.Step();
      finger.Pointer(step == 12 ? Phase::Up : Phase::Move, fromX - distance * step / 12, 1000);
    }
    game.Step(5);
  };
  auto* strip = scene.Find(content)->GetComponent<vk::engine::RectTransform>();
  auto rectOf = [&](const char* card) {
    return scene.Find(content + "/" + card)->GetComponent<vk::engine::RectTransform>()->GetScreenRect();
  };
  // Between the first two cards.
  const float gap = (rectOf("0").x + rectOf("0").width + rectOf("1").x) / 2;
  const float before = strip->anchoredPosition.x;
  drag(gap, 200);
  EXPECT_LT(strip->anchoredPosition.x, before - 100) << "a drag from the gap at " << gap;
  drag(200, -400);  // back to the start

  std::set<int> wholeOnce;
  for (int swipe = 0; swipe < 20 && wholeOnce.size() < static_cast<size_t>(cards); ++swipe) {
    for (auto* card : scene.Find(content)->Children()) {
      if (!card->ActiveInHierarchy()) continue;
      const auto r = card->GetComponent<vk::engine::RectTransform>()->GetScreenRect();
      if (r.x < 0 || r.x + r.width > screenWidth) continue;
      bool labelsInside = true;
      std::vector<vk::engine::RectTransform*> parts;
      card->GetComponentsInChildren(parts);
      for (auto* part : parts) {
        const auto p = part->GetScreenRect();
        labelsInside = labelsInside && p.x >= 0 && p.x + p.width <= screenWidth;
      }
      EXPECT_TRUE(labelsInside) << card->Name();
      wholeOnce.insert(std::stoi(card->Name()));
    }
    // Half a card's width a drag, so no card can pass by without standing whole.
    drag(900, 300);
  }
  std::set<int> all;
  for (int i = 0; i < cards; ++i) all.insert(i);
  EXPECT_EQ(wholeOnce, all);
}

}  // namespace
}  // namespace Vaskel
