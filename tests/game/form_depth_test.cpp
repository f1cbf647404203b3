#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_canvas.h"
#include "engine/world_shapes.h"
#include "ui/u_gui_form.h"

namespace Vaskel {
namespace {

// The form manager's two calls, made directly, so the numbers are the test's own.
class DepthProbe : public UGuiForm {
 public:
  using UGuiForm::OnDepthChanged;
  using UGuiForm::OnInit;
};

TEST(FormDepth, EveryCanvasAndSpriteInTheFormMovesToTheGroupAndPlace) {
  vk::engine::Engine engine;
  auto& scene = engine.GetScene();
  auto* form = scene.CreateObject("Form");
  form->AddComponent<vk::engine::Canvas>()->sortingOrder = 5;
  auto* panel = scene.CreateObject("Panel", form);
  auto* inner = panel->AddComponent<vk::engine::Canvas>();
  inner->sortingOrder = 7;
  panel->SetActive(false);  // a panel shown later must already sit at the form's depth
  auto* sprite = scene.CreateObject("Sprite", panel)->AddComponent<vk::engine::SpriteRenderer>();
  sprite->sortingOrder = 2;
  auto* probe = form->AddComponent<DepthProbe>();
  probe->OnInit({});
  ASSERT_EQ(probe->OriginalDepth(), 5);

  struct Step {
    int group, place, formOrder;
  };
  // Each move is measured from the authored order, never piled on the last move.
  for (Step s : {Step{2, 3, 20305}, Step{1, 0, 10005}, Step{1, 0, 10005}, Step{0, 1, 105}}) {
    SCOPED_TRACE(std::to_string(s.group) + "/" + std::to_string(s.place));
    probe->OnDepthChanged(s.group, s.place);
    EXPECT_EQ(probe->Depth(), s.formOrder);
    EXPECT_EQ(inner->sortingOrder, s.formOrder + 2);
    EXPECT_EQ(sprite->sortingOrder, s.formOrder - 3);
  }
}

}  // namespace
}  // namespace Vaskel
