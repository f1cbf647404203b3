#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <fstream>
#include <string>

#include "battle/battle_events.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "entity/asset_utility.h"
#include "entity/entity_extension_base.h"
#include "framework/event_pool.h"
#include "framework/procedure.h"
#include "framework/ui.h"
#include "harness/game_harness.h"
#include "harness/log_capture.h"
#include "startup/constant.h"
#include "startup/game_entry.h"
#include "startup/procedure_once_again.h"
#include "startup/procedure_preload.h"
#include "ui/game_font.h"
#include "ui/u_gui_form.h"
#include "ui/ui_extension.h"

namespace Vaskel::test {
namespace {

namespace fs = std::filesystem;

// A result of 0 from rfind means the name starts with the prefix. The prefixes passed in end with
// a dot, so a longer type name is not counted by mistake.
int CountPrefix(const std::map<std::string, bool>& flags, const std::string& prefix) {
  return static_cast<int>(std::count_if(flags.begin(), flags.end(),
                                        [&](auto& item) { return item.first.rfind(prefix, 0) == 0; }));
}

TEST(Preload, LoadsEveryItemAndDrawsOneSerialIdPerEntityAsset) {
  const int before = EntityExtensionBase::GenerateSerialId();
  GameHarness game;
  ASSERT_TRUE(game.Ok());
  ASSERT_TRUE(game.StepUntilProcedure("ProcedureMain"));
  const int after = EntityExtensionBase::GenerateSerialId();
  // Serial ids count down by one, and the two calls here draw one each. Starting at -1, for
  // example, 308 assets would use -2 to -309 and the last call would give -310; -1 + 310 - 1 is
  // 308. That total is 200 cubes, 50 roads, 50 props, 5 players and 3 levels.
  EXPECT_EQ(before - after - 1, 308);

  auto* preload = GameEntry::Procedure()->GetProcedure<ProcedurePreload>();
  ASSERT_NE(preload, nullptr);
  const auto& flags = preload->LoadedFlags();
  EXPECT_EQ(CountPrefix(flags, "CubeBaseEntity."), 200);
  EXPECT_EQ(CountPrefix(flags, "RoadABCEntity."), 50);
  EXPECT_EQ(CountPrefix(flags, "PropEntity."), 50);
  EXPECT_EQ(CountPrefix(flags, "PlayerEntity."), 5);
  for (const char* level : {"LevelEntity.1001", "LevelEntity.1002", "LevelEntity.1003"}) EXPECT_TRUE(flags.count(level));
  // The prop items are the indexes 0 to 49, like the road letters.
  EXPECT_TRUE(flags.count("PropEntity.49"));
  EXPECT_FALSE(flags.count("PropEntity.50"));
  EXPECT_TRUE(flags.count("DataTable." + AssetUtility::GetDataTableAsset("HeroInfo", LoadType::Bytes)));
  EXPECT_TRUE(flags.at(ProcedurePreload::ProfileItem));
  // The summary has to agree with the flags counted above, here with the 308 entity assets.
  EXPECT_EQ(preload->SummaryLine(), "preload: 35 tables, 2 fonts, 308 entity assets, 2 forms");
  EXPECT_TRUE(preload->AllLoaded());
  ASSERT_NE(UGuiForm::MainFont(), nullptr);
  EXPECT_FALSE(UGuiForm::MainFont()->filePath.empty());

  // The home form opened by the home procedure stays open into the replay procedure;
  // the preloaded forms were closed again.
  game.Step(2);
  EXPECT_EQ(game.CurrentProcedureName(), "ProcedureOnceAgain");
  auto* ui = GameEntry::UI();
  EXPECT_TRUE(UIExtension::HasUIForm(*ui, UIFormId::HomeForm));
  EXPECT_FALSE(UIExtension::HasUIForm(*ui, UIFormId::HintForm));
  EXPECT_FALSE(UIExtension::HasUIForm(*ui, UIFormId::ShopForm));
  // A second open of a single-instance form that is open is ignored.
  EXPECT_FALSE(UIExtension::OpenUIForm(*ui, UIFormId::HomeForm).has_value());
}

// A copy of the built package with one table file damaged.
class DamagedPackage {
 public:
  explicit DamagedPackage(const std::string& tableName) {
    fs::copy(PINYINRUN_PACKAGE_DIR, dir.Path() / "package", fs::copy_options::recursive);
    assetName = AssetUtility::GetDataTableAsset(tableName, LoadType::Bytes);
    // The table's own checks, without the manifest that would stop the preload first.
    fs::remove(dir.Path() / "package" / "PackageManifest.sha256");
    // A row length that runs past the end of the file.
    std::ofstream(dir.Path() / "package" / assetName, std::ios::binary | std::ios::trunc) << "\x7f\x01\x02";
  }
  std::string Root() const { return (dir.Path() / "package").string(); }
  TempDir dir;
  std::string assetName;
};

// Only the game's own notice is ever read on the loading screen, from the first frame
// on, and at a size that reads in the smallest window (a landscape one 540 high shows
// the 1920-unit screen at 540 pixels).
TEST(Preload, TheLoadingScreenShowsOnlyTheRealAgeNoticeAndAtAReadableSize) {
  GameHarness game;
  ASSERT_TRUE(game.Ok());
  const std::string path = "Builtin/UI/UI Form Instances/UI Group - Third/LoadingScreen/Content/MaskContent/AgeAppropriateStr";
  for (int frame = 0; frame < 30; ++frame) {
    game.Step();
    auto* notice = game.GetEngine().GetScene().Find(path);
    ASSERT_NE(notice, nullptr);
    const auto& text = notice->GetComponent<vk::engine::Text>()->text;
    if (text.empty()) continue;
    SCOPED_TRACE(frame);
    EXPECT_EQ(text.find("8周岁"), std::string::npos) << text;
    EXPECT_NE(text.find("适合4周岁"), std::string::npos) << text;
    EXPECT_EQ(text.find("\n "), std::string::npos) << "no paragraph starts on an empty line";
  }
  auto* notice = game.GetEngine().GetScene().Find(path);
  EXPECT_GE(notice->GetComponent<vk::engine::Text>()->fontSize * 540.0f / 1920.0f, 14.0f);
}

TEST(Preload, AFailingTableKeepsTheGameInPreloadAndNamesItsAsset) {
  DamagedPackage package("HeroInfo");
  LogCapture log;
  HarnessOptions options;
  options.packageDir = package.Root();
  GameHarness game(options);
  ASSERT_TRUE(game.Ok());
  // A fixed number of frames, because the procedure that would follow is not expected to come.
  game.Step(300);
  EXPECT_EQ(game.CurrentProcedureName(), "ProcedurePreload");
  const std::string expected = "Can not load data table '" + package.assetName + "' from '" + package.assetName + "'";
  // Exactly one line over all 300 frames: the failure is reported once and not again on each
  // update.
  EXPECT_EQ(log.Count(vk::engine::LogLevel::Error, expected), 1);
  auto* preload = GameEntry::Procedure()->GetProcedure<ProcedurePreload>();
  // at() throws for an unknown key, so this also proves that the item was registered and is still
  // waiting.
  EXPECT_FALSE(preload->LoadedFlags().at("DataTable." + package.assetName));
  // The profile waits for every table, so a new player never reads a missing table.
  EXPECT_FALSE(preload->LoadedFlags().at(ProcedurePreload::ProfileItem));
  EXPECT_TRUE(game.Shutdown());
}

TEST(ReplayProcedure, ReadsTheModeAsAnIntOrItsDecimalText) {
  struct Case {
    std::any data;
    std::optional<int> mode;
  };
  // Blanks around the number and a minus sign are accepted, and -1 passes because the range is not
  // checked here. Trailing letters and a value too large for an int give no mode. The bool and the
  // double are refused by type, although C++ would convert both to int.
  const Case cases[] = {
      {3, 3},
      {std::string("4"), 4},
      {std::string(" 2 "), 2},
      {std::string("-1"), -1},
      {std::string(""), std::nullopt},
      {std::string("3a"), std::nullopt},
      {std::string("99999999999"), std::nullopt},
      {true, std::nullopt},
      {2.0, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProcedureOnceAgain::ReadGameMode(c.data), c.mode);
  }
}

TEST(ReplayProcedure, OnlyStartGameWithAModeStoresItAndAsksForTheBattle) {
  GameHarness game;
  ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain"));
  auto* procedures = GameEntry::Procedure();
  auto* replay = procedures->GetProcedure<ProcedureOnceAgain>();
  std::vector<int> asked;
  // Records the requested modes, so the test can see when a battle is asked for and with which
  // mode.
  replay->onStartBattle = [&](ProcedureOwner&, int mode) { asked.push_back(mode); };
  auto fire = [&](GameState state, vk::engine::UserData data) {
    // The frame after Fire gives the event its chance to reach the procedure before the next
    // check.
    GameEntry::Event()->Fire(nullptr, std::make_shared<GameStateChangeEventArgs>(state, std::move(data)));
    game.Step();
  };
  LogCapture log;
  // Pause carries a usable mode, so it is the state that rules it out. The two StartGame events
  // that follow fail on their data: one has none and the other is not a number.
  fire(GameState::Pause, 3);
  fire(GameState::BackToMain, true);
  fire(GameState::StartGame, {});
  fire(GameState::StartGame, std::string("match"));
  EXPECT_TRUE(asked.empty());
  // A refused event must not leave a mode behind that a later battle could pick up.
  EXPECT_FALSE(procedures->Machine()->GetData<int>(Constant::ProcedureData::GameMode).has_value());
  EXPECT_EQ(game.CurrentProcedureName(), "ProcedureOnceAgain");

  fire(GameState::StartGame, std::string("3"));
  EXPECT_EQ(procedures->Machine()->GetData<int>(Constant::ProcedureData::GameMode), 3);
  fire(GameState::StartGame, 2);
  // A later start replaces the stored mode, so 3 gives way to 2.
  EXPECT_EQ(procedures->Machine()->GetData<int>(Constant::ProcedureData::GameMode), 2);
  EXPECT_EQ(asked, (std::vector<int>{3, 2}));
}

TEST(FontAsset, RefusesMalformedAssetsAndFontsThatLackTheLanguage) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case bad[] = {
      {"[1]", "not a JSON object"},
      {"{\"family\": \"Noto Sans CJK SC\"}", "\"name\" is missing"},
      {"{\"name\": \"BMFont1\", \"family\": 3}", "\"family\" must be"},
  };
  for (const auto& c : bad) {
    std::string error;
    EXPECT_FALSE(ParseFontAsset(c.text, "Fonts/X.font.json", error)) << c.text;
    // Each message has to name both the asset and the reason, so that a broken font can be found
    // from the log alone.
    EXPECT_NE(error.find("Fonts/X.font.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  std::string error;
  GameFont font;
  font.name = "BMFont9";
  font.family = "Noto Sans CJK SC";
  // The family is the one used above; the language is what the font is expected to lack.
  font.language = "tlh";
  EXPECT_FALSE(ResolveFontFile(font, error));
  EXPECT_NE(error.find("BMFont9"), std::string::npos) << error;
}

}  // namespace
}  // namespace Vaskel::test
