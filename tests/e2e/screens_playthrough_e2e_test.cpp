#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "data/gm_level_info1.h"
#include "engine/preference_store.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "framework/data_table.h"
#include "harness/game_harness.h"
#include "harness/run_game.h"
#include "profile/player_service.h"
#include "profile/profile_tables.h"
#include "startup/constant.h"
#include "startup/game_entry.h"
#include "framework/setting.h"
#include "audio/sound_extension.h"
#include "ui/u_gui_form.h"
#include "ui/ui_extension.h"

namespace Vaskel {
namespace {

namespace fs = std::filesystem;
using test::GameHarness;
using test::HarnessOptions;
using test::TempDir;

constexpr int kFourLettersASecond = 15;
constexpr const char* kLoadingPlay = "Builtin/UI/UI Form Instances/UI Group - Third/LoadingScreen/Content/PlayBtn";

// Plays the game as a child does: only taps on controls by path, one letter key every
// quarter of a second. Every tap is also written down as an input-script line, so the
// same play can be replayed through the executable's --input.
class Child {
 public:
  // `framesRun`: the frames the game has run already, so script lines name the same frames.
  Child(GameHarness& game, int framesRun) : game_(game), frame_(framesRun) {
    sub_ = GameEntry::Event()->Subscribe<GameStateChangeEventArgs>(
        [this](const void*, const GameStateChangeEventArgs& e) { states_.push_back(e.gameState); });
  }
  ~Child() {
    if (auto* events = GameEntry::Event()) events->Unsubscribe(sub_);
  }

  void Step(int frames = 1) {
    game_.Step(frames);
    frame_ += frames;
  }
  // Taps the control at `path` and lets the tap land.
  bool Tap(const std::string& path) {
    if (!game_.Tap(path)) return false;
    script_.push_back(std::to_string(frame_) + " tap " + path);
    Step();
    return true;
  }
  bool WaitFor(const std::function<bool()>& ready, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (ready()) return true;
      Step();
    }
    return ready();
  }
  // Waits until the control is there and shown, then taps it.
  bool TapWhenShown(const std::string& path, int maxFrames = 600) {
    return WaitFor([&] { return Shown(path); }, maxFrames) && Tap(path);
  }
  bool Shown(const std::string& path) {
    auto* o = game_.GetEngine().GetScene().Find(path);
    return o && o->ActiveInHierarchy();
  }
  std::string FormPath(UIFormId id) {
    auto* form = UIExtension::GetUIForm(*GameEntry::UI(), id);
    return form ? form->Owner().Path() : std::string();
  }
  bool WaitForForm(UIFormId id, int maxFrames = 900) {
    return WaitFor([&] { return UIExtension::HasUIForm(*GameEntry::UI(), id) && !FormPath(id).empty(); }, maxFrames);
  }
  std::string PathIn(UIFormId id, const std::string& name) {
    auto* form = UIExtension::GetUIForm(*GameEntry::UI(), id);
    auto* o = form ? form->Owner().FindDescendant(name) : nullptr;
    return o ? o->Path() : std::string();
  }
  std::string TextIn(UIFormId id, const std::string& name) {
    auto* form = UIExtension::GetUIForm(*GameEntry::UI(), id);
    auto* o = form ? form->Owner().FindDescendant(name) : nullptr;
    auto* t = o ? o->GetComponent<vk::engine::Text>() : nullptr;
    return t ? t->text : std::string();
  }
  bool Saw(GameState s, size_t from) const {
    for (size_t i = from; i < states_.size(); ++i)
      if (states_[i] == s) return true;
    return false;
  }
  size_t StateMark() const { return states_.size(); }

  // Types the level's letters on the on-screen keyboard once play has begun.
  bool TypeLevel(int level) {
    auto* table = GameEntry::DataTable()->GetDataTable<GMLevelInfo1>();
    const auto* row = table ? table->GetDataRow(level) : nullptr;
    if (!row) return false;
    int typed = 0;
    for (unsigned char ch : row->Spell) {
      if (!std::isalpha(ch)) continue;
      if (typed++ == 1 && level == 1) Shot("hud-race");
      // The first race's guide points at the letter over a dark mask: the child taps there.
      const std::string guide = PathIn(UIFormId::GuideForm, "mClickBtn");
      if (typed == 1 && level == 1 && !guide.empty() && Shown(guide)) Shot("guide");
      const std::string key = !guide.empty() && Shown(guide)
                                  ? guide
                                  : PathIn(UIFormId::GameForm, "Key_" + std::string(1, static_cast<char>(std::tolower(ch))));
      if (key.empty() || !Tap(key)) return false;
      Step(kFourLettersASecond - 1);
    }
    return true;
  }

  // A moment worth a picture; kept apart from the taps, for the screenshot script only.
  void Shot(const std::string& name, int framesAgo = 0) {
    const int at = frame_ - framesAgo;
    shots_.push_back({at, std::to_string(at) + " screenshot @" + name + "@"});
  }
  // The taps with the pictures in frame order, a picture before a tap of its frame.
  std::vector<std::string> ScriptWithShots() const {
    std::vector<std::string> out;
    size_t shot = 0;
    for (const auto& line : script_) {
      const int frame = std::stoi(line);
      while (shot < shots_.size() && shots_[shot].first <= frame) out.push_back(shots_[shot++].second);
      out.push_back(line);
    }
    while (shot < shots_.size()) out.push_back(shots_[shot++].second);
    return out;
  }

  const std::vector<std::string>& Script() const { return script_; }
  int Frame() const { return frame_; }

 private:
  GameHarness& game_;
  int frame_ = 0;
  vk::fw::SubscriptionId sub_{};
  std::vector<GameState> states_;
  std::vector<std::string> script_;
  std::vector<std::pair<int, std::string>> shots_;
};

int Number(const std::string& shown) {
  std::string digits;
  for (char c : shown)
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') digits += c;
  return digits.empty() ? -1 : std::stoi(digits);
}

struct Profile {
  int diamonds = 0, exp = 0, level = 0, matchLevel = 0;
  bool musicMuted = false;
};

Profile StoredProfile(const fs::path& dataDir) {
  vk::engine::PreferenceStore store((dataDir / "settings.json").string());
  auto report = store.Load();
  EXPECT_TRUE(report.ok && !report.damaged) << report.message;
  Profile p;
  auto user = nlohmann::json::parse(store.GetString("UsetData", "{}"), nullptr, false);
  if (user.is_object()) {
    p.diamonds = user.value("mDiamond", -1);
    p.exp = user.value("mExp", -1);
    p.level = user.value("mPlayerLevel", -1);
  }
  p.matchLevel = store.GetInt("GameModeLevel1", 0);
  p.musicMuted = store.GetBool(Constant::Setting::MusicMuted, false);
  return p;
}

// The profile's level-up rule: a gain that reaches the row's need raises the level by
// one and keeps the rest; the table's highest level is the last.
void Gain(Profile& p, int exp, const std::vector<GMPlayerExpInfo>& rows) {
  p.exp += exp;
  int need = 0, highest = 0;
  bool found = false;
  for (const auto& r : rows) {
    highest = std::max(highest, r.Id());
    if (!found && r.Id() == p.level) {
      need = r.Exp;
      found = true;
    }
  }
  if (!rows.empty() && p.level < highest && p.exp >= need) {
    p.level += 1;
    p.exp -= need;
  }
}

class ScreensPlayThrough : public ::testing::Test {
 protected:
  // What the settlement screens showed and paid, and the profile the child started with.
  struct Paid {
    int diamonds = 0;
    std::vector<int> exps;
  };

  // Reads the settlement once its buttons show, taps `button` twice in a row, and
  // closes the level-up screen if the gain opened one.
  void Settle(Child& child, const std::string& button, bool giftFirst, Paid& paid) {
    ASSERT_TRUE(child.WaitForForm(UIFormId::SettlementForm, 60 * 60));
    if (giftFirst) {
      ASSERT_TRUE(child.WaitForForm(UIFormId::GiftForm, 60)) << "the third settlement opens the gift screen";
      child.Step(20);
      child.Shot("gifts");
    }
    const std::string path = child.PathIn(UIFormId::SettlementForm, button);
    ASSERT_FALSE(path.empty()) << button;
    // Under the chests the settlement is covered and its buttons are not shown.
    if (!giftFirst) {
      ASSERT_TRUE(child.WaitFor([&] { return child.Shown(path); }, 600)) << button << " never showed";
    }
    if (paid.exps.empty()) child.Shot("settlement");
    const int reward = Number(child.TextIn(UIFormId::SettlementForm, "mRewText"));
    const int exp = Number(child.TextIn(UIFormId::SettlementForm, "mExpText"));
    ASSERT_GE(reward, 0);
    ASSERT_GE(exp, 0);
    const int before = PlayerService::Instance().UserData()->Diamond();
    // The chests' house button goes home, the settlement's own way, paying what it shows.
    const std::string tapped = giftFirst ? child.PathIn(UIFormId::GiftForm, "BtnClose") : path;
    ASSERT_TRUE(child.Tap(tapped));
    child.Tap(tapped);  // a second tap while the screen is still leaving
    child.Step(2);
    EXPECT_EQ(PlayerService::Instance().UserData()->Diamond(), before + reward)
        << "paid once, by " << (giftFirst ? "the chests' house button" : button);
    paid.diamonds += reward;
    paid.exps.push_back(exp);
    if (child.WaitForForm(UIFormId::LevelUpForm, 30)) {
      child.Step(30);
      child.Shot("levelup");
      ASSERT_TRUE(child.TapWhenShown(child.PathIn(UIFormId::LevelUpForm, "BtnClose")));
    }
    if (giftFirst) {
      ASSERT_TRUE(child.WaitForForm(UIFormId::HomeForm));
      EXPECT_FALSE(UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::SettlementForm));
    }
  }

  // From the point the battle was asked for: waits for play to begin, then types.
  void PlayLevel(Child& child, size_t mark, bool waitForRobots) {
    ASSERT_TRUE(child.WaitFor([&] { return child.Saw(GameState::Resume, mark); }, 60 * 20)) << "play never began";
    const int level = GameService::Instance().GetGameLevel(GameMode::MatchMode);
    // Play begins on "GO"; a second and a half earlier the countdown shows its figures.
    if (level == 1) child.Shot("countdown", 90);
    if (waitForRobots) {
      // Home means arrived: a runner's place is given on the frame it reaches its last
      // cube, whether or not a progress report fell inside that last step.
      auto robotsDone = [] { return GameService::Instance().FinishedRobotCount() == 4; };
      // Robots on a short streak take a minute or two over a level.
      ASSERT_TRUE(child.WaitFor(robotsDone, 60 * 180)) << "the robots never finished";
      child.Step(60);
    }
    ASSERT_TRUE(child.TypeLevel(level));
  }

  TempDir scratch;
};

TEST_F(ScreensPlayThrough, ThreeWinsALossAReplayHomeAndMusicOffThenTheSameThroughTheExecutable) {
  const fs::path dataDir = scratch.Path() / "data";
  fs::create_directories(dataDir);
  Profile expected;
  Paid paid;
  std::vector<std::string> script;
  std::vector<GMPlayerExpInfo> expRows;
  {
    HarnessOptions options;
    options.dataDir = dataDir.string();
    GameHarness game(options);
    ASSERT_TRUE(game.Ok());
    game.Step();  // the event pool is there from the first frame on
    Child child(game, 1);
    ASSERT_TRUE(child.TapWhenShown(kLoadingPlay, 60 * 30));
    ASSERT_TRUE(child.WaitForForm(UIFormId::HomeForm));
    // A new player's home screen opens the day's check-in: collected, and its reward
    // confirmed, before anything else.
    ASSERT_TRUE(child.WaitForForm(UIFormId::CheckinForm));
    child.Step(20);
    child.Shot("checkin");
    ASSERT_TRUE(child.TapWhenShown(child.PathIn(UIFormId::CheckinForm, "getButton")));
    ASSERT_TRUE(child.WaitForForm(UIFormId::GainForm));
    ASSERT_TRUE(child.TapWhenShown(child.PathIn(UIFormId::GainForm, "BtnConfirm")));
    child.Step(30);
    child.Shot("home");
    // The calendar again, from its button: today collected, the next day says when.
    ASSERT_TRUE(child.TapWhenShown(child.PathIn(UIFormId::HomeForm, "BtnCheckin")));
    ASSERT_TRUE(child.WaitForForm(UIFormId::CheckinForm));
    child.Step(20);
    child.Shot("checkin-collected");
    ASSERT_TRUE(child.TapWhenShown(child.PathIn(UIFormId::CheckinForm, "BtnClose")));
    ASSERT_TRUE(child.WaitFor([&] { return !UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::CheckinForm); }, 60));
    child.Step(10);
    const auto rows = ProfileTables::PlayerExpRows();
    ASSERT_TRUE(rows && !rows->empty());
    expRows = *rows;
    auto* user = PlayerService::Instance().UserData();
    expected.diamonds = user->Diamond();
    expected.exp = user->Exp();
    expected.level = user->PlayerLevel();
    const std::string card = child.PathIn(UIFormId::HomeForm, "mList") + "/Content/0";

    // Three wins in a row, each going on from the settlement's next-level button.
    size_t mark = child.StateMark();
    ASSERT_TRUE(child.TapWhenShown(card));
    for (int win = 1; win <= 3; ++win) {
      SCOPED_TRACE("win " + std::to_string(win));
      ASSERT_NO_FATAL_FAILURE(PlayLevel(child, mark, false));
      ASSERT_TRUE(child.WaitFor([&] { return child.Saw(GameState::CompleteSuccess, mark); }, 60 * 30));
      mark = child.StateMark();
      ASSERT_NO_FATAL_FAILURE(Settle(child, "mClose", win == 3, paid));
    }
    // The third win went home from the chests; the child starts the next level there.
    ASSERT_TRUE(child.TapWhenShown(card));
    // The fourth is lost: the child starts typing only once every robot is home.
    EXPECT_EQ(GameService::Instance().GetGameLevel(GameMode::MatchMode), 4);
    ASSERT_NO_FATAL_FAILURE(PlayLevel(child, mark, true));
    ASSERT_TRUE(child.WaitFor([&] { return child.Saw(GameState::CompleteFail, mark); }, 60 * 30));
    const int levelBefore = PlayerService::Instance().UserData()->PlayerLevel();
    mark = child.StateMark();
    ASSERT_NO_FATAL_FAILURE(Settle(child, "BtnAgain", false, paid));
    if (PlayerService::Instance().UserData()->PlayerLevel() > levelBefore) {
      // A level-up sends the replay home first.
      ASSERT_TRUE(child.WaitForForm(UIFormId::HomeForm));
      mark = child.StateMark();
      ASSERT_TRUE(child.TapWhenShown(card));
    }
    ASSERT_NO_FATAL_FAILURE(PlayLevel(child, mark, false));
    ASSERT_TRUE(child.WaitFor([&] { return child.Saw(GameState::CompleteSuccess, mark); }, 60 * 30));
    ASSERT_NO_FATAL_FAILURE(Settle(child, "mBackBtn", false, paid));

    // Home, then the music switch in the settings.
    ASSERT_TRUE(child.WaitForForm(UIFormId::HomeForm));
    ASSERT_TRUE(child.TapWhenShown(child.PathIn(UIFormId::HomeForm, "BtnSetting")));
    ASSERT_TRUE(child.WaitForForm(UIFormId::SettingForm));
    child.Step(20);
    child.Shot("settings");
    ASSERT_TRUE(child.TapWhenShown(child.PathIn(UIFormId::SettingForm, "MusicCell")));
    ASSERT_TRUE(child.TapWhenShown(child.PathIn(UIFormId::SettingForm, "BtnClose")));
    child.Step(30);
    EXPECT_TRUE(SoundExtension::IsMuted(SoundExtension::MusicGroupName));
    script = child.Script();
    script.push_back(std::to_string(child.Frame()) + " quit");
    // The screenshot script takes the same play, with its pictures, from here.
    if (const char* out = std::getenv("PINYINRUN_PLAYTHROUGH_SCRIPT")) {
      std::ofstream file(out);
      for (const auto& line : child.ScriptWithShots()) file << line << "\n";
      file << child.Frame() + 30 << " quit\n";
    }
    ASSERT_TRUE(game.Shutdown());
  }

  expected.diamonds += paid.diamonds;
  for (int exp : paid.exps) Gain(expected, exp, expRows);
  auto check = [&](const fs::path& dir, const char* run) {
    SCOPED_TRACE(run);
    const Profile stored = StoredProfile(dir);
    EXPECT_EQ(stored.diamonds, expected.diamonds);
    EXPECT_EQ(stored.exp, expected.exp);
    EXPECT_EQ(stored.level, expected.level);
    EXPECT_EQ(stored.matchLevel, 5);
    EXPECT_TRUE(stored.musicMuted);
  };
  check(dataDir, "played in-process");
  EXPECT_EQ(paid.exps.size(), 5u);

  {  // A restart keeps the music off.
    HarnessOptions options;
    options.dataDir = dataDir.string();
    GameHarness again(options);
    ASSERT_TRUE(again.Ok());
    again.Step(30);
    EXPECT_TRUE(GameEntry::Setting()->GetBool(Constant::Setting::MusicMuted, false));
    EXPECT_TRUE(SoundExtension::IsMuted(SoundExtension::MusicGroupName));
    ASSERT_TRUE(again.Shutdown());
  }
  check(dataDir, "after a restart");

  // The same taps through the executable, on a fresh profile with the same seed.
  const fs::path scriptFile = scratch.Path() / "playthrough.txt";
  {
    std::ofstream out(scriptFile);
    for (const auto& line : script) out << line << "\n";
  }
  const fs::path exeDir = scratch.Path() / "exe";
  fs::create_directories(exeDir);
  auto run = test::RunGame(
      {"--headless", "--seed", "0", "--data-dir", exeDir.string(), "--input", scriptFile.string()}, true);
  ASSERT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
  check(exeDir, "through the executable");
}

}  // namespace
}  // namespace Vaskel
