#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "demo_narration.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/input_system.h"
#include "engine/preference_store.h"
#include "framework/framework_component.h"
#include "framework/sound.h"
#include "headless/engine_script_sink.h"
#include "headless/headless_frontend.h"
#include "framework/procedure.h"
#include "headless/input_script.h"
#include "startup/game_bootstrap.h"
#include "startup/game_entry.h"
#include "startup/procedure_preload.h"
#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "engine/timer.h"
#include "startup/procedure_battle.h"
#include "startup/procedure_once_again.h"
#include "ui/loading_form.h"
#include "battle/map_entity.h"
#include "entity/entity_extension.h"
#include <chrono>
#include "learning/word_list_store.h"
#include "package_location.h"
#include "util/string_utils.h"
#include "run_trace.h"
#ifdef PINYINRUN_HAS_SDL
#include <filesystem>

#include "entity/asset_utility.h"
#include "sdl/mixer_audio_backend.h"
#include "sdl/sdl_frontend.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: pinyinrun [--help] [--headless] [--window WxH] [--frames N] [--trace] [--verbose] [--data-dir DIR]\n"
    "                 [--package DIR] [--input FILE] [--screenshot FILE] [--debug-cheat] [--seed N] [--battle MODE]\n"
    "                 [--import-words FILE] [--server URL]\n"
    "  --headless     run without a window on the virtual clock at 60 frames per second\n"
    "  --window WxH   the window's size in pixels (default 540x960; F11 toggles full screen)\n"
    "  --input FILE   drive the game from a script of taps, keys, screenshots and quit\n"
    "  --screenshot F write the last frame as PNG when --frames ends the run\n"
    "  --frames N     stop after N frames with a clean shut-down\n"
    "  --trace        print \"procedure: <Name>\" on each procedure change, \"state: <GameState>\" for each\n"
    "                 battle state and \"result: ...\" for each settled battle; the error stream gets\n"
    "                 \"frame <N>: state <GameState>\" with the input script's frame of each state and\n"
    "                 \"frame <N>: arrived runner <R>\" as each runner reaches its last step\n"
    "  --verbose      print the log's information lines on the error stream too (the log file in the data\n"
    "                 folder always has them; without this only warnings and errors are printed)\n"
    "  --seed N       seed the random generator, so a run replays identically (default: drawn from the\n"
    "                 system, written to the log and, with --trace, printed as \"seed: N\" on the error stream)\n"
    "  --battle MODE  start a battle of MODE (1 match, 2 pursuit, 3 hit-brick, 4 stack) from the home screen\n"
    "  --data-dir DIR keep the preference store and the log in DIR\n"
    "  --package DIR  read the asset package from DIR (default: the build's package beside the executable's\n"
    "                 folder, else the installed one)\n"
    "  --debug-cheat  open every mode and show the debug controls for this run\n"
    "  --import-words FILE  add a word list (UTF-8 text or CSV, one entry a line: 苹果,ping|guo) and exit\n"
    "  --server URL   speak to the game server at URL (http:// or https://); without it nothing is sent\n";

// A signal handler may write this type. The handler only sets it; the main loop reads it between
// frames, so the shut-down runs as normal code and never inside the handler.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }
// The input script's frame number of the frame being run, so a traced state can be
// placed on the script's time line.
long long gScriptFrame = 0;

struct Flags {
  bool headless = false;
  std::optional<long long> frames;
  bool trace = false;
  bool verbose = false;
  std::string dataDir;
  std::string packageDir;
  bool debugCheat = false;
  int windowWidth = 540;
  int windowHeight = 960;
  std::string inputFile;
  std::string screenshotFile;
  std::optional<uint64_t> seed;
  int battleMode = 0;
  std::string importWords;
  std::string serverUrl;
  bool help = false;
};

// What the home screen's mode card does: choose the mode, lay out the map for the road
// races and ask for the battle a tenth of a second later.
void StartBattleFromHome(vk::engine::Engine& engine, int mode) {
  auto& service = Vaskel::GameService::Instance();
  service.GameMode = static_cast<Vaskel::GameMode>(mode);
  // Modes 1 and 2, match and pursuit, are the ones that need the map entity; hit-brick and stack
  // start without it.
  if (mode == 1 || mode == 2)
    if (auto* em = Vaskel::GameEntry::Entity())
      Vaskel::EntityExtension::ShowMapEntity<Vaskel::MapEntity>(*em, std::make_shared<Vaskel::MapEntityData>(901));
  // The callback runs after this function has returned, so it holds the mode by value and looks
  // the event component up again instead of keeping a pointer that might have gone stale.
  engine.Service<vk::engine::TimerQueue>().AddTimer(0.1, [mode] {
    if (auto* events = Vaskel::GameEntry::Event())
      events->Fire(nullptr, Vaskel::GameStateChangeEventArgs(Vaskel::GameState::StartGame, vk::engine::UserData(mode)));
  });
}

// Answers nullopt after printing what was wrong and the usage.
std::optional<Flags> ParseFlags(int argc, char** argv) {
  Flags f;
  auto fail = [](const std::string& why) -> std::optional<Flags> {
    std::cerr << "pinyinrun: " << why << "\n" << kUsage;
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](std::string_view flag) -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      (void)flag;
      return std::string(argv[++i]);
    };
    if (a == "--help" || a == "-h") {
      f.help = true;
      return f;
    } else if (a == "--headless") {
      f.headless = true;
    } else if (a == "--trace") {
      f.trace = true;
    } else if (a == "--verbose") {
      f.verbose = true;
    } else if (a == "--debug-cheat") {
      f.debugCheat = true;
    } else if (a == "--frames") {
      auto v = value(a);
      if (!v) return fail("--frames needs a number of frames");
      auto n = Vaskel::StringUtils::ParseInt64(*v);
      if (!n || *n < 0) return fail("--frames: \"" + *v + "\" is not a number of frames");
      f.frames = *n;
    } else if (a == "--data-dir") {
      auto v = value(a);
      if (!v || v->empty()) return fail("--data-dir needs a directory");
      f.dataDir = *v;
    } else if (a == "--package") {
      auto v = value(a);
      if (!v || v->empty()) return fail("--package needs a directory");
      f.packageDir = *v;
    } else if (a == "--window") {
      auto v = value(a);
      int w = 0, h = 0;
      char x = 0;
      if (!v || std::sscanf(v->c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 64 || h < 64)
        return fail("--window needs a size such as 540x960");
      f.windowWidth = w;
      f.windowHeight = h;
    } else if (a == "--seed") {
      auto v = value(a);
      auto n = v ? Vaskel::StringUtils::ParseInt64(*v) : std::nullopt;
      if (!n || *n < 0) return fail("--seed needs a whole number of 0 or more");
      f.seed = static_cast<uint64_t>(*n);
    } else if (a == "--battle") {
      auto v = value(a);
      auto n = v ? Vaskel::StringUtils::ParseInt64(*v) : std::nullopt;
      if (!n || *n < 1 || *n > 4) return fail("--battle needs a mode from 1 to 4");
      f.battleMode = static_cast<int>(*n);
    } else if (a == "--server") {
      auto v = value(a);
      if (!v || (v->rfind("http://", 0) != 0 && v->rfind("https://", 0) != 0))
        return fail("--server needs a URL starting with http:// or https://");
      f.serverUrl = *v;
    } else if (a == "--input") {
      auto v = value(a);
      if (!v || v->empty()) return fail("--input needs a script file");
      f.inputFile = *v;
    } else if (a == "--import-words") {
      auto v = value(a);
      if (!v || v->empty()) return fail("--import-words needs a word list file");
      f.importWords = *v;
    } else if (a == "--screenshot") {
      auto v = value(a);
      if (!v || v->empty()) return fail("--screenshot needs a PNG file name");
      f.screenshotFile = *v;
    } else {
      return fail("unknown flag \"" + std::string(a) + "\"");
    }
  }
  if (f.dataDir.empty()) f.dataDir = vk::engine::DefaultDataDirectory("pinyinrun");
  if (f.packageDir.empty()) f.packageDir = FindPackageDirectory(RunningExecutable(argv[0]));
  return f;
}

}  // namespace

#ifdef PINYINRUN_HAS_SDL
// Sprites are PNG files of the package: a name is tried as an interface sprite, then
// as an interface picture, then as a path of its own.
vk::frontend::SpriteCache::Resolver PackageSprites(const std::string& packageDir) {
  return [packageDir](const std::string& name) { return Vaskel::AssetUtility::FindSpriteFile(packageDir, name); };
}
#endif

int main(int argc, char** argv) {
  auto flags = ParseFlags(argc, argv);
  if (!flags) return 2;
  if (flags->help) {
    std::cout << kUsage;
    return 0;
  }
  std::optional<vk::frontend::InputScriptPlayer> script;
  if (!flags->inputFile.empty()) {
    std::string error;
    auto parsed = vk::frontend::LoadInputScript(flags->inputFile, error);
    if (!parsed) {
      std::cerr << "pinyinrun: " << error << "\n";
      return 2;
    }
    script.emplace(std::move(*parsed));
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // The terminal is for the person who ran the command: the answer, warnings and errors.
  // The log's other lines are for whoever reads the log file, and --verbose.
  vk::engine::Log::SetMinimumStderrLevel(flags->verbose ? vk::engine::LogLevel::Info : vk::engine::LogLevel::Warning);
  // A headless run with nothing else to say to the terminal is a demo and says what happens.
  std::optional<DemoNarration> narration;
  if (flags->headless && !flags->trace && !script && flags->importWords.empty()) narration.emplace(std::cout);

  Vaskel::GameOptions options;
  options.dataDir = flags->dataDir;
  options.packageDir = flags->packageDir;
  options.debugCheat = flags->debugCheat;
  options.serverUrl = flags->serverUrl;
  if (flags->seed) {
    options.seed = *flags->seed;
  } else {
    std::random_device device;
    options.seed = (static_cast<uint64_t>(device()) << 32) | device();
    // On the error stream, so the procedure trace on the output keeps its first line;
    // the run replays with --seed and this number.
    if (flags->trace) std::cerr << "seed: " << options.seed << std::endl;
  }
  if (narration)
    options.onProcedureChanged = [&narration, previous = std::string()](const std::string& name) mutable {
      if (previous == "ProcedurePreload")
        if (auto* procedures = Vaskel::GameEntry::Procedure())
          if (auto* preload = procedures->GetProcedure<Vaskel::ProcedurePreload>())
            narration->Loaded(preload->SummaryLine(), gScriptFrame);
      narration->Procedure(name, gScriptFrame);
      previous = name;
    };
  if (flags->trace) pinyinrun::InstallTrace(options, &gScriptFrame);

  const uint64_t seed = options.seed;
  if (narration) narration->Begin(flags->frames.value_or(0));
  Vaskel::GameBootstrap game(std::move(options));
  // After the bootstrap, which opens the log file in the data folder.
  vk::engine::Log::Info("seed: " + std::to_string(seed));
  vk::engine::Log::Info("assets: " + flags->packageDir);
  if (!game.Ok()) {
    std::cerr << "pinyinrun: " << game.Error() << "\n";
    game.Shutdown();
    return 1;
  }
  auto& engine = game.GetEngine();
  if (!flags->importWords.empty()) {
    // One frame fills the registry and opens the store; the list goes in, and the
    // shut-down writes it. Naming the file again on the command line is the asking:
    // its list replaces the one of the same name.
    engine.Tick(1.0 / 60.0);
    const auto imported = Vaskel::ImportWordListFile(flags->importWords, flags->packageDir, true);
    std::cout << imported.Message() << std::endl;
    const bool saved = game.Shutdown();
    if (!saved) std::cerr << "pinyinrun: the word list could not be saved in " << flags->dataDir << "\n";
    return imported.stored && saved ? 0 : 1;
  }

#ifdef PINYINRUN_HAS_SDL
  vk::frontend::SdlFrontend window;
  if (!flags->headless) {
    vk::frontend::SdlFrontendOptions wo;
    wo.window.width = flags->windowWidth;
    wo.window.height = flags->windowHeight;
    wo.window.title = "拼音快跑 Pinyin Run";
    wo.sprites = PackageSprites(flags->packageDir);
    // The loading screen's sky, shown while its first frame is made.
    wo.launchColor = Vaskel::LoadingForm::SkyColor;
    // A script names frames; each must be the same moment of the game however slowly the
    // display draws, so the run replays what headless runs do.
    if (script) wo.fixedStep = 1.0 / 60.0;
    // A run that counts its frames must get them; only an open-ended one rests.
    wo.restWhenStill = !script && !flags->frames;
    std::string error;
    if (!window.Open(engine, wo, error)) {
      std::cout << "pinyinrun: " << error << "; running headless instead." << std::endl;
    } else if (auto* sound = vk::fw::FrameworkRegistry::Get<vk::fw::SoundComponent>()) {
      std::string audioError;
      auto audio = std::make_unique<vk::frontend::MixerAudioBackend>();
      if (audio->Open(audioError))
        sound->SetBackend(std::move(audio));
      else
        std::cout << "pinyinrun: " << audioError << "; the game stays silent." << std::endl;
    }
  }
#endif

  vk::frontend::HeadlessFrontend headless(engine);
  vk::frontend::EngineScriptSink headlessSink(engine);
  vk::frontend::InputScriptSink* frontSink = &headlessSink;
#ifdef PINYINRUN_HAS_SDL
  if (window.IsOpen()) frontSink = &window.ScriptSink();
#endif
  pinyinrun::BattleKeySink battleSink(*frontSink);
  vk::frontend::InputScriptSink* sink = &battleSink;
  bool battleAsked = flags->battleMode == 0;
  int exitCode = 0;
  long long ran = 0;
  auto preloadDamaged = []() -> const Vaskel::ProcedurePreload* {
    auto* procedures = Vaskel::GameEntry::Procedure();
    auto* preload = procedures ? procedures->GetProcedure<Vaskel::ProcedurePreload>() : nullptr;
    return preload && preload->Damaged() ? preload : nullptr;
  };
  while (!gStop && (!flags->frames || ran < *flags->frames)) {
    gScriptFrame = ran;
    // A window keeps the damage screen up until it is closed; with nobody to read it a
    // headless run ends at once.
    bool windowOpen = false;
#ifdef PINYINRUN_HAS_SDL
    windowOpen = window.IsOpen();
#endif
    if (!windowOpen && preloadDamaged()) break;
    if (!battleAsked)
      if (auto* procedures = Vaskel::GameEntry::Procedure())
        if (procedures->CurrentProcedure() &&
            procedures->CurrentProcedure() == procedures->GetProcedure<Vaskel::ProcedureOnceAgain>()) {
          battleAsked = true;
          StartBattleFromHome(engine, flags->battleMode);
        }
    if (script) {
      std::string error;
      if (!script->RunFrame(ran, *sink, error)) {
        std::cerr << "pinyinrun: " << error << "\n";
        exitCode = 1;
        break;
      }
    }
#ifdef PINYINRUN_HAS_SDL
    if (window.IsOpen()) {
      if (!window.Frame()) break;
      ++ran;
      continue;
    }
#endif
    if (!headless.Step()) break;
    ++ran;
  }
  if (!flags->screenshotFile.empty() && exitCode == 0) {
    std::string error;
    if (!sink->Screenshot(flags->screenshotFile, error)) {
      std::cerr << "pinyinrun: " << error << "\n";
      exitCode = 1;
    }
  }
  if (const auto* damaged = preloadDamaged()) {
    std::cerr << "pinyinrun: " << Vaskel::ProcedurePreload::DamagedText << " (" << damaged->Damage() << ")\n";
    exitCode = 3;
  }
  if (!game.Shutdown()) {
    std::cerr << "pinyinrun: the preference store could not be written\n";
    return 1;
  }
  if (narration && exitCode == 0) narration->End(ran, flags->dataDir);
  return exitCode;
}
