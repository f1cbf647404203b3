#include <benchmark/benchmark.h>

// The desktop benchmark runs this binary again for each scenario it measures.
int RunDesktopScenario(int argc, char** argv);

// One entry point for every benchmark file of this folder.
int main(int argc, char** argv) {
  if (int rc = RunDesktopScenario(argc, argv); rc >= 0) return rc;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
