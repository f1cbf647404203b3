/*
 * Runs a pooled scroll list in a bare engine and checks which entries it shows, where they lie and
 * how few objects it uses. The fixture builds view, content and list, sets the callbacks and the
 * count, then ticks once so that the list starts. Tests move the content or change the count and
 * compare the active pool objects, whose names are their entry indexes, with the expected range.
 * Render callbacks are recorded too, to tell an entry that was redrawn from one that merely
 * stayed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object_template.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_components.h"
#include "engine/ui_rect_transform.h"
#include "engine/ui_scroll_rect.h"
#include "harness/log_capture.h"
#include "ui/scroll_list.h"

namespace Vaskel::test {
namespace {

using vk::engine::LogLevel;
using vk::engine::RectTransform;
using vk::engine::SceneObject;
using vk::engine::Vec2;

// Writes the size into JSON and parses it, so the list gets its entry through the same parser as
// authored templates.
vk::engine::ObjectTemplate EntryTemplate(Vec2 size) {
  std::string error;
  auto tpl = vk::engine::ParseObjectTemplate(
      R"({"name":"Entry","components":[{"type":"RectTransform","sizeDelta":[)" + std::to_string(size.x) + "," +
          std::to_string(size.y) + "]}]}",
      "Entry", error);
  EXPECT_TRUE(tpl.has_value()) << error;
  return *tpl;
}

// A scroll view of the given size with its content and a list over it; the list
// starts on the first frame, as an authored one does.
struct ListFixture {
  // The defaults give one column of 100 entries, each 100 high, in a view 450 high: four and a
  // half lines are visible.
  struct Options {
    Vec2 view{600, 450};
    Vec2 entry{600, 100};
    int perLine = 1;
    int count = 100;
    ScrollList::Arrangement arrangement = ScrollList::Arrangement::Vertical;
    float columuSpace = 0;
    bool withContent = true;
  };

  explicit ListFixture(Options o) {
    vk::engine::RegisterUiComponents();
    auto& scene = engine.GetScene();
    root = scene.CreateObject("List");
    root->AddComponent<RectTransform>()->sizeDelta = o.view;
    auto* scroll = root->AddComponent<vk::engine::ScrollRect>();
    scroll->vertical = o.arrangement == ScrollList::Arrangement::Vertical;
    // The view scrolls along one axis, the one in which the lines follow each other.
    scroll->horizontal = !scroll->vertical;
    if (o.withContent) {
      auto* contentObject = scene.CreateObject("Content", root);
      content = contentObject->AddComponent<RectTransform>();
      scroll->SetContent(content);
    }
    list = root->AddComponent<ScrollList>();
    list->arrangement = o.arrangement;
    list->columuSpace = o.columuSpace;
    list->SetMaxPerLine(o.perLine);
    // Set before the first frame, so the first filling is recorded as well. An object must already
    // carry its index as its name when the callback runs, since Shown() relies on these names.
    list->onItemRender = [this](int index, SceneObject& child) {
      rendered.push_back(index);
      EXPECT_EQ(child.Name(), std::to_string(index));
    };
    list->onInitScrollList = [this] { ++inits; };
    list->SetItem(EntryTemplate(o.entry));
    list->SetChildCount(o.count);
    // The list starts in this tick; before it there is no pool to inspect.
    Frame();
  }

  void Frame() { engine.Tick(1.0 / 60); }
  // Moves the content as a drag would and lets the scroll view report it.
  void ScrollTo(Vec2 position) {
    // Clears the record before the tick, so `rendered` holds just what this move caused. It needs
    // a fixture with content.
    content->anchoredPosition = position;
    rendered.clear();
    Frame();
  }
  // Entry indices that an active pool object shows.
  std::set<int> Shown() const {
    // Inactive pool objects keep their old names, so they have to be skipped here. Two objects
    // showing the same entry would merge in the set.
    std::set<int> shown;
    for (int k = 0; k < list->PoolSize(); ++k)
      if (auto* object = list->PoolObject(k); object && object->ActiveSelf()) shown.insert(std::stoi(object->Name()));
    return shown;
  }
  // `last` is excluded: Range(0, 6) is 0 to 5.
  static std::set<int> Range(int first, int last) {
    std::set<int> r;
    for (int i = first; i < last; ++i) r.insert(i);
    return r;
  }

  vk::engine::Engine engine;
  SceneObject* root = nullptr;
  RectTransform* content = nullptr;
  ScrollList* list = nullptr;
  std::vector<int> rendered;
  int inits = 0;
};

TEST(ScrollList, VerticalPoolHoldsTheVisibleLinesPlusOneAndIsReusedWhileScrolling) {
  ListFixture f({});
  EXPECT_EQ(f.inits, 1);
  EXPECT_EQ(f.list->TotalLines(), 6);  // ceil(450 / 100) + 1
  EXPECT_EQ(f.list->PoolSize(), 6);
  EXPECT_EQ(f.Shown(), ListFixture::Range(0, 6));
  // The content is as long as all 100 entries, not just the six pooled ones, so the scroll range
  // is right from the start.
  EXPECT_FLOAT_EQ(f.content->sizeDelta.y, 100 * 100);

  f.ScrollTo({0, 60});  // less than a line
  EXPECT_TRUE(f.rendered.empty());
  EXPECT_EQ(f.Shown(), ListFixture::Range(0, 6));

  f.ScrollTo({0, 150});  // one line down: only the entry that came into view
  // At 150 the first visible line is 150 / 100 = 1, so the object of entry 0 moves to entry 6 and
  // the other five are not rendered again.
  EXPECT_EQ(f.rendered, std::vector<int>{6});
  EXPECT_EQ(f.Shown(), ListFixture::Range(1, 7));

  f.ScrollTo({0, 5020});  // far down: the same six objects, now showing 50..55
  EXPECT_EQ(f.list->PoolSize(), 6);
  EXPECT_EQ(f.Shown(), ListFixture::Range(50, 56));
  // No entry of the old range is left in view, so all six objects are rendered again.
  EXPECT_EQ(f.rendered.size(), 6u);
  for (int k = 0; k < f.list->PoolSize(); ++k) {
    auto* object = f.list->PoolObject(k);
    const int index = std::stoi(object->Name());
    // Entries are placed by index, downwards along negative y, whichever pool object carries them.
    EXPECT_FLOAT_EQ(object->GetComponent<RectTransform>()->anchoredPosition.y, -100.0f * index) << index;
  }

  f.ScrollTo({0, 0});
  EXPECT_EQ(f.Shown(), ListFixture::Range(0, 6));
  EXPECT_EQ(f.list->PoolSize(), 6);
}

TEST(ScrollList, HorizontalPoolCountsColumns) {
  ListFixture::Options o;
  o.view = {1000, 400};
  o.entry = {300, 400};
  o.count = 20;
  o.arrangement = ScrollList::Arrangement::Horizontal;
  ListFixture f(o);
  EXPECT_EQ(f.list->TotalLines(), 5);  // ceil(1000 / 300) + 1
  EXPECT_EQ(f.Shown(), ListFixture::Range(0, 5));
  EXPECT_FLOAT_EQ(f.content->sizeDelta.x, 20 * 300);
  // Moving right gives the content a negative x. 320 is past one column of 300, so entry 0 leaves
  // and entry 5 comes in, at 5 * 300 = 1500.
  f.ScrollTo({-320, 0});
  EXPECT_EQ(f.rendered, std::vector<int>{5});
  EXPECT_EQ(f.Shown(), ListFixture::Range(1, 6));
  auto* object = f.root->FindDescendant("5");
  ASSERT_NE(object, nullptr);
  EXPECT_FLOAT_EQ(object->GetComponent<RectTransform>()->anchoredPosition.x, 1500);
}

TEST(ScrollList, LoweringTheCountHidesEntriesButKeepsThePool) {
  ListFixture::Options o;
  o.count = 10;
  ListFixture f(o);
  ASSERT_EQ(f.list->PoolSize(), 6);
  f.rendered.clear();
  f.list->SetChildCount(3);
  EXPECT_EQ(f.list->PoolSize(), 6);
  EXPECT_EQ(f.Shown(), ListFixture::Range(0, 3));
  EXPECT_FLOAT_EQ(f.content->sizeDelta.y, 300);
  for (int k = 0; k < f.list->PoolSize(); ++k) {
    auto* object = f.list->PoolObject(k);
    // The three surplus objects are switched off, not destroyed, and still carry names from 3 up.
    EXPECT_EQ(object->ActiveSelf(), std::stoi(object->Name()) < 3) << object->Name();
  }
  // A negative count is held at 0.
  f.list->SetChildCount(-5);
  EXPECT_EQ(f.list->ChildCount(), 0);
  EXPECT_TRUE(f.Shown().empty());
}

TEST(ScrollList, LoweringTheCountWhileScrolledPastTheNewEndPullsTheContentBack) {
  ListFixture f({});
  f.ScrollTo({0, 5020});
  f.rendered.clear();
  f.list->SetChildCount(10);
  // 10 entries of 100 in a 450 view: the content may scroll 550 at most.
  EXPECT_FLOAT_EQ(f.content->anchoredPosition.y, 550);
  // 550 / 100 makes entry 5 the first. Six objects would reach entry 10, but the count ends at 9,
  // so one stays hidden.
  EXPECT_EQ(f.Shown(), ListFixture::Range(5, 10));
  EXPECT_EQ(f.rendered, (std::vector<int>{5, 6, 7, 8, 9}));
}

TEST(ScrollList, GridShrinksWideEntriesOrSharesTheFreeWidth) {
  struct Case {
    float entryWidth, entryHeight;
    Vec2 size;
    float gap;
  };
  // Three entries of 200 do not fit into 500, so the width becomes (500 - 4 * 10) / 3, about
  // 153.3, and the height shrinks by the same factor from 90 to 69. Three of 100 do fit: they keep
  // their size, and the free 200 is shared among four gaps of 50.
  const float fit = (500.0f - 40) / 3;
  for (const Case& c : {Case{200, 90, {fit, 90 * fit / 200}, 10}, Case{100, 80, {100, 80}, (500.0f - 300) / 4}}) {
    SCOPED_TRACE(c.entryWidth);
    ListFixture::Options o;
    o.view = {500, 450};
    o.entry = {c.entryWidth, c.entryHeight};
    o.perLine = 3;
    o.count = 7;
    o.columuSpace = 10;
    ListFixture f(o);
    EXPECT_NEAR(f.list->ItemSize().x, c.size.x, 1e-3);
    EXPECT_NEAR(f.list->ItemSize().y, c.size.y, 1e-3);
    // The list overwrites its own gap: in the second case the 10 set above becomes 50.
    EXPECT_NEAR(f.list->columuSpace, c.gap, 1e-3);
    // Entry 4 is the second of the second line.
    auto* entry = f.root->FindDescendant("Content")->FindChild("4");
    ASSERT_NE(entry, nullptr);
    auto* rect = entry->GetComponent<RectTransform>();
    EXPECT_NEAR(rect->anchoredPosition.x, c.size.x + c.gap, 1e-3);
    EXPECT_NEAR(rect->anchoredPosition.y, -c.size.y, 1e-3);
    EXPECT_NEAR(rect->sizeDelta.x, c.size.x, 1e-3);
    EXPECT_NEAR(f.content->sizeDelta.y, 3 * c.size.y, 1e-3);  // ceil(7 / 3) lines
  }
}

// The width is cut to the view as in a grid, but with one entry per line the height is not scaled
// along with it.
TEST(ScrollList, SingleEntryLineWiderThanTheViewKeepsItsHeight) {
  ListFixture::Options o;
  o.view = {400, 450};
  o.entry = {500, 120};
  ListFixture f(o);
  EXPECT_FLOAT_EQ(f.list->ItemSize().x, 400);
  EXPECT_FLOAT_EQ(f.list->ItemSize().y, 120);
}

TEST(ScrollList, AGridThatLosesEntriesKeepsItsLinesWhole) {
  ListFixture::Options o;
  o.view = {500, 450};
  o.entry = {100, 100};
  o.perLine = 3;
  o.count = 30;
  ListFixture f(o);
  EXPECT_EQ(f.list->PoolSize(), 18);  // six lines of three
  f.list->SetChildCount(4);
  EXPECT_EQ(f.list->PoolSize(), 18);
  EXPECT_EQ(f.Shown(), ListFixture::Range(0, 4));
  // Four entries at three per line need two lines of 100, though the second holds a single entry.
  EXPECT_FLOAT_EQ(f.content->sizeDelta.y, 200);
}

TEST(ScrollList, EntriesPerLineAreAtLeastOne) {
  // Zero and negative values are both raised to 1, which gives a plain column of four lines.
  for (int perLine : {0, -3}) {
    ListFixture::Options o;
    o.perLine = perLine;
    o.count = 4;
    ListFixture f(o);
    EXPECT_EQ(f.list->MaxPerLine(), 1);
    EXPECT_EQ(f.Shown(), ListFixture::Range(0, 4));
    EXPECT_FLOAT_EQ(f.content->sizeDelta.y, 400);
  }
}

TEST(ScrollList, MissingContentIsLoggedAndNothingIsBuilt) {
  // Created before the fixture, since the message is logged while the fixture's constructor runs
  // its first frame.
  LogCapture log;
  ListFixture::Options o;
  o.withContent = false;
  ListFixture f(o);
  EXPECT_EQ(log.Count(LogLevel::Info, "ScrollRect List Has No Content, Please Check And Retry."), 1);
  EXPECT_EQ(f.list->PoolSize(), 0);
  EXPECT_TRUE(f.rendered.empty());
  EXPECT_EQ(f.inits, 0);
  // Later calls must also cope with the missing content and build nothing.
  f.list->SetChildCount(5);
  f.list->BackBottom();
  f.Frame();
  EXPECT_EQ(f.list->PoolSize(), 0);
  EXPECT_TRUE(f.rendered.empty());
}

TEST(ScrollList, EntryWithoutAPositiveSizeIsLoggedAndBuildsNothing) {
  // One bad side is enough: the first size has no width, the second a negative height.
  for (Vec2 size : {Vec2{0, 100}, Vec2{300, -10}}) {
    LogCapture log;
    ListFixture::Options o;
    o.entry = size;
    o.count = 5;
    ListFixture f(o);
    EXPECT_EQ(log.Count(LogLevel::Error, "ScrollList List: the entry template"), 1);
    EXPECT_EQ(f.list->PoolSize(), 0);
    EXPECT_TRUE(f.rendered.empty());
    EXPECT_EQ(f.root->FindDescendant("Content")->ChildCount(), 0);
    // A new count or a refresh must not build entries from the refused template either.
    f.list->SetChildCount(8);
    f.list->RefreshViewItem();
    EXPECT_EQ(f.list->PoolSize(), 0);
  }
}

}  // namespace
}  // namespace Vaskel::test
