#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/preference_store.h"
#include "headless/headless_frontend.h"
#include "framework/procedure.h"
#include "startup/game_bootstrap.h"
#include "startup/game_entry.h"
#include "startup/procedure_preload.h"
#include "util/string_utils.h"

namespace {

constexpr const char* kUsage =
    "usage: pinyinrun [--headless] [--frames N] [--trace] [--data-dir DIR] [--package DIR] [--debug-cheat]\n"
    "  --headless     run without a window on the virtual clock at 60 frames per second\n"
    "  --frames N     stop after N frames with a clean shut-down\n"
    "  --trace        print \"procedure: <Name>\" each time the current procedure changes\n"
    "  --data-dir DIR keep the preference store and the log in DIR\n"
    "  --package DIR  read the asset package from DIR\n"
    "  --debug-cheat  open every mode and show the debug controls for this run\n";

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

struct Flags {
  bool headless = false;
  std::optional<long long> frames;
  bool trace = false;
  std::string dataDir;
  std::string packageDir = PINYINRUN_DEFAULT_PACKAGE;
  bool debugCheat = false;
};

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
    if (a == "--headless") {
      f.headless = true;
    } else if (a == "--trace") {
      f.trace = true;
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
    } else {
      return fail("unknown flag \"" + std::string(a) + "\"");
    }
  }
  if (f.dataDir.empty()) f.dataDir = vk::engine::DefaultDataDirectory("pinyinrun");
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  auto flags = ParseFlags(argc, argv);
  if (!flags) return 2;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  Vaskel::GameOptions options;
  options.dataDir = flags->dataDir;
  options.packageDir = flags->packageDir;
  options.debugCheat = flags->debugCheat;
  if (flags->trace)
    options.onProcedureChanged = [previous = std::string()](const std::string& name) mutable {
      // The preload's summary is printed once it has finished, before the home procedure.
      if (previous == "ProcedurePreload")
        if (auto* procedures = Vaskel::GameEntry::Procedure())
          if (auto* preload = procedures->GetProcedure<Vaskel::ProcedurePreload>())
            std::cout << preload->SummaryLine() << std::endl;
      std::cout << "procedure: " << name << std::endl;
      previous = name;
    };

  Vaskel::GameBootstrap game(std::move(options));
  if (!game.Ok()) {
    std::cerr << "pinyinrun: " << game.Error() << "\n";
    game.Shutdown();
    return 1;
  }
  // Only the headless front end exists, so every run is headless.
  vk::frontend::HeadlessFrontend frontend(game.GetEngine());
  long long ran = 0;
  while (!gStop && (!flags->frames || ran < *flags->frames)) {
    if (!frontend.Step()) break;
    ++ran;
  }
  if (!game.Shutdown()) {
    std::cerr << "pinyinrun: the preference store could not be written\n";
    return 1;
  }
  return 0;
}
