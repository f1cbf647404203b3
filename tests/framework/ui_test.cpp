/*
 * Checks how UI forms are opened, stacked, closed and reused. The fixture writes form templates
 * into the package, and their TrackedForm component notes its callbacks in a log that the tests
 * compare entry by entry. OpenUIForm only queues a request, so tests tick until the form exists,
 * while closing, refocusing and changing a group's depth take effect inside the call. The log is
 * shared through g_log, which is set only while a UITest exists.
 */
#include <string>
#include <vector>

#include "asset_fixture.h"
#include "engine/component_factory.h"

namespace vk::fw::testing {
namespace {

// A global, because forms are made by the component factory, which has no way to pass the
// fixture's log to them. Note does nothing while it is null.
std::vector<std::string>* g_log = nullptr;

// The counters live as long as the component, so they show whether a later open got the same
// instance: `opens` grows while `inits` stays at 1.
class TrackedForm : public UIFormLogic {
 public:
  const char* TypeName() const override { return "TrackedForm"; }
  int inits = 0;
  int opens = 0;
  int depth = 0;

 protected:
  // Cuts the name at the first '(', so "Home(Clone)" is logged as "Home". A name without one is
  // kept whole, since find then returns npos.
  void Note(const std::string& what) {
    if (g_log) g_log->push_back(Owner().Name().substr(0, Owner().Name().find('(')) + ":" + what);
  }
  void OnInit(const engine::UserData&) override {
    ++inits;
    Note("init");
  }
  void OnOpen(const engine::UserData&) override {
    ++opens;
    Note("open");
  }
  void OnClose(bool, const engine::UserData&) override { Note("close"); }
  // Here and in OnResume the base class acts first, so its work is done when the entry is logged.
  void OnPause() override {
    UIFormLogic::OnPause();
    Note("pause");
  }
  void OnResume() override {
    UIFormLogic::OnResume();
    Note("resume");
  }
  void OnCover() override { Note("cover"); }
  void OnReveal() override { Note("reveal"); }
  void OnDepthChanged(int groupDepth, int inGroup) override {
    // Group depth 2, place 3 gives 2 * 10000 + 3 * 100 = 20300. Up to 99 forms fit in a group
    // before its numbers reach those of the next depth.
    depth = groupDepth * 10000 + inGroup * 100;
    Note("depth " + std::to_string(groupDepth) + "/" + std::to_string(inGroup));
  }
};

// Both a component, so that the scene object owns it, and the helper that the group tells about
// its depth.
struct DepthRecorder : engine::Component, UIGroupHelper {
  std::vector<int> depths;
  void SetDepth(int d) override { depths.push_back(d); }
};

class UITest : public FrameworkFixture {
 protected:
  UITest() {
    g_log = &log;
    engine::ComponentFactory::Register(
        "TrackedForm", [](engine::SceneObject& o, const nlohmann::json&, std::string&) -> engine::Component* {
          return o.AddComponent<TrackedForm>();
        });
    for (const char* name : {"Home", "Shop", "Hint"})
      package.Write(std::string("UI/") + name + ".json",
                    std::string(R"({"name": ")") + name + R"(", "components": [{"type": "TrackedForm"}]})");
    package.Write("UI/Plain.json", R"({"name": "Plain"})");
    // Set before AddUIGroup below, so that the "Second" group gets a DepthRecorder and `helper` is
    // filled in.
    ui->SetUIGroupHelperFactory([this](engine::SceneObject& o, const std::string&) -> UIGroupHelper* {
      helper = o.AddComponent<DepthRecorder>();
      return helper;
    });
    ui->AddUIGroup("Second", 2);
  }
  // Runs before `log` is destroyed. A form that calls Note while the base fixture is torn down
  // then finds null instead of a dangling pointer.
  ~UITest() override { g_log = nullptr; }

  int Open(const std::string& name, bool pauseCovered = false, int data = 0) {
    return ui->OpenUIForm("UI/" + name + ".json", "Second", 0, pauseCovered, data);
  }
  // Null if the form is not loaded, or if its logic is not a TrackedForm, as with the Plain
  // template.
  TrackedForm* FormOf(int serialId) {
    UIForm* f = ui->GetUIForm(serialId);
    return f ? dynamic_cast<TrackedForm*>(f->Logic()) : nullptr;
  }

  std::vector<std::string> log;
  DepthRecorder* helper = nullptr;
};

TEST_F(UITest, NewFormsGoOnTopAndPauseTheFormsTheyCover) {
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->depths, (std::vector<int>{2}));
  auto opened = Collect<OpenUIFormSuccessEventArgs>();
  int home = Open("Home");
  int shop = Open("Shop");
  EXPECT_TRUE(ui->IsLoadingUIForm(home));
  EXPECT_TRUE(ui->IsLoadingUIForm("UI/Shop.json"));
  ASSERT_TRUE(TickUntil([&] { return ui->HasUIForm(shop); }));
  // Places count from 1 at the bottom. The new form goes through its whole opening sequence before
  // the one beneath is told that it is covered.
  EXPECT_EQ(log, (std::vector<std::string>{"Home:init", "Home:open", "Home:depth 2/1", "Home:resume", "Home:reveal",
                                           "Shop:init", "Shop:open", "Shop:depth 2/2", "Shop:resume", "Shop:reveal",
                                           "Home:cover"}));
  // Shop does not pause what it covers; Hint does.
  log.clear();
  int hint = Open("Hint", true);
  ASSERT_TRUE(TickUntil([&] { return ui->HasUIForm(hint); }));
  // Hint pauses everything below it. Home was covered by Shop already, so it gets the pause alone.
  EXPECT_EQ(log, (std::vector<std::string>{"Hint:init", "Hint:open", "Hint:depth 2/3", "Hint:resume", "Hint:reveal",
                                           "Shop:cover", "Shop:pause", "Home:pause"}));
  UIGroup* group = ui->GetUIGroup("Second");
  EXPECT_EQ(group->UIFormCount(), 3);
  EXPECT_EQ(group->CurrentUIForm()->SerialId(), hint);
  EXPECT_EQ(FormOf(hint)->depth, 20300);
  EXPECT_FALSE(ui->GetUIForm(home)->Object()->ActiveSelf()) << "a paused form is hidden";

  log.clear();
  ui->CloseUIForm(hint);
  // No Tick lies between the call and this check. Shop is on top again and gets both resume and
  // reveal; Home is resumed but stays covered.
  EXPECT_EQ(log, (std::vector<std::string>{"Hint:cover", "Hint:pause", "Hint:close", "Shop:resume", "Shop:reveal",
                                           "Home:resume"}));
  EXPECT_EQ(group->CurrentUIForm()->SerialId(), shop);
  EXPECT_TRUE(ui->GetUIForm(home)->Object()->ActiveSelf());

  // Refocusing moves a form to the top and renumbers the places.
  log.clear();
  ui->RefocusUIForm(ui->GetUIForm(home));
  EXPECT_EQ(group->CurrentUIForm()->SerialId(), home);
  // The two swap places, 1 and 2. Nothing is paused or resumed, since neither form was opened to
  // pause what it covers.
  EXPECT_EQ(log, (std::vector<std::string>{"Home:depth 2/2", "Home:reveal", "Shop:depth 2/1", "Shop:cover"}));

  ui->SetUIGroupDepth("Second", 3);
  EXPECT_EQ(helper->depths, (std::vector<int>{2, 3}));
  EXPECT_EQ(FormOf(home)->depth, 30200);
  EXPECT_EQ(FormOf(shop)->depth, 30100);
  // The success events are awaited separately, as they need not have arrived in the frame in which
  // the form appears.
  ASSERT_TRUE(TickUntil([&] { return opened->size() == 3; }));
  EXPECT_EQ((*opened)[0].serialId, home);
  EXPECT_EQ((*opened)[1].serialId, shop);
  EXPECT_EQ((*opened)[2].serialId, hint);
}

TEST_F(UITest, AClosedFormIsReusedWithoutASecondInit) {
  auto closed = Collect<CloseUIFormCompleteEventArgs>();
  int first = Open("Home");
  ASSERT_TRUE(TickUntil([&] { return ui->HasUIForm(first); }));
  // This pointer is used after the close below. That works because closing keeps the instance in
  // the cache instead of destroying it.
  TrackedForm* logic = FormOf(first);
  EXPECT_EQ(logic->Owner().Name(), "Home(Clone)");
  ui->CloseUIForm(first, 4);
  EXPECT_FALSE(ui->HasUIForm(first));
  EXPECT_FALSE(ui->HasUIForm("UI/Home.json"));
  EXPECT_FALSE(logic->Owner().ActiveSelf());
  // The closed form waits here for the next open of the same asset, which brings the count back to
  // 0.
  EXPECT_EQ(ui->CachedInstanceCount(), 1);
  ASSERT_TRUE(TickUntil([&] { return !closed->empty(); }));
  EXPECT_EQ(closed->front().serialId, first);
  EXPECT_EQ(std::any_cast<int>(closed->front().userData), 4);

  int second = Open("Home");
  EXPECT_NE(second, first);
  ASSERT_TRUE(TickUntil([&] { return ui->HasUIForm(second); }));
  // A new serial id, but the same component as before.
  EXPECT_EQ(FormOf(second), logic);
  EXPECT_EQ(logic->inits, 1);
  EXPECT_EQ(logic->opens, 2);
  EXPECT_TRUE(logic->Owner().ActiveSelf());
  EXPECT_EQ(ui->CachedInstanceCount(), 0);

  // Two open at once need two instances.
  int third = Open("Home");
  ASSERT_TRUE(TickUntil([&] { return ui->HasUIForm(third); }));
  EXPECT_NE(FormOf(third), logic);
  EXPECT_EQ(ui->GetUIForms("UI/Home.json").size(), 2u);
}

TEST_F(UITest, ClosingUnknownOrLoadingFormsIsHarmless) {
  auto opened = Collect<OpenUIFormSuccessEventArgs>();
  ui->CloseUIForm(12345);
  ui->CloseUIForm(static_cast<UIForm*>(nullptr));
  int loading = Open("Home");
  // Closing a form that is still loading cancels it: the three frames that follow bring neither a
  // callback nor a success event.
  ui->CloseUIForm(loading);
  EXPECT_FALSE(ui->IsLoadingUIForm(loading));
  Tick(3);
  EXPECT_TRUE(opened->empty());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ui->GetAllLoadedUIForms().size(), 0u);
}

TEST_F(UITest, FailuresReportTheRequestAndPlainTemplatesGetAPlainLogic) {
  auto failed = Collect<OpenUIFormFailureEventArgs>();
  auto opened = Collect<OpenUIFormSuccessEventArgs>();
  int noGroup = ui->OpenUIForm("UI/Home.json", "Nowhere", 0, false, 11);
  int missing = Open("Missing", false, 12);
  int plain = Open("Plain");
  // Waits for both kinds of event, because two requests must fail and one must succeed.
  ASSERT_TRUE(TickUntil([&] { return failed->size() == 2 && opened->size() == 1; }));
  EXPECT_EQ((*failed)[0].serialId, noGroup);
  EXPECT_NE((*failed)[0].errorMessage.find("Nowhere"), std::string::npos);
  EXPECT_EQ(std::any_cast<int>((*failed)[0].userData), 11);
  EXPECT_EQ((*failed)[1].serialId, missing);
  EXPECT_NE((*failed)[1].errorMessage.find("UI/Missing.json"), std::string::npos);
  EXPECT_EQ(std::any_cast<int>((*failed)[1].userData), 12);
  ASSERT_NE(ui->GetUIForm(plain), nullptr);
  // The Plain template names no component, yet its form still has a logic object, so callers need
  // no special case for it.
  EXPECT_NE(ui->GetUIForm(plain)->Logic(), nullptr);
  EXPECT_EQ(opened->front().Logic(), ui->GetUIForm(plain)->Logic());

  ui->CloseAllLoadedUIForms();
  // Checked without a Tick: the group is empty as soon as the call returns.
  EXPECT_EQ(ui->GetUIGroup("Second")->UIFormCount(), 0);
}

}  // namespace
}  // namespace vk::fw::testing
