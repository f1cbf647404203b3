#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input_system.h"
#include "engine/scene_object.h"
#include "engine/ui_rect_transform.h"
#include "entity/asset_utility.h"
#include "harness/form_driver.h"
#include "harness/game_harness.h"
#include "headless/engine_script_sink.h"
#include "profile/parent_service.h"
#include "sdl/sdl_frontend.h"
#include "startup/game_entry.h"
#include "ui/u_gui_form.h"
#include "ui/ui_extension.h"
#include "util/gm_time_utils.h"

namespace Vaskel {
namespace {

namespace fs = std::filesystem;
using test::FormDriver;
using test::GameHarness;
using test::HarnessOptions;

// The parents' screens drawn as a window shows them. With PINYINRUN_SCREENSHOT_DIR set,
// the pictures are kept there (scripts/parents_screenshots.sh).
class ParentsScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test script runs it under Xvfb)";
    // A Thursday morning in Beijing, after a week of play.
    clock.SetUtc(DateTime::FromCivil(2026, 12, 24, 1, 0));
    clock.elapsed = 1000;
    HarnessOptions options;
    options.beforeFirstFrame = [this](vk::engine::Engine& engine) {
      GMTimeUtils::SetDeviceClock(&clock);
      vk::frontend::SdlFrontendOptions wo;
      wo.window.width = 540;
      wo.window.height = 960;
      const std::string package = PINYINRUN_PACKAGE_DIR;
      wo.sprites = [package](const std::string& name) -> std::optional<std::string> {
        fs::path p = fs::path(package) / AssetUtility::GetUISpriteAsset(name);
        return fs::is_regular_file(p) ? std::optional<std::string>(p.string()) : std::nullopt;
      };
      std::string error;
      opened = window.Open(engine, wo, error);
      EXPECT_TRUE(opened) << error;
    };
    game = std::make_unique<GameHarness>(options);
    ASSERT_TRUE(opened);
    game->Step();
    ASSERT_TRUE(game->PassLoadingScreen(60 * 30));
    // Today's check-in, which the home screen opens over itself.
    ASSERT_GE(game->CollectDailyCheckin(), 0);
  }
  void TearDown() override {
    game.reset();
    window.Close();
    GMTimeUtils::SetDeviceClock(nullptr);
  }

  // Draws the screen; keeps the picture where the screenshot script asked for it.
  void Shot(const std::string& name) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(window.DrawAndRead(rgba, w, h, error)) << error;
    pixels = std::move(rgba);
    width = w;
    if (const char* dir = std::getenv("PINYINRUN_SCREENSHOT_DIR")) {
      ASSERT_TRUE(window.Screenshot((fs::path(dir) / (name + "-540x960.png")).string(), error)) << error;
    }
    // The texts shown, for the script's contrast check.
    if (const char* dir = std::getenv("PINYINRUN_TEXTS_DIR")) {
      vk::frontend::EngineScriptSink sink(game->GetEngine());
      ASSERT_TRUE(sink.Texts((fs::path(dir) / (name + "-540x960.json")).string(), error)) << error;
    }
  }
  // The colour at the centre of a control, as drawn by the last Shot.
  uint32_t ColourAt(UIFormId id, const std::string& name) {
    auto* ui = GameEntry::UI();
    auto* form = ui ? UIExtension::GetUIForm(*ui, id) : nullptr;
    auto* o = form ? form->Owner().FindDescendant(name) : nullptr;
    auto* rt = o ? o->GetComponent<vk::engine::RectTransform>() : nullptr;
    if (!rt || width == 0) return 0;
    const auto r = rt->GetScreenRect();
    const size_t at = (static_cast<size_t>(r.y + r.height / 2) * width + static_cast<size_t>(r.x + r.width / 2)) * 4;
    if (at + 2 >= pixels.size()) return 0;
    return (uint32_t{pixels[at]} << 16) | (uint32_t{pixels[at + 1]} << 8) | pixels[at + 2];
  }

  ManualDeviceClock clock;
  vk::frontend::SdlFrontend window;
  bool opened = false;
  std::unique_ptr<GameHarness> game;
  std::vector<uint8_t> pixels;
  int width = 0;
};

TEST_F(ParentsScreens, TheGateTheCornerAfterAWeekAndTheRestScreen) {
  FormDriver screen(*game);
  auto& parents = ParentService::Instance();
  // A perfect first battle, then a week of play, ten to forty minutes a day, with
  // battles won and lost.
  parents.RecordBattle(1, true, 100.0f);
  const int minutes[] = {12, 25, 8, 40, 18, 30, 22};
  for (int day = 0; day < 7; ++day) {
    parents.AddPlaySeconds(minutes[day] * 60.0);
    for (int b = 0; b < 2; ++b) parents.RecordBattle(1 + (day + b) % 3, (day + b) % 3 != 2, 55.0f + 6.0f * day - 9.0f * b);
    if (day < 6) clock.elapsed += 86'400;
  }
  ASSERT_TRUE(parents.SetLimitMinutes(30));

  ASSERT_TRUE(screen.Tap(UIFormId::HomeForm, "BtnSetting"));
  ASSERT_TRUE(screen.Tap(UIFormId::SettingForm, "BtnParents"));
  ASSERT_TRUE(screen.WaitForForm(UIFormId::ParentGateForm));
  game->Step(20);
  Shot("parent-gate");
  ASSERT_TRUE(screen.TypeOnParentPad(screen.ParentGateAnswer()));
  ASSERT_TRUE(screen.WaitForForm(UIFormId::ParentCornerForm));
  game->Step(20);
  Shot("parent-corner");
  // Today's bar (the last) stands in the chart's blue; the 30-minute choice is picked out.
  EXPECT_EQ(ColourAt(UIFormId::ParentCornerForm, "Bar13"), 0x42A5F5u);
  EXPECT_NE(ColourAt(UIFormId::ParentCornerForm, "Limit_30"), ColourAt(UIFormId::ParentCornerForm, "Limit_45"));
  // The perfect battle's dot stands clear of the axis's "100%".
  auto rectOf = [&](const char* name) {
    auto* o = UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::ParentCornerForm)->Owner().FindDescendant(name);
    return o->GetComponent<vk::engine::RectTransform>()->GetScreenRect();
  };
  EXPECT_TRUE(vk::engine::IsEmpty(vk::engine::Intersect(rectOf("Dot0"), rectOf("GridText2"))));
  EXPECT_TRUE(vk::engine::IsEmpty(vk::engine::Intersect(rectOf("Dot0"), rectOf("GridText0"))));

  // The word lists page after a class's list came in, with one more file waiting in
  // the downloads of a home folder of the test's own.
  const fs::path home = fs::temp_directory_path() / "pinyinrun-parents-home";
  fs::create_directories(home / "Downloads");
  std::ofstream(home / "Downloads" / "二年级下册.txt") << "月亮,yue|liang\n";
  test::ScopedHome homeForTheShot(home);
  const fs::path list = fs::temp_directory_path() / "一年级上册.csv";
  {
    std::ofstream out(list);
    out << "苹果,ping|guo\n小花\n太阳,tai|yang\n月亮,yue|liang\n";
  }
  game->GetEngine().Service<vk::engine::InputSystem>().DropFile(list.string());
  ASSERT_TRUE(screen.WaitFor([&] { return screen.Shown(UIFormId::ParentCornerForm, "ListName"); }, 60));
  fs::remove(list);
  game->Step(5);
  Shot("parent-words");
  fs::remove_all(home);

  ASSERT_TRUE(screen.Tap(UIFormId::ParentCornerForm, "BtnClose"));
  ASSERT_TRUE(screen.Tap(UIFormId::SettingForm, "BtnClose"));
  parents.AddPlaySeconds(30 * 60);
  ASSERT_TRUE(screen.WaitForForm(UIFormId::RestForm, 120));
  game->Step(30);
  Shot("rest");
}

}  // namespace
}  // namespace Vaskel
