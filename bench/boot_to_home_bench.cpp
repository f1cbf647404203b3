#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The executable sits beside the package folder in the build directory.
fs::path GameBinary() { return fs::path(PINYINRUN_PACKAGE_DIR).parent_path() / "app" / "pinyinrun"; }

struct BootRun {
  double secondsToHome = -1;  // wall time from exec to the home procedure's trace line
  long peakRssKiB = 0;
};

// Starts the whole game as its own process, headless, on a fresh data directory, and
// watches its trace for the home procedure; the process then runs to its frame limit
// so its peak memory covers the preloaded assets.
BootRun RunOnce(const fs::path& dataDir) {
  BootRun run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  const std::string binary = GameBinary().string();
  const std::string data = dataDir.string();
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    FILE* devNull = freopen("/dev/null", "w", stderr);
    (void)devNull;
    execl(binary.c_str(), binary.c_str(), "--headless", "--trace", "--frames", "120", "--data-dir", data.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  FILE* out = fdopen(pipeFds[0], "r");
  char line[512];
  while (out && fgets(line, sizeof line, out)) {
    if (run.secondsToHome < 0 && std::string(line) == "procedure: ProcedureMain\n")
      run.secondsToHome = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  if (out) fclose(out);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.peakRssKiB = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) run.secondsToHome = -1;
  return run;
}

void BM_ProcessBootToHome(benchmark::State& state) {
  long peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path dir = fs::temp_directory_path() / ("pinyinrun-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    state.ResumeTiming();
    BootRun run = RunOnce(dir);
    state.PauseTiming();
    fs::remove_all(dir);
    if (run.secondsToHome < 0) {
      state.SkipWithError("the game did not reach the home procedure");
      break;
    }
    state.SetIterationTime(run.secondsToHome);
    peak = std::max(peak, run.peakRssKiB);
    state.ResumeTiming();
  }
  state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_ProcessBootToHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
