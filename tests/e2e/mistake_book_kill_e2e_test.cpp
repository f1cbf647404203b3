#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/preference_store.h"
#include "harness/game_harness.h"
#include "harness/run_game.h"

namespace {

namespace fs = std::filesystem;
using Vaskel::test::RunGame;
using Vaskel::test::TempDir;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string StoredBook(const fs::path& data) {
  vk::engine::PreferenceStore store((data / "settings.json").string());
  auto report = store.Load();
  EXPECT_TRUE(report.ok && !report.damaged) << report.message;
  return store.GetString("MistakeBook", "");
}

// The game run headless with its trace on a pipe, killed the moment its book is on
// the disk after the battle's result, with no chance to write anything on its way out.
TEST(MistakeBookKill, ABookWrittenWithTheResultSurvivesAKillAndTheNextRunReadsItUnchanged) {
  TempDir dir;
  const fs::path data = dir.Path() / "data", script = dir.Path() / "keys.txt";
  // Level 1 (一 yi) with a wrong key before its first letter, once play has begun.
  std::ofstream(script) << "300 key q\n315 key y\n330 key i\n";
  const std::vector<std::string> args = {std::string(PINYINRUN_BINARY_DIR) + "/app/pinyinrun",
                                         "--headless", "--trace", "--battle", "1", "--frames", "100000000",
                                         "--data-dir", data.string(), "--input", script.string()};
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(out[1], 1);
    int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 2);
    close(out[0]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);

  // Bounded waits throughout: a game that never gets there fails instead of hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  std::string trace;
  bool result = false;
  while (!result && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[4096];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;  // the game ended on its own
    trace.append(buf, static_cast<size_t>(n));
    result = trace.find("result: ") != std::string::npos;
  }
  bool onDisk = false;
  while (result && !onDisk && std::chrono::steady_clock::now() < deadline) {
    onDisk = ReadFile(data / "settings.json").find("\"MistakeBook\"") != std::string::npos;
    if (!onDisk) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  close(out[0]);
  ASSERT_TRUE(result) << "no battle result within the time allowed:\n" << trace;
  ASSERT_TRUE(onDisk) << "the book never reached the disk after the result";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended on its own first";

  const std::string killed = StoredBook(data);
  auto book = nlohmann::json::parse(killed, nullptr, false);
  ASSERT_TRUE(book.is_object()) << killed;
  ASSERT_EQ(book["mList"].size(), 1u) << killed;
  EXPECT_EQ(book["mList"][0]["mSyllable"], "yi");
  EXPECT_EQ(book["mList"][0]["mBox"], 1);
  EXPECT_EQ(book["mList"][0]["mConfusions"][0]["mTyped"], "q");

  // The next start reads the book and, with nothing played, leaves it as it was.
  auto next = RunGame({"--headless", "--frames", "300", "--data-dir", data.string()});
  ASSERT_EQ(next.exitCode, 0);
  EXPECT_EQ(StoredBook(data), killed);
}

}  // namespace
