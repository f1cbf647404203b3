#include "harness/game_harness.h"

#include <cstdlib>

#include <atomic>
#include <random>

#include "engine/input_system.h"
#include "engine/ui_rect_transform.h"
#include "framework/procedure.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/loading_form.h"
#include "ui/u_gui_form.h"
#include "ui/ui_extension.h"
#include "harness/utf8_split.h"
#include "headless/texture_painter.h"

namespace Vaskel::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // The counter separates directories within one process, the random number those of processes
  // running at once.
  path_ = fs::temp_directory_path() /
          ("pinyinrun_test_" + std::to_string(rd()) + "_" + std::to_string(counter++));
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

GameHarness::GameHarness(HarnessOptions options) {
  if (options.dataDir.empty()) {
    ownDir_ = std::make_unique<TempDir>();
    dataDir_ = ownDir_->Str();
  } else {
    dataDir_ = options.dataDir;
  }
  GameOptions game;
  game.dataDir = dataDir_;
  game.packageDir = options.packageDir;
  game.debugCheat = options.debugCheat;
  game.serverUrl = options.serverUrl;
  game.onProcedureChanged = [this](const std::string& name) { history_.push_back(name); };
  game.beforeFirstFrame = std::move(options.beforeFirstFrame);
  game_ = std::make_unique<GameBootstrap>(std::move(game));
}

GameHarness::~GameHarness() { Shutdown(); }

void GameHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    GetEngine().Tick(1.0 / 60.0);
    // As the headless front end does after every frame.
    vk::frontend::PaintTextureCameras(GetEngine().GetScene());
  }
}

bool GameHarness::StepUntilProcedure(const std::string& name, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (CurrentProcedureName() == name) return true;
    Step();
  }
  return CurrentProcedureName() == name;
}

std::string GameHarness::CurrentProcedureName() const {
  auto* procedure = GameEntry::Procedure();
  return procedure ? procedure->CurrentProcedureName() : std::string();
}

bool GameHarness::PassLoadingScreen(int maxFrames) {
  const std::string button = "Builtin/UI/UI Form Instances/UI Group - Third/LoadingScreen/Content/PlayBtn";
  for (int i = 0; i < maxFrames; ++i) {
    auto* loading = LoadingForm::That();
    // A missing form ends the wait with false, a lifted one with true.
    if (!loading || loading->Lifted()) return loading != nullptr;
    if (Tap(button)) {
      // If ten frames don't lift the form, the loop taps again, so `maxFrames` counts rounds, not
      // frames.
      Step(10);
      if (LoadingForm::That() && LoadingForm::That()->Lifted()) return true;
    }
    Step(1);
  }
  return false;
}

std::string GameHarness::PathIn(UIFormId form, const std::string& name) const {
  auto* ui = GameEntry::UI();
  auto* logic = ui ? UIExtension::GetUIForm(*ui, form) : nullptr;
  auto* o = logic ? logic->Owner().FindDescendant(name) : nullptr;
  return o ? o->Path() : std::string();
}

ScopedHome::ScopedHome(const std::filesystem::path& home) {
  if (const char* old = std::getenv("HOME")) {
    had_ = true;
    old_ = old;
  }
  setenv("HOME", home.c_str(), 1);
}

ScopedHome::~ScopedHome() {
  if (had_) setenv("HOME", old_.c_str(), 1);
  else unsetenv("HOME");
}

bool GameHarness::PassToHome() {
  if (!StepUntilProcedure("ProcedureMain", 1200) || !PassLoadingScreen()) return false;
  Step(30);
  return CollectDailyCheckin() >= 0;
}

int GameHarness::CollectDailyCheckin(int maxFrames) {
  auto* ui = GameEntry::UI();
  if (!ui) return 0;
  // The calendar opens a few frames after the home screen does.
  for (int i = 0; i < 10 && !UIExtension::HasUIForm(*ui, UIFormId::CheckinForm); ++i) Step();
  if (!UIExtension::HasUIForm(*ui, UIFormId::CheckinForm)) return 0;
  auto* user = PlayerService::Instance().UserData();
  const int before = user ? user->Diamond() : 0;
  for (int i = 0; i < maxFrames && UIExtension::HasUIForm(*ui, UIFormId::CheckinForm); ++i) {
    Tap(PathIn(UIFormId::CheckinForm, "getButton"));
    Step();
  }
  if (UIExtension::HasUIForm(*ui, UIFormId::CheckinForm)) return -1;
  // The reward screen opens on a later frame.
  for (int i = 0; i < 10 && !UIExtension::HasUIForm(*ui, UIFormId::GainForm); ++i) Step();
  for (int i = 0; i < maxFrames && UIExtension::HasUIForm(*ui, UIFormId::GainForm); ++i) {
    Tap(PathIn(UIFormId::GainForm, "BtnConfirm"));
    Step();
  }
  if (UIExtension::HasUIForm(*ui, UIFormId::GainForm)) return -1;
  return (user ? user->Diamond() : 0) - before;
}

bool GameHarness::Tap(const std::string& path) {
  if (!Press(path)) return false;
  Release();
  return true;
}

bool GameHarness::Press(const std::string& path) {
  auto* object = GetEngine().GetScene().Find(path);
  if (!object || !object->ActiveInHierarchy()) return false;
  auto* rect = object->GetComponent<vk::engine::RectTransform>();
  if (!rect) return false;
  auto r = rect->GetScreenRect();
  pressX_ = r.x + r.width / 2;
  pressY_ = r.y + r.height / 2;
  GetEngine().Service<vk::engine::InputSystem>().PointerDown(0, pressX_, pressY_);
  return true;
}

void GameHarness::Release() { GetEngine().Service<vk::engine::InputSystem>().PointerUp(0, pressX_, pressY_); }

void GameHarness::TypeKeys(const std::string& keys) {
  auto& input = GetEngine().Service<vk::engine::InputSystem>();
  for (const auto& c : SplitKeys(keys)) input.KeyPress(c);
}

bool GameHarness::Shutdown() {
  if (!game_) return false;
  bool ok = game_->Shutdown();
  game_.reset();
  return ok;
}

}  // namespace Vaskel::test
