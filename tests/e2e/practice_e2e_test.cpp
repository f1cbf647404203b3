#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "battle/level_entity.h"
#include "battle/map_entity.h"
#include "data/param_service.h"
#include "learning/practice_race.h"
#include "engine/engine.h"
#include "engine/json_fields.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "harness/game_harness.h"
#include "ui/guide_eunm.h"
#include "ui/guide_service.h"
#include "learning/mistake_book.h"
#include "startup/game_entry.h"
#include "ui/loading_form.h"
#include "ui/scroll_list.h"
#include "ui/u_gui_form.h"
#include "ui/ui_extension.h"
#include "util/gm_time_utils.h"

namespace Vaskel {
namespace {

using test::GameHarness;
using test::HarnessOptions;
using test::TempDir;

constexpr int kLetterGap = 15;  // four letters a second

// The whole game on a day of the test's choosing, played by taps alone.
class Day {
 public:
  Day(const std::string& dataDir, DateTime beijingMorning) {
    clock_.SetUtc(beijingMorning.AddSeconds(-8 * 3600));
    // The forward-only count goes on from the machine's, so nothing that measures play
    // by it sees a jump when the machine's clock comes back after this day.
    clock_.elapsed = GMTimeUtils::ElapsedSeconds();
    HarnessOptions options;
    options.dataDir = dataDir;
    options.beforeFirstFrame = [this](vk::engine::Engine&) { GMTimeUtils::SetDeviceClock(&clock_); };
    game_ = std::make_unique<GameHarness>(options);
  }
  ~Day() {
    if (sub_ && GameEntry::Event()) GameEntry::Event()->Unsubscribe(sub_);
    game_->Shutdown();
    GMTimeUtils::SetDeviceClock(nullptr);
  }

  GameHarness& Game() { return *game_; }
  void Step(int frames = 1) { game_->Step(frames); }
  bool WaitFor(const std::function<bool()>& ready, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (ready()) return true;
      Step();
    }
    return ready();
  }
  vk::engine::SceneObject* In(UIFormId id, const std::string& name) {
    auto* ui = GameEntry::UI();
    auto* form = ui ? UIExtension::GetUIForm(*ui, id) : nullptr;
    return form ? form->Owner().FindDescendant(name) : nullptr;
  }
  bool Shown(vk::engine::SceneObject* o) { return o && o->ActiveInHierarchy(); }
  bool WaitForForm(UIFormId id, int maxFrames = 900) {
    return WaitFor(
        [&] {
          auto* form = UIExtension::GetUIForm(*GameEntry::UI(), id);
          return form && form->Owner().ActiveInHierarchy();
        },
        maxFrames);
  }
  bool TapIn(UIFormId id, const std::string& name, int maxFrames = 600) {
    if (!WaitFor([&] { return Shown(In(id, name)); }, maxFrames)) return false;
    bool ok = game_->Tap(In(id, name)->Path());
    Step(2);
    return ok;
  }
  std::string TextOf(vk::engine::SceneObject* o) {
    auto* t = o ? o->GetComponent<vk::engine::Text>() : nullptr;
    return t ? t->text : std::string();
  }
  // The home card of that index, scrolled into view (the list builds only what shows).
  vk::engine::SceneObject* Card(int index) {
    auto* list = In(UIFormId::HomeForm, "mList");
    if (!list) return nullptr;
    auto find = [&] {
      auto* o = list->FindDescendant("Content")->FindChild(std::to_string(index));
      return o && o->ActiveInHierarchy() ? o : nullptr;
    };
    if (auto* o = find()) return o;
    if (auto* scroll = list->GetComponent<ScrollList>()) scroll->ScrollToEntry(index);
    Step(30);
    return find();
  }
  // The caption of the practice card (after the four modes) and whether it is open.
  std::pair<std::string, bool> PracticeCaption() {
    auto* card = Card(4);
    if (!card) return {"<no card>", false};
    auto* box = card->FindDescendant("mLevelBox");
    if (Shown(box)) return {TextOf(card->FindDescendant("mPoint")), true};
    return {TextOf(card->FindDescendant("mValText")), false};
  }
  bool Home() {
    constexpr const char* play = "Builtin/UI/UI Form Instances/UI Group - Third/LoadingScreen/Content/PlayBtn";
    // The home screen under a loading screen still up is not there for the child yet.
    auto homeShown = [&] {
      auto* form = UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::HomeForm);
      auto* loading = LoadingForm::That();
      return form && form->Owner().ActiveInHierarchy() && (!loading || loading->Lifted());
    };
    auto& scene = game_->GetEngine().GetScene();
    Step();
    if (!WaitFor([&] { return homeShown() || Shown(scene.Find(play)); }, 60 * 30)) return false;
    if (!homeShown()) {
      game_->Tap(play);
      Step();
    }
    if (!WaitFor(homeShown, 900)) return false;
    Step(20);
    // Today's check-in, which the home screen opens over itself.
    return game_->CollectDailyCheckin() >= 0;
  }

  // Marks the states seen so far; WaitForPlay waits for a Resume after the mark.
  void Mark() {
    if (!sub_)
      sub_ = GameEntry::Event()->Subscribe<GameStateChangeEventArgs>(
          [this](const void*, const GameStateChangeEventArgs& e) { states_.push_back(e.gameState); });
    mark_ = states_.size();
  }
  bool WaitForPlay() {
    auto resumed = [&] {
      for (size_t i = mark_; i < states_.size(); ++i)
        if (states_[i] == GameState::Resume) return LevelEntity::Instance() != nullptr;
      return false;
    };
    return WaitFor(resumed, 60 * 20);
  }
  // Types the road on the keyboard; `wrong`, when given, goes in before the first letter.
  bool TypeRoad(const std::string& wrong = "") {
    std::vector<std::string> keys;
    if (!wrong.empty()) keys.push_back(wrong);
    for (const auto& l : LevelEntity::Instance()->Letters(1)) keys.push_back(l);
    for (const auto& k : keys) {
      if (!TapIn(UIFormId::GameForm, "Key_" + k, 60)) return false;
      Step(kLetterGap - 2);

    }
    return true;
  }
  // Waits for the settlement and taps `button`, passing the gift screen a third win opens.
  bool Settle(const std::string& button, int* reward = nullptr) {
    if (!WaitForForm(UIFormId::SettlementForm, 60 * 30)) return false;
    const bool chests = WaitForForm(UIFormId::GiftForm, 90);
    if (!chests && !WaitFor([&] { return Shown(In(UIFormId::SettlementForm, button)); }, 600)) return false;
    if (reward) *reward = std::stoi("0" + Digits(TextOf(In(UIFormId::SettlementForm, "mRewText"))));
    // The chests' house button goes home the settlement's way.
    if (chests ? !TapIn(UIFormId::GiftForm, "BtnClose") : !TapIn(UIFormId::SettlementForm, button)) return false;
    if (WaitForForm(UIFormId::LevelUpForm, 30)) return TapIn(UIFormId::LevelUpForm, "BtnClose");
    return true;
  }
  static std::string Digits(const std::string& s) {
    std::string d;
    for (char c : s)
      if (c >= '0' && c <= '9') d += c;
    return d;
  }

 private:
  ManualDeviceClock clock_;
  std::unique_ptr<GameHarness> game_;
  vk::fw::SubscriptionId sub_{};
  std::vector<GameState> states_;
  size_t mark_ = 0;
};

struct Entry {
  std::string syllable;
  int box, due;
  bool operator==(const Entry&) const = default;
};
std::vector<Entry> Book() {
  std::vector<Entry> out;
  for (const auto& e : MistakeBook::Instance().Entries()) out.push_back({e.mSyllable, e.mBox, e.mDueDay});
  return out;
}

TEST(PracticeE2E, ThreeLevelsWithAMistakeEachComeBackTheNextDayAsAPracticeRaceThatMovesThemUpABox) {
  TempDir dir;
  const DateTime monday = DateTime::FromCivil(2021, 3, 8, 10, 0);
  int32_t firstDay = 0;
  {
    Day day(dir.Str(), monday);
    ASSERT_TRUE(day.Game().Ok());
    ASSERT_TRUE(day.Home());
    // This player is past the first race's guide, whose mask would keep the wrong keys
    // this play is about from being typed.
    GuideService::Instance().StorageGuide(GuideEunm::GuideKey_0, true);
    GuideService::Instance().StorageGuide(GuideEunm::GuideKey_1, true);
    firstDay = MistakeBook::Today();
    EXPECT_EQ(day.PracticeCaption(), std::make_pair(std::string("打错的拼音来这里复习"), false));

    ASSERT_TRUE(day.WaitFor([&] { return day.Shown(day.Card(0)); }, 120));
    day.Mark();
    ASSERT_TRUE(day.Game().Tap(day.Card(0)->Path()));
    // Levels 1 to 3 (一 yi, 二 er, 三 san), each with one wrong key before its first letter.
    for (int level = 1; level <= 3; ++level) {
      SCOPED_TRACE(level);
      ASSERT_TRUE(day.WaitForPlay());
      // This play is about the book, not the race: the robots stand still, so each
      // level is won and the next text comes.
      GameService::Instance().mCurLevelRate = 0;
      GameService::Instance().mRateChosen = true;
      ASSERT_TRUE(day.TypeRoad("q"));
      day.Mark();
      ASSERT_TRUE(day.Settle(level < 3 ? "mClose" : "mBackBtn"));

    }
    ASSERT_TRUE(day.Home());
    EXPECT_EQ(GameService::Instance().GetGameLevel(GameMode::MatchMode), 4);
    EXPECT_EQ(Book(), (std::vector<Entry>{{"yi", 1, firstDay + 1}, {"er", 1, firstDay + 1}, {"san", 1, firstDay + 1}}));
    EXPECT_EQ(day.PracticeCaption(), std::make_pair(std::string("明天复习"), false));
    // Closed, a tap only says when.
    ASSERT_TRUE(day.Game().Tap(day.Card(4)->Path()));
    day.Step(5);
    EXPECT_FALSE(PracticeRace::Instance().Active());
    EXPECT_EQ(day.TextOf(day.In(UIFormId::MsgDialog, "messageText")), "明天复习");
  }
  std::vector<Entry> after;
  {
    Day day(dir.Str(), monday.AddSeconds(24 * 3600));
    ASSERT_TRUE(day.Home());
    ASSERT_EQ(MistakeBook::Today(), firstDay + 1);
    EXPECT_EQ(day.PracticeCaption(), std::make_pair(std::string("复习3个"), true));
    day.Mark();
    ASSERT_TRUE(day.Game().Tap(day.Card(4)->Path()));
    ASSERT_TRUE(day.WaitForPlay());
    EXPECT_EQ(LevelEntity::Instance()->Letters(1), (std::vector<std::string>{"y", "i", "e", "r", "s", "a", "n"}))
        << "the shortest words first";
    ASSERT_TRUE(day.TypeRoad());
    EXPECT_FLOAT_EQ(GameService::Instance().CurLevelRate(),
                    ParamService::Instance().GetFloatValue(ParamID::PID_LoseAICorrectRate).value_or(-1))
        << "robots at the pace after a loss";
    int reward = -1;
    ASSERT_TRUE(day.Settle("mBackBtn", &reward));
    EXPECT_EQ(reward, PracticeRace::Reward);
    ASSERT_TRUE(day.Home());
    EXPECT_FALSE(PracticeRace::Instance().Active());
    EXPECT_EQ(GameService::Instance().GetGameLevel(GameMode::MatchMode), 4) << "a review reaches no level";
    after = Book();
    EXPECT_EQ(after, (std::vector<Entry>{{"yi", 2, firstDay + 3}, {"er", 2, firstDay + 3}, {"san", 2, firstDay + 3}}));
    EXPECT_EQ(day.PracticeCaption(), std::make_pair(std::string("2天后复习"), false));
  }
  Day again(dir.Str(), monday.AddSeconds(24 * 3600 + 600));
  ASSERT_TRUE(again.Home());
  EXPECT_EQ(Book(), after);
  EXPECT_FALSE(MistakeBook::Instance().LoadedDamaged());
}

}  // namespace
}  // namespace Vaskel
