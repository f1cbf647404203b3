// The desktop game against an empty SDL2 + OpenGL window that clears every frame, each
// run as its own process in the same run of this benchmark: CPU share of one core and
// resident memory on a still home screen and in a match race, triangles a frame, the
// first picture after the window opens and the home screen's arrival with a child who
// taps Play at once. Needs a display (xvfb-run -a gives one).
#ifdef PINYINRUN_HAS_SDL
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "battle/level_entity.h"
#include "battle/map_entity.h"
#include "entity/asset_utility.h"
#include "entity/entity_extension.h"
#include "framework/framework_component.h"
#include "framework/procedure.h"
#include "framework/sound.h"
#include "sdl/mixer_audio_backend.h"
#include "sdl/sdl_frontend.h"
#include "startup/game_bootstrap.h"
#include "startup/game_entry.h"
#include "startup/procedure_once_again.h"
#include "ui/loading_form.h"
#include "ui/ui_extension.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kMeasureSeconds = 6.0;
constexpr int kWidth = 540, kHeight = 960;

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

long ResidentKiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// What one scenario measured, printed by the child as "key=value" words on one line.
struct Sample {
  double cpu = 0, wall = 0, frames = 0, triangles = 0, redrawnPixels = 0;
  Clock::time_point started;
  void Start() {
    cpu = -CpuSeconds();
    started = Clock::now();
  }
  void Stop() {
    cpu += CpuSeconds();
    wall = Since(started);
  }
  std::string Line() const {
    std::ostringstream o;
    o << "cpu_share=" << cpu / wall << " fps=" << frames / wall << " cpu_ms_per_frame=" << (frames > 0 ? cpu / frames * 1000 : 0)
      << " triangles=" << (frames > 0 ? triangles / frames : 0)
      << " redrawn_share=" << (frames > 0 ? redrawnPixels / frames / (kWidth * kHeight) : 0) << " rss_kib=" << ResidentKiB();
    return o.str();
  }
};

// The reference: a window of the game's size that clears and swaps every frame, paced
// at 60 frames a second the way the game's front end paces its frames.
int RunEmptyWindow() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* w = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!w) return 1;
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) return 1;
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  Sample s;
  auto frame = [&] {
    const Uint64 t0 = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    glClearColor(0.2f, 0.4f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(w);
    const double spent =
        static_cast<double>(SDL_GetPerformanceCounter() - t0) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
  };
  for (auto t = Clock::now(); Since(t) < 1.0;) frame();
  s.Start();
  for (auto t = Clock::now(); Since(t) < kMeasureSeconds; ++s.frames) frame();
  s.Stop();
  std::printf("%s\n", s.Line().c_str());
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}

// The whole game in a window, as the executable runs it for a player (resting on a
// still screen), on a scratch data directory.
// A returning player has finished the first race's guide; a new player races under it,
// the whole screen dimmed around the key it points at.
enum class Player { New, Returning };

// lettersPerSecond > 0: the child types the road's letters at that pace while measured,
// on a level with a long road, so the camera follows the runner step by step.
int RunGame(bool race, Player player = Player::Returning, double fixedStep = 0, double lettersPerSecond = 0) {
  const auto processStart = Clock::now();
  const fs::path dir = fs::temp_directory_path() / ("pinyinrun_desktop_" + std::to_string(getpid()));
  fs::create_directories(dir);
  if (player == Player::Returning && lettersPerSecond > 0)
    std::ofstream(dir / "settings.json")
        << R"({"GuideKey_0": {"bool": true}, "GuideKey_1": {"bool": true}, "GameModeLevel1": {"int": 68}})";
  else if (player == Player::Returning)
    std::ofstream(dir / "settings.json") << R"({"GuideKey_0": {"bool": true}, "GuideKey_1": {"bool": true}})";
  struct Cleanup {
    fs::path dir;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  } cleanup{dir};
  Vaskel::GameOptions options;
  options.dataDir = dir.string();
  options.packageDir = PINYINRUN_PACKAGE_DIR;
  options.seed = 1;
  Vaskel::GameBootstrap game(std::move(options));
  if (!game.Ok()) return 1;
  vk::frontend::SdlFrontend window;
  vk::frontend::SdlFrontendOptions wo;
  wo.window.width = kWidth;
  wo.window.height = kHeight;
  wo.launchColor = Vaskel::LoadingForm::SkyColor;
  wo.fixedStep = fixedStep;
  wo.sprites = [](const std::string& name) { return Vaskel::AssetUtility::FindSpriteFile(PINYINRUN_PACKAGE_DIR, name); };
  std::string error;
  const auto opening = Clock::now();
  if (!window.Open(game.GetEngine(), wo, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Sound as the game plays it, through the mixer; a machine without a sound card mixes
  // into SDL's silent device, which decodes and mixes all the same.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (auto* sound = vk::fw::FrameworkRegistry::Get<vk::fw::SoundComponent>()) {
    auto audio = std::make_unique<vk::frontend::MixerAudioBackend>();
    if (!audio->Open(error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    sound->SetBackend(std::move(audio));
  }
  while (window.FramesDrawn() == 0)
    if (!window.Frame()) return 1;
  const double firstPicture = window.SecondsToFirstPicture(), firstFrame = window.SecondsToFirstFrame();
  const double openToFrame = Since(opening);

  // A child who taps Play as soon as it shows.
  const std::string playPath = "Builtin/UI/UI Form Instances/UI Group - Third/LoadingScreen/Content/PlayBtn";
  auto homeShown = [] {
    auto* loading = Vaskel::LoadingForm::That();
    auto* ui = Vaskel::GameEntry::UI();
    return (!loading || loading->Lifted()) && ui && Vaskel::UIExtension::HasUIForm(*ui, Vaskel::UIFormId::HomeForm);
  };
  auto& scene = game.GetEngine().GetScene();
  for (auto t = Clock::now(); !homeShown(); window.Frame()) {
    if (Since(t) > 30) return 1;
    if (auto* play = scene.Find(playPath); play && play->ActiveInHierarchy()) {
      std::string tapError;
      window.ScriptSink().TapPath(playPath, tapError);
    }
  }
  const double homeAfter = Since(processStart);
  // Stepped runs count frames rather than seconds, so every run shows the same frames.
  auto runFor = [&](double seconds) {
    if (fixedStep > 0)
      for (int i = 0; i < static_cast<int>(seconds / fixedStep); ++i) window.Frame();
    else
      for (auto t = Clock::now(); Since(t) < seconds;) window.Frame();
  };
  // The home screen's own opening moves settle.
  runFor(2.0);

  if (race) {
    auto& service = Vaskel::GameService::Instance();
    service.GameMode = Vaskel::GameMode::MatchMode;
    Vaskel::EntityExtension::ShowMapEntity<Vaskel::MapEntity>(*Vaskel::GameEntry::Entity(),
                                                              std::make_shared<Vaskel::MapEntityData>(901));
    for (int i = 0; i < 6; ++i) window.Frame();
    Vaskel::GameEntry::Event()->Fire(
        nullptr, Vaskel::GameStateChangeEventArgs(Vaskel::GameState::StartGame,
                                                  vk::engine::UserData(static_cast<int>(Vaskel::GameMode::MatchMode))));
    for (auto t = Clock::now(); Vaskel::MapEntity::CurrentState() != Vaskel::GameState::Resume; window.Frame())
      if (Since(t) > 30) return 1;
    // Into the race, robots running ahead.
    runFor(1.0);
  }
  std::vector<std::string> letters;
  if (race && lettersPerSecond > 0 && Vaskel::LevelEntity::Instance())
    for (const auto& l : Vaskel::LevelEntity::Instance()->Letters(1))
      if (!l.empty() && std::isalpha(static_cast<unsigned char>(l[0]))) letters.push_back(l);
  size_t typed = 0;
  Sample s;
  s.Start();
  const int64_t drawnBefore = window.FramesDrawn();
  const int64_t measuredFrames = static_cast<int64_t>(kMeasureSeconds * 60);
  for (auto t = Clock::now(); fixedStep > 0 ? window.FramesDrawn() - drawnBefore < measuredFrames : Since(t) < kMeasureSeconds;) {
    if (typed < letters.size() && Since(t) >= static_cast<double>(typed) / lettersPerSecond)
      Vaskel::GameEntry::Event()->Fire(nullptr, Vaskel::GameKeyboardChangeEventArgs::Create(
                                                    Vaskel::GameKeyboardChangeType::KeyboardInput, letters[typed++]));
    const int64_t before = window.FramesDrawn();
    if (!window.Frame()) break;
    if (window.FramesDrawn() > before) {
      s.triangles += static_cast<double>(window.TrianglesLastFrame());
      s.redrawnPixels += static_cast<double>(window.PixelsRedrawnLastFrame());
    }
  }
  s.frames = static_cast<double>(window.FramesDrawn() - drawnBefore);
  s.Stop();
  std::printf("%s first_picture_ms=%g first_frame_ms=%g open_to_frame_ms=%g home_s=%g letters_typed=%zu\n",
              s.Line().c_str(), firstPicture * 1000, firstFrame * 1000, openToFrame * 1000, homeAfter, typed);
  window.Close();
  game.Shutdown();
  return 0;
}

// Runs this benchmark binary again as one scenario and reads its words back.
std::map<std::string, double> Scenario(const std::string& name, std::string& error) {
  std::map<std::string, double> out;
  int fds[2];
  if (pipe(fds) != 0) {
    error = "no pipe";
    return out;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0x1 /* O_WRONLY */, 0);
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string arg = "--desktop-scenario=" + name;
  char* argv[] = {self.data(), arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    error = "cannot start " + self;
    return out;
  }
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "scenario " + name + " failed";
    return out;
  }
  // The scenario's own line is the last one; the game logs before it.
  std::istringstream lines(text);
  std::string line, last;
  while (std::getline(lines, line))
    if (line.find("cpu_share=") != std::string::npos) last = line;
  std::istringstream words(last);
  for (std::string w; words >> w;)
    if (auto eq = w.find('='); eq != std::string::npos) out[w.substr(0, eq)] = std::strtod(w.c_str() + eq + 1, nullptr);
  if (!out.count("cpu_share")) error = "scenario " + name + " printed nothing";
  return out;
}

void BM_Desktop(benchmark::State& state, const char* scenario) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display (run under xvfb-run)");
    return;
  }
  for (auto _ : state) {
    std::string error;
    auto empty = Scenario("empty", error);
    auto game = error.empty() ? Scenario(scenario, error) : decltype(empty){};
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(kMeasureSeconds);
    state.counters["cpu_share"] = game["cpu_share"];
    state.counters["empty_cpu_share"] = empty["cpu_share"];
    state.counters["cpu_vs_empty"] = empty["cpu_share"] > 0 ? game["cpu_share"] / empty["cpu_share"] : 0;
    state.counters["fps"] = game["fps"];
    state.counters["triangles"] = game["triangles"];
    // The share of the game's area drawn again, over every frame shown.
    state.counters["redrawn_share"] = game["redrawn_share"];
    state.counters["rss_MiB"] = game["rss_kib"] / 1024;
    state.counters["rss_over_empty_MiB"] = (game["rss_kib"] - empty["rss_kib"]) / 1024;
    state.counters["first_picture_ms"] = game["first_picture_ms"];
    state.counters["first_frame_ms"] = game["first_frame_ms"];
    state.counters["home_s"] = game["home_s"];
    if (game.count("letters_typed") && game["letters_typed"] > 0) state.counters["letters_typed"] = game["letters_typed"];
  }
}
BENCHMARK_CAPTURE(BM_Desktop, still_home, "home")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Desktop, match_race, "race")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Desktop, first_match_race, "first-race")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Desktop, match_race_typing, "typing-race")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

// Answers the scenario's exit code, or -1 when the arguments ask for no scenario.
int RunDesktopScenario(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--desktop-scenario=empty") return RunEmptyWindow();
    if (a == "--desktop-scenario=home") return RunGame(false);
    if (a == "--desktop-scenario=race") return RunGame(true);
    if (a == "--desktop-scenario=first-race") return RunGame(true, Player::New);
    if (a == "--desktop-scenario=typing-race") return RunGame(true, Player::Returning, 0, 1.0);
    // Steps the game's clock by a sixtieth a frame: every run shows the same frames, for
    // comparing the cost of drawing them.
    if (a == "--desktop-scenario=race-stepped") return RunGame(true, Player::Returning, 1.0 / 60);
  }
  return -1;
}
#else
int RunDesktopScenario(int, char**) { return -1; }
#endif
