// The game in a browser page. The page (index.html) mounts the player's store from
// IndexedDB at /data, fetches an input script when the address names one, and passes
// the address's seed=, trace=, input= and server= as the desktop's --seed, --trace,
// --input and --server.
#include <emscripten.h>
#include <sys/stat.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "entity/asset_utility.h"
#include "headless/input_script.h"
#include "run_trace.h"
#include "startup/game_bootstrap.h"
#include "util/string_utils.h"
#include "framework/framework_component.h"
#include "framework/sound.h"
#include "web/web_audio_backend.h"
#include "web/web_frontend.h"

// Copies /data into IndexedDB. A copy under way is followed by one more, so the last
// save is always the one kept.
EM_JS(void, pinyinrun_persist, (), {
  if (typeof globalThis.pinyinrunPersist === "function") globalThis.pinyinrunPersist();
});

EM_JS(void, pinyinrun_ended, (int code), {
  if (typeof globalThis.pinyinrunEnded === "function") globalThis.pinyinrunEnded(code);
});

namespace {

constexpr const char* kDataDir = "/data";
constexpr const char* kPackageDir = "/package";

long long gScriptFrame = 0;

struct Run {
  std::unique_ptr<Vaskel::GameBootstrap> game;
  vk::frontend::WebFrontend front;
  std::optional<vk::frontend::InputScriptPlayer> script;
  std::unique_ptr<pinyinrun::BattleKeySink> sink;
  // The store file as last copied to IndexedDB: a save renames a new file over it.
  ino_t storeInode = 0;
  long long storeTime = 0;
  long long storeSize = -1;
};

Run* gRun = nullptr;

// The store is written whole and renamed into place, so a new inode, time or size
// means a save since the last look.
void PersistIfSaved(Run& run) {
  struct stat st {};
  if (stat(run.game->SettingFilePath().c_str(), &st) != 0) return;
  const long long time = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  if (st.st_ino == run.storeInode && time == run.storeTime && st.st_size == run.storeSize) return;
  run.storeInode = st.st_ino;
  run.storeTime = time;
  run.storeSize = st.st_size;
  pinyinrun_persist();
}

int Fail(const std::string& why) {
  std::cerr << "pinyinrun: " << why << std::endl;
  pinyinrun_ended(2);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool trace = false;
  std::optional<uint64_t> seed;
  std::string inputFile;
  std::string serverUrl;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--trace") {
      trace = true;
    } else if (a == "--seed" && i + 1 < argc) {
      auto n = Vaskel::StringUtils::ParseInt64(argv[++i]);
      if (!n || *n < 0) return Fail("seed= needs a whole number of 0 or more, not \"" + std::string(argv[i]) + "\"");
      seed = static_cast<uint64_t>(*n);
    } else if (a == "--input" && i + 1 < argc) {
      inputFile = argv[++i];
    } else if (a == "--server" && i + 1 < argc) {
      serverUrl = argv[++i];
      if (serverUrl.rfind("http://", 0) != 0 && serverUrl.rfind("https://", 0) != 0)
        return Fail("server= needs a URL starting with http:// or https://, not \"" + serverUrl + "\"");
    } else {
      return Fail("unknown argument \"" + std::string(a) + "\"");
    }
  }
  auto* run = new Run();
  gRun = run;
  if (!inputFile.empty()) {
    std::string error;
    auto parsed = vk::frontend::LoadInputScript(inputFile, error);
    if (!parsed) return Fail(error);
    run->script.emplace(std::move(*parsed));
  }

  Vaskel::GameOptions options;
  options.dataDir = kDataDir;
  options.packageDir = kPackageDir;
  // Off unless the address names one, as on the desktop; the server must allow the
  // page's origin (CORS), since the browser asks it first.
  options.serverUrl = serverUrl;
  if (seed) {
    options.seed = *seed;
  } else {
    options.seed = (static_cast<uint64_t>(emscripten_random() * 4294967296.0) << 32) |
                   static_cast<uint64_t>(emscripten_random() * 4294967296.0);
    std::cerr << "seed: " << options.seed << std::endl;
  }
  if (trace) pinyinrun::InstallTrace(options, &gScriptFrame);
  run->game = std::make_unique<Vaskel::GameBootstrap>(std::move(options));
  if (!run->game->Ok()) return Fail(run->game->Error());

  vk::frontend::WebFrontendOptions wo;
  wo.sprites = [](const std::string& name) { return Vaskel::AssetUtility::FindSpriteFile(kPackageDir, name); };
  if (run->script) wo.fixedStep = 1.0 / 60.0;
  wo.restWhenStill = !run->script;
  std::string error;
  if (!run->front.Open(run->game->GetEngine(), wo, error)) return Fail(error);
  run->sink = std::make_unique<pinyinrun::BattleKeySink>(run->front.ScriptSink());
  if (auto* sound = vk::fw::FrameworkRegistry::Get<vk::fw::SoundComponent>()) {
    auto audio = std::make_unique<vk::frontend::WebAudioBackend>();
    if (audio->Open(error))
      sound->SetBackend(std::move(audio));
    else
      std::cout << "pinyinrun: " << error << "; the game stays silent." << std::endl;
  }
  run->front.Run(
      [run](int64_t frame) {
        gScriptFrame = frame;
        if (!run->script) return true;
        std::string why;
        if (!run->script->RunFrame(frame, *run->sink, why)) {
          std::cerr << "pinyinrun: " << why << std::endl;
          return false;
        }
        return true;
      },
      [run] { PersistIfSaved(*run); },
      [run] {
        const bool saved = run->game->Shutdown();
        PersistIfSaved(*run);
        pinyinrun_ended(saved ? 0 : 1);
      });
  // The browser runs the loop from here; main returns and the page keeps the game.
  return 0;
}
