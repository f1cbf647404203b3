#include <gtest/gtest.h>

#include "engine/ui_input_field.h"
#include "engine/ui_scroll_rect.h"
#include "engine/ui_slider.h"
#include "ui_fixture.h"

using namespace vk::engine;
using vk::engine::testing::UiFixture;

namespace {

class UiInput : public UiFixture {
 protected:
  // Runs before the body of each test, so "UI" with sorting order 0 is there for paths such as
  // "UI/B".
  void SetUp() override { canvas = MakeCanvas("UI"); }
  SceneObject* canvas = nullptr;
};

TEST_F(UiInput, HigherCanvasWinsAndNonTargetsAreTransparent) {
  int low = 0, high = 0;
  // Order 5 puts this canvas above "UI". Both buttons are centred and equally large, so a tap on
  // either path hits the same spot.
  SceneObject* popup = MakeCanvas("Popup", 5);
  MakeButton(popup, "Ok", {}, {300, 300}, &high);
  MakeButton(canvas, "Under", {}, {300, 300}, &low);  // later in the hierarchy, lower order
  Tap("UI/Under");
  EXPECT_EQ(high, 1);
  EXPECT_EQ(low, 0);

  // A label over the button does not catch the tap; an image with raycastTarget off
  // neither; a group that stops blocking lets taps through to what lies below.
  auto* label = MakeRect(scene.Find("Popup/Ok"), "Label", {}, {300, 300})->AddComponent<Text>();
  label->text = "OK";
  MakeRect(scene.Find("Popup/Ok"), "Shine", {}, {300, 300})->AddComponent<Image>()->raycastTarget = false;
  Tap("Popup/Ok");
  EXPECT_EQ(high, 2);
  popup->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  // With the whole popup letting taps through, the same spot now reaches the lower button for the
  // first time.
  Tap("Popup/Ok");
  EXPECT_EQ(high, 2);
  EXPECT_EQ(low, 1);
}

TEST_F(UiInput, ClickNeedsPressAndReleaseOverTheSameInteractableButton) {
  int clicks = 0;
  Button* button = MakeButton(canvas, "B", {}, {200, 200}, &clicks);
  Vec2 c = CentreOf("UI/B");
  // down tells whether the finger is on the glass after the step, and dx is its distance in screen
  // pixels from the button's centre.
  struct Step { bool down; float dx; };
  struct Case { const char* what; std::vector<Step> moves; int clicks; };
  const Case cases[] = {
      {"tap", {{true, 0}, {false, 0}}, 1},
      {"slide within", {{true, 0}, {true, 60}, {false, 60}}, 1},
      {"drag off and release outside", {{true, 0}, {true, 400}, {false, 400}}, 0},
      {"drag off and back", {{true, 0}, {true, 400}, {true, 0}, {false, 0}}, 1},
      {"press outside, release on it", {{true, 400}, {true, 0}, {false, 0}}, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    clicks = 0;
    bool first = true;
    for (auto [down, dx] : k.moves) {
      // A step without contact is the release. The first contact is the press, and later contacts
      // are moves of the same finger.
      if (!down) input.PointerUp(0, c.x + dx, c.y);
      else if (first) input.PointerDown(0, c.x + dx, c.y);
      else input.PointerMove(0, c.x + dx, c.y);
      first = false;
      // One frame per step, so the button sees the events one at a time and not as a batch.
      Frame();
    }
    EXPECT_EQ(clicks, k.clicks);
  }

  // The pressed look holds only while the finger is on the button.
  input.PointerDown(0, c.x, c.y);
  Frame();
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(button->Tint(), button->pressedColor);
  input.PointerMove(0, c.x + 400, c.y);
  Frame();
  EXPECT_FALSE(button->IsPressed());
  input.PointerUp(0, c.x + 400, c.y);
  Frame();

  // Two ways to switch a button off: its own flag, and a group on a parent. The count is checked
  // once at the end, so neither tap may have clicked.
  clicks = 0;
  button->interactable = false;
  Tap("UI/B");
  EXPECT_EQ(button->Tint(), button->disabledColor);
  button->interactable = true;
  canvas->AddComponent<CanvasGroup>()->interactable = false;
  Tap("UI/B");
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiInput, SingleTouchFollowsOnlyTheFirstFinger) {
  int a = 0, b = 0;
  MakeButton(canvas, "A", {-300, 0}, {200, 200}, &a);
  MakeButton(canvas, "B", {300, 0}, {200, 200}, &b);
  Vec2 pa = CentreOf("UI/A"), pb = CentreOf("UI/B");
  // Both modes run on the same engine and buttons, so a finger left over from the first pass would
  // spoil the second.
  for (bool multi : {false, true}) {
    SCOPED_TRACE(multi);
    engine.GetClock().multiTouchEnabled = multi;
    a = b = 0;
    input.PointerDown(0, pa.x, pa.y);
    input.PointerDown(1, pb.x, pb.y);
    input.PointerUp(1, pb.x, pb.y);
    Frame();
    // The second finger comes and goes while the first is still down. With single touch it is
    // ignored, with multi-touch it clicks.
    EXPECT_EQ(b, multi ? 1 : 0);
    input.PointerUp(0, pa.x, pa.y);
    Frame();
    EXPECT_EQ(a, 1);
    // Once the first finger lifted, the next touch is followed again.
    input.PointerDown(2, pb.x, pb.y);
    input.PointerUp(2, pb.x, pb.y);
    Frame();
    // b still holds the result from above, so one more click makes 2 with multi-touch and 1
    // without.
    EXPECT_EQ(b, multi ? 2 : 1);
  }
}

TEST_F(UiInput, DraggingAListCancelsTheButtonUnderTheFinger) {
  SceneObject* view = MakeRect(canvas, "View", {}, {400, 400});
  view->AddComponent<Image>();
  auto* scroll = view->AddComponent<ScrollRect>();
  // The content hangs from the top left corner and is 1000 high in a view of 400, which leaves 600
  // to scroll.
  SceneObject* content = MakeRect(view, "Content", {}, {400, 1000}, {0, 1}, {0, 1});
  auto* contentRect = content->GetComponent<RectTransform>();
  contentRect->pivot = {0, 1};
  scroll->SetContent(contentRect);
  int clicks = 0;
  MakeButton(content, "Item", {200, -150}, {300, 100}, &clicks);
  auto* itemRect = scene.Find("UI/View/Content/Item")->GetComponent<RectTransform>();
  // MakeButton anchors to the centre. Anchored to the content's top left instead, the position
  // (200, -150) counts from that corner and the item lies inside the visible part.
  itemRect->anchorMin = itemRect->anchorMax = {0, 1};
  std::vector<Vec2> changes;
  scroll->onValueChanged.AddListener([&](Vec2 v) { changes.push_back(v); });
  Frame();

  Vec2 c = CentreOf("UI/View/Content/Item");
  input.PointerDown(0, c.x, c.y);
  input.PointerMove(0, c.x, c.y - 100);  // finger up the screen: content follows up
  input.PointerMove(0, c.x, c.y - 150);
  input.PointerUp(0, c.x, c.y - 150);
  Frame();
  EXPECT_EQ(clicks, 0);
  // The first move crosses the threshold (its delta is taken), the second adds 50.
  EXPECT_NEAR(contentRect->anchoredPosition.y, 150, 1e-3);
  // Both moves arrive in one frame and are reported as a single change. The position runs from 1
  // at the top to 0 at the bottom, so 150 of 600 gives 0.75.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_NEAR(changes[0].y, 1 - 150.0f / 600, 1e-4);

  // Content never leaves the viewport: a long drag stops at the bottom end.
  c = CentreOf("UI/View");
  input.PointerDown(0, c.x, c.y);
  // Far more than the 450 that are left, so the content has to stop at 1000 - 400 = 600.
  input.PointerMove(0, c.x, c.y - 2000);
  input.PointerUp(0, c.x, c.y - 2000);
  Frame();
  EXPECT_NEAR(contentRect->anchoredPosition.y, 600, 1e-3);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4);
}

TEST_F(UiInput, SliderKeepsItsValueInRange) {
  auto* slider = MakeRect(canvas, "S", {}, {1000, 40})->AddComponent<Slider>();
  // Stretched over the whole bar. The slider shows its value by moving the right anchor, so a
  // value of 5 in 0 to 10 puts it at 0.5.
  auto* fill = MakeRect(scene.Find("UI/S"), "Fill", {}, {}, {0, 0}, {1, 1})->GetComponent<RectTransform>();
  slider->SetFillRect(fill);
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  slider->SetRange(0, 10);
  struct Case { float set; bool whole; float value; };
  // Values outside the range go to the nearer end, whole numbers round to the nearest, and NaN,
  // which compares false with everything, ends up at the minimum.
  const Case cases[] = {{5, false, 5}, {-3, false, 0}, {42, false, 10}, {2.4f, true, 2}, {2.6f, true, 3},
                        {std::nanf(""), false, 0}};
  for (auto [set, whole, value] : cases) {
    SCOPED_TRACE(set);
    slider->SetWholeNumbers(whole);
    slider->SetValue(set);
    EXPECT_FLOAT_EQ(slider->Value(), value);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, value / 10);
  }
  // Only real changes notify: 5, 0, 10, 2, 3, 0.
  EXPECT_EQ(seen, (std::vector<float>{5, 0, 10, 2, 3, 0}));
  slider->SetValue(0);
  EXPECT_EQ(seen.size(), 6u);
  // A range that shrinks below the value pulls the value in, and a swapped range is ordered.
  slider->SetValue(9);
  // The ends arrive swapped and become 2 to 8, so the value of 9 is pulled down to 8.
  slider->SetRange(8, 2);
  EXPECT_FLOAT_EQ(slider->MinValue(), 2);
  EXPECT_FLOAT_EQ(slider->Value(), 8);

  // Pressing at three quarters of the bar sets three quarters of the range.
  slider->SetWholeNumbers(false);
  slider->SetRange(0, 1);
  // The slider has no graphic of its own yet. The image gives the press something to land on.
  slider->Owner().AddComponent<Image>();
  Rect r = *ScreenRectOf(scene, "UI/S");
  input.PointerDown(0, r.x + r.width * 0.75f, r.y + r.height / 2);
  input.PointerUp(0, r.x + r.width * 0.75f, r.y + r.height / 2);
  Frame();
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-4);
}

TEST_F(UiInput, InputFieldTakesTypedTextOnlyWhileFocused) {
  SceneObject* o = MakeRect(canvas, "Name", {}, {400, 80});
  o->AddComponent<Image>();
  auto* field = o->AddComponent<InputField>();
  auto* shown = MakeRect(o, "Text", {}, {400, 80})->AddComponent<Text>();
  field->SetTextComponent(shown);
  // Four characters: "a拼音z" fills the field although it takes 8 bytes in UTF-8.
  field->characterLimit = 4;
  std::vector<std::string> ends;
  field->onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });
  int changes = 0;
  field->onValueChanged.AddListener([&](const std::string&) { ++changes; });

  // Nothing has focus yet, so the key leaves the field empty while the input system still lists it
  // for this frame.
  input.KeyPress("x");
  Frame();
  EXPECT_EQ(field->GetText(), "");
  EXPECT_TRUE(input.KeyThisFrame("x"));

  Tap("UI/Name");
  EXPECT_TRUE(field->IsFocused());
  // Traced: a, ab, then Left changes nothing, Backspace gives a, the next three keys fill the
  // field, and y is refused as a fifth character. Refused and ignored keys must not notify.
  for (const char* key : {"a", "b", "Left", "Backspace", "拼", "音", "z", "y"}) input.KeyPress(key);
  Frame();
  // Named keys never become text; the limit counts characters, not bytes.
  EXPECT_EQ(field->GetText(), "a拼音z");
  EXPECT_EQ(shown->text, "a拼音z");
  EXPECT_EQ(changes, 6);  // a, ab, a, a拼, a拼音, a拼音z
  // Both keys fall into one frame and are handled in order: z is removed first, then Return ends
  // editing, so the listener gets the shortened text.
  input.KeyPress("Backspace");
  input.KeyPress("Return");
  Frame();
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"a拼音"}));

  // Tapping elsewhere also ends editing.
  Tap("UI/Name");
  // A point near the corner of the screen, well away from the centred field.
  input.PointerDown(0, 5, 5);
  input.PointerUp(0, 5, 5);
  Frame();
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ends.size(), 2u);
}

// Text beyond letters (a path, Chinese from an input method) reaches only a field
// that takes free text: in a race a digit must not become a wrong letter.
TEST_F(UiInput, TypedTextGoesOnlyToAFieldThatTakesFreeText) {
  SceneObject* o = MakeRect(canvas, "Path", {}, {400, 80});
  o->AddComponent<Image>();
  auto* field = o->AddComponent<InputField>();
  Tap("UI/Path");
  ASSERT_TRUE(field->IsFocused());
  input.TextEntry("/home/1");
  input.KeyPress("a");
  Frame();
  EXPECT_EQ(field->GetText(), "a") << "a letters-only field takes the letter, not the text";

  field->freeText = true;
  input.TextEntry("/下载/二年级.txt");
  input.TextEntry(std::string("x\ty\x7f", 4));
  Frame();
  EXPECT_EQ(field->GetText(), "a/下载/二年级.txtxy") << "control characters never become text";

  field->SetText("");
  field->characterLimit = 3;
  input.TextEntry("拼音快跑");
  Frame();
  EXPECT_EQ(field->GetText(), "拼音快");

  field->DeactivateInputField();
  input.TextEntry("12");
  Frame();
  EXPECT_EQ(field->GetText(), "拼音快");
}

TEST_F(UiInput, ToggleFlipsOnTapAndShowsItsCheckMark) {
  SceneObject* o = MakeRect(canvas, "Sound", {}, {100, 100});
  o->AddComponent<Image>();
  auto* toggle = o->AddComponent<Toggle>();
  auto* check = MakeRect(o, "Check", {}, {80, 80})->AddComponent<Image>();
  // The mark lies over the middle of the toggle, where Tap aims. If it caught touches, it would be
  // the target instead of the image below.
  check->raycastTarget = false;
  toggle->SetGraphic(check);
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  // Handing over the graphic already applies the current state, so the mark is hidden before the
  // first tap.
  EXPECT_FALSE(check->Enabled());
  Tap("UI/Sound");
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(check->Enabled());
  Tap("UI/Sound");
  // Two taps have left the toggle off. This turns it on and updates the mark, but adds no third
  // entry to the list.
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(check->Enabled());
}

TEST_F(UiInput, KeysAndBackAreEventsOfTheirFrame) {
  std::vector<std::string> heard;
  int id = input.AddKeyListener([&](const KeyEvent& k) { heard.push_back(k.key); });
  input.KeyPress("q");
  input.Back();
  Frame();
  // Back is delivered as an "Escape" key after q, in the order of the calls, besides setting its
  // own flag for the frame.
  EXPECT_EQ(heard, (std::vector<std::string>{"q", "Escape"}));
  EXPECT_TRUE(input.BackThisFrame());
  ASSERT_EQ(input.KeysThisFrame().size(), 2u);
  // A frame without input clears both the flag and the key list, so a script sees them in one
  // frame and no longer.
  Frame();
  EXPECT_FALSE(input.BackThisFrame());
  EXPECT_TRUE(input.KeysThisFrame().empty());
  input.RemoveKeyListener(id);
  input.KeyPress("w");
  Frame();
  // The listener was removed before "w", so the count stays at the two keys heard earlier.
  EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
