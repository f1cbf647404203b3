#pragma once
#include <string>
#include <vector>

namespace Vaskel::test {

struct RunResult {
  int exitCode = -1;
  std::vector<std::string> lines;  // stdout, and stderr too when asked for
};

// Runs the built executable with `args` and an optional environment prefix
// ("env -u DISPLAY"); stderr (the log) is dropped unless `withStderr`.
RunResult RunGame(const std::vector<std::string>& args, bool withStderr = false, const std::string& envPrefix = "");

// Runs the executable until a line of its output contains `text`, then kills it with
// SIGKILL at once (no shut-down, no last save). `killed` tells whether the line came
// within `timeoutSeconds`; the lines read so far are kept.
struct KilledRun {
  bool killed = false;
  std::vector<std::string> lines;
};
KilledRun RunGameUntilLine(const std::vector<std::string>& args, const std::string& text, int timeoutSeconds = 120);

// True when some line contains `text`.
bool AnyLineHas(const RunResult& r, const std::string& text);

}  // namespace Vaskel::test
