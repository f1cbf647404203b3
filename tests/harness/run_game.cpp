/*
 * Runs the game's executable through the shell, collects its output until the pipe closes, then
 * splits it into lines and decodes the exit status.
 */
#include "harness/run_game.h"

#include <sys/wait.h>

#include <cstdio>

namespace Vaskel::test {

namespace {
std::string Quote(const std::string& s) {
  std::string q = "'";
  // A single quote can't be escaped inside single quotes, so each one closes the string, adds \'
  // and reopens it: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}
}  // namespace

RunResult RunGame(const std::vector<std::string>& args, bool withStderr, const std::string& envPrefix) {
  // The prefix stays unquoted so that the shell splits it into words.
  std::string cmd = envPrefix.empty() ? "" : envPrefix + " ";
  cmd += Quote(std::string(PINYINRUN_BINARY_DIR) + "/app/pinyinrun");
  for (const auto& a : args) cmd += " " + Quote(a);
  cmd += withStderr ? " 2>&1" : " 2>/dev/null";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::string out;
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    // Keeps a last line that has no newline.
    if (end == std::string::npos) end = out.size();
    r.lines.push_back(out.substr(start, end - start));
    start = end + 1;
  }
  return r;
}

bool AnyLineHas(const RunResult& r, const std::string& text) {
  for (const auto& l : r.lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace Vaskel::test
