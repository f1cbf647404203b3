#include "harness/run_game.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

KilledRun RunGameUntilLine(const std::vector<std::string>& args, const std::string& text, int timeoutSeconds) {
  KilledRun r;
  int fds[2];
  if (pipe(fds) != 0) return r;
  const std::string game = std::string(PINYINRUN_BINARY_DIR) + "/app/pinyinrun";
  pid_t pid = fork();
  if (pid < 0) return r;
  if (pid == 0) {
    dup2(fds[1], 1);
    int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 2);
    close(fds[0]);
    std::vector<char*> argv{const_cast<char*>(game.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  std::string pending;
  bool open = true;
  while (open && !r.killed && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[4096];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) {
      open = false;
      break;
    }
    pending.append(buf, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      r.lines.push_back(pending.substr(0, end));
      pending.erase(0, end + 1);
      if (r.lines.back().find(text) != std::string::npos) {
        kill(pid, SIGKILL);
        r.killed = true;
        break;
      }
    }
  }
  if (!r.killed) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(fds[0]);
  // Killed by this function, not ended on its own before.
  r.killed = r.killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return r;
}

bool AnyLineHas(const RunResult& r, const std::string& text) {
  for (const auto& l : r.lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace Vaskel::test
