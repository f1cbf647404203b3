// Plays many seeded battles with simulated children and reports how often each child
// wins, the longest run of losses, the level reached and where the robots finished, as
// text and as the table of docs/balance.md.
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "balance_sim.h"
#include "lesson_sim.h"
#include "engine/log.h"

namespace {

using namespace Vaskel;
using namespace Vaskel::balance;
namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: balance [--seeds N] [--battles N] [--level-seeds N] [--jobs N] [--mode M] [--out FILE]\n"
    "               [--package DIR]\n"
    "  --seeds N        fresh profiles per mode and child (default 100)\n"
    "  --battles N      battles in each profile's run (default 20)\n"
    "  --level-seeds N  seeds of the every-level check, per mode and child (default 40; 0 skips it)\n"
    "  --jobs N         processes playing at once (default 3)\n"
    "  --mode M         play only match, pursuit, hit-brick or stack (default all four)\n"
    "  --out FILE       also write the tables as Markdown to FILE\n"
    "  --package DIR    the built asset package\n";

constexpr GameMode kModes[] = {GameMode::MatchMode, GameMode::PursuiMode, GameMode::HitBrickMode, GameMode::StackMode};

struct Options {
  int seeds = 100, battles = 20, levelSeeds = 40, jobs = 3;
  std::string out;
  std::vector<GameMode> modes{std::begin(kModes), std::end(kModes)};
  std::string package = PINYINRUN_PACKAGE_DIR;
};

bool ParseInt(std::string_view text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

const char* ModeName(GameMode m) {
  switch (m) {
    case GameMode::MatchMode: return "match";
    case GameMode::PursuiMode: return "pursuit";
    case GameMode::HitBrickMode: return "hit-brick";
    case GameMode::StackMode: return "stack";
    case GameMode::Null: break;
  }
  return "none";
}

// Robots in the mode's race besides the child.
int RobotCount(GameMode m) { return m == GameMode::PursuiMode || m == GameMode::StackMode ? 1 : 4; }

// One unit of work, played in a process of its own (the game is one per process) and
// answered as text lines in a file.
// The child of the first-race check, which is not one of TunedChildren.
constexpr int kFirstRace = -1;

struct Task {
  GameMode mode;
  int child;        // index into TunedChildren, or kFirstRace
  bool everyLevel;  // the every-level check rather than runs of battles
  uint64_t first;   // first seed
  uint64_t count;
  std::string file;
};

void RunTask(const Options& o, const Task& t) {
  std::ofstream out(t.file);
  if (t.child == kFirstRace) {
    for (uint64_t seed = t.first; seed < t.first + t.count; ++seed) {
      auto run = PlayRun(t.mode, HesitatingNewPlayer(), seed, 1, o.package);
      out << (run.places.empty() ? 0 : run.places.front()) << '\n';
    }
    return;
  }
  const auto& child = TunedChildren()[static_cast<size_t>(t.child)];
  for (uint64_t seed = t.first; seed < t.first + t.count; ++seed) {
    if (!t.everyLevel) {
      auto run = PlayRun(t.mode, child, seed, o.battles, o.package);
      out << run.levelReached;
      for (int p : run.places) out << ' ' << p;
      out << '\n';
    } else {
      for (bool won : PlayEveryLevel(t.mode, child, seed, o.package)) out << (won ? '1' : '0');
      out << '\n';
    }
  }
}

bool RunAll(const Options& o, std::vector<Task>& tasks) {
  size_t next = 0;
  int running = 0;
  bool ok = true;
  while (next < tasks.size() || running > 0) {
    while (running < o.jobs && next < tasks.size()) {
      std::cout.flush();
      pid_t pid = fork();
      if (pid < 0) return false;
      if (pid == 0) {
        RunTask(o, tasks[next]);
        std::_Exit(0);
      }
      ++running;
      ++next;
    }
    int status = 0;
    if (wait(&status) > 0) {
      --running;
      ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
  }
  return ok;
}

std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::string Percent(double share) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(0) << share * 100 << " %";
  return s.str();
}

std::string Who(const Child& child) {
  std::ostringstream who;
  who << child.name << " (" << child.lettersPerSecond << " letters/s, " << child.delaySeconds << " s, "
      << child.wrongShare * 100 << " % wrong)";
  return who.str();
}

// The hardest level and every level won in fewer seeds than the aim, as two cells.
std::string EveryLevelCells(const std::vector<int>& wins, int seeds, double aim) {
  if (wins.empty() || seeds == 0) return "- | -";
  auto share = [&](size_t i) { return static_cast<double>(wins[i]) / seeds; };
  size_t worst = 0;
  std::ostringstream under;
  int below = 0;
  for (size_t i = 0; i < wins.size(); ++i) {
    if (wins[i] < wins[worst]) worst = i;
    if (share(i) < aim) under << (below++ ? ", " : "") << "level " << i + 1 << " " << Percent(share(i));
  }
  std::ostringstream cells;
  cells << "level " << worst + 1 << ", " << Percent(share(worst)) << " | " << Percent(aim) << ": "
        << (below ? std::to_string(below) + " (" + under.str() + ")" : std::string("none"));
  return cells.str();
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&]() -> std::string_view { return i + 1 < argc ? std::string_view(argv[++i]) : std::string_view(); };
    bool good = true;
    if (a == "--seeds") good = ParseInt(value(), o.seeds) && o.seeds > 0;
    else if (a == "--battles") good = ParseInt(value(), o.battles) && o.battles > 0;
    else if (a == "--level-seeds") good = ParseInt(value(), o.levelSeeds);
    else if (a == "--jobs") good = ParseInt(value(), o.jobs) && o.jobs > 0;
    else if (a == "--mode") {
      std::string_view m = value();
      good = false;
      for (GameMode mode : kModes)
        if (m == ModeName(mode)) {
          o.modes = {mode};
          good = true;
        }
    } else if (a == "--out") o.out = value();
    else if (a == "--package") o.package = value();
    else if (a == "--help") {
      std::cout << kUsage;
      return 0;
    } else {
      std::cerr << "balance: unknown option " << a << "\n" << kUsage;
      return 2;
    }
    if (!good || (a == "--out" && o.out.empty()) || (a == "--package" && o.package.empty())) {
      std::cerr << "balance: " << a << " needs a value (a whole number above 0 for counts)\n" << kUsage;
      return 2;
    }
  }

  // Thousands of battles log what one battle logs; only errors matter here.
  vk::engine::Log::SetMinimumStderrLevel(vk::engine::LogLevel::Error);
  const fs::path scratch = fs::temp_directory_path() / ("pinyinrun_balance_runs_" + std::to_string(getpid()));
  fs::create_directories(scratch);
  const auto& children = TunedChildren();
  std::vector<Task> tasks;
  const uint64_t slices = static_cast<uint64_t>(o.jobs);
  auto split = [&](GameMode mode, int child, bool everyLevel, uint64_t seeds) {
    for (uint64_t s = 0; s < slices; ++s) {
      uint64_t first = 1 + seeds * s / slices, last = 1 + seeds * (s + 1) / slices;
      if (last > first)
        tasks.push_back({mode, child, everyLevel, first, last - first,
                         (scratch / (std::to_string(tasks.size()) + ".txt")).string()});
    }
  };
  for (GameMode mode : o.modes)
    for (int c = 0; c < static_cast<int>(children.size()); ++c) {
      split(mode, c, false, static_cast<uint64_t>(o.seeds));
      if (o.levelSeeds > 0) split(mode, c, true, static_cast<uint64_t>(o.levelSeeds));
    }
  // The guided first race is the match race's.
  const bool match = std::find(o.modes.begin(), o.modes.end(), GameMode::MatchMode) != o.modes.end();
  if (match) split(GameMode::MatchMode, kFirstRace, false, static_cast<uint64_t>(o.seeds));
  if (!RunAll(o, tasks)) {
    std::cerr << "balance: a simulation process failed\n";
    fs::remove_all(scratch);
    return 1;
  }

  std::ostringstream md;
  md << "| Mode | Child | Battles won | Longest run of losses | Level after " << o.battles
     << " battles (mean, lowest) | Won after 5 wins in a row | First battle won | Level 1 lost twice in a row | "
        "Places 1 / 2 / 3 / 4 / 5 |\n"
     << "|---|---|---|---|---|---|---|---|---|\n";
  std::ostringstream levelsMd;
  bool anyFailed = false;
  for (GameMode mode : o.modes) {
    for (int c = 0; c < static_cast<int>(children.size()); ++c) {
      std::vector<RunResult> runs;
      for (const auto& t : tasks) {
        if (t.mode != mode || t.child != c || t.everyLevel) continue;
        for (const auto& line : Lines(t.file)) {
          std::istringstream in(line);
          RunResult r;
          in >> r.levelReached;
          for (int p; in >> p;) r.places.push_back(p);
          runs.push_back(std::move(r));
        }
      }
      auto s = Summarise(runs);
      for (const auto& r : runs) anyFailed = anyFailed || r.places.size() != static_cast<size_t>(o.battles);
      std::ostringstream places;
      const int lastPlace = 1 + RobotCount(mode);
      for (int p = 1; p <= lastPlace; ++p)
        places << (p > 1 ? " / " : "") << Percent(s.battles ? static_cast<double>(s.places[p]) / s.battles : 0);
      md << "| " << ModeName(mode) << " | " << Who(children[c]) << " | " << Percent(s.WinShare()) << " | "
         << s.longestLossRun << " | " << std::fixed << std::setprecision(1) << s.meanLevelReached << ", "
         << s.minLevelReached << std::defaultfloat << " | "
         << (s.afterFiveWins ? Percent(static_cast<double>(s.afterFiveWinsWon) / s.afterFiveWins) + " of " +
                                   std::to_string(s.afterFiveWins)
                             : std::string("none"))
         << " | " << Percent(s.runs ? static_cast<double>(s.firstWon) / s.runs : 0) << " | " << s.levelOneLossRuns
         << " of " << s.runs << " | " << places.str() << " |\n";
    }
    if (o.levelSeeds > 0)
      for (int c = 0; c < static_cast<int>(children.size()); ++c) {
        std::vector<int> wins;
        int seeds = 0;
        for (const auto& t : tasks) {
          if (t.mode != mode || t.child != c || !t.everyLevel) continue;
          for (const auto& line : Lines(t.file)) {
            ++seeds;
            if (wins.size() < line.size()) wins.resize(line.size(), 0);
            for (size_t i = 0; i < line.size(); ++i) wins[i] += line[i] == '1';
          }
        }
        levelsMd << "| " << ModeName(mode) << " | " << children[c].name << " | " << wins.size() << " | " << seeds
                 << " | " << EveryLevelCells(wins, seeds, children[c].everyLevelAim) << " |\n";
      }
  }
  std::ostringstream firstMd;
  if (match) {
    int seeds = 0, won = 0, unsettled = 0;
    std::map<int, int> places;
    for (const auto& t : tasks) {
      if (t.child != kFirstRace) continue;
      for (const auto& line : Lines(t.file)) {
        const int place = std::atoi(line.c_str());
        ++seeds;
        won += place == 1;
        unsettled += place == 0;
        ++places[place];
      }
    }
    anyFailed = anyFailed || unsettled > 0;
    const Child& c = HesitatingNewPlayer();
    std::ostringstream worst;
    for (const auto& [place, count] : places)
      if (place > 1) worst << (worst.tellp() > 0 ? ", " : "") << "place " << place << " × " << count;
    firstMd << "| " << c.delaySeconds << " s, then " << c.lettersPerSecond << " letters/s, " << c.wrongShare * 100
            << " % wrong | " << seeds << " | " << won << " ("
            << Percent(seeds ? static_cast<double>(won) / seeds : 0) << ") | "
            << (worst.tellp() > 0 ? worst.str() : std::string("none")) << " |\n";
  }
  fs::remove_all(scratch);

  std::ostringstream doc;
  doc << "Each row plays " << o.seeds << " fresh profiles of " << o.battles
      << " battles on the game's own sequence (a win goes on to the next level through the settlement, a loss plays "
         "the level again, the win-streak rules as built).\n\n"
      << md.str();
  if (o.levelSeeds > 0)
    doc << "\nEvery level of each table played once per seed by each child, on a win streak of one:\n\n"
        << "| Mode | Child | Levels | Seeds | Hardest level, won | Levels won less often than the aim |\n"
        << "|---|---|---|---|---|---|\n"
        << levelsMd.str();
  if (match)
    doc << "\nA new player's first match race (level 1, the guide pointing at the first key) with a long hesitation "
           "before the first letter, once per seed:\n\n"
        << "| The child | Seeds | Won | Other places |\n|---|---|---|---|\n"
        << firstMd.str();
  doc << LessonRaceSection(o.package, o.seeds);
  std::cout << doc.str();
  if (!o.out.empty()) {
    std::ofstream f(o.out);
    f << "# Balance\n\n"
      << "Measured by `build/ci/tools/balance/balance --out docs/balance.md` with the shipped tables; the simulated "
         "children type at a steady pace, start a delay after play begins (with \"GO\"), and make a share of slips (a "
         "wrong letter, then the right one a beat later; in the hit-brick word box the slip is deleted first). In the "
         "hit-brick and stack modes they type on the HUD's keys, the hit-brick word confirmed a beat after its last "
         "letter.\n\n"
      << "Aims, in every mode: the six-year-old wins at least 70 % of the first 20 battles; the four-year-old at "
         "least 40 %, never losing more than three in a row; the eight-year-old at least 85 %, with the robots after "
         "five wins in a row a real race for them (60 to 80 % won; the six-year-old's pace would lose most of those "
         "battles). Every level of every table, played on a win streak of one, is won in at least 40 % of seeds by "
         "the four-year-old, 70 % by the six-year-old and 90 % by the eight-year-old. A new player who hesitates 15 s "
         "before the first letter of the first race and then types 0.4 letters a second wins it on every seed.\n\n"
      << doc.str();
    if (!f) {
      std::cerr << "balance: could not write " << o.out << "\n";
      return 1;
    }
  }
  if (anyFailed) {
    std::cerr << "balance: some runs ended early (a battle that never settled)\n";
    return 1;
  }
  return 0;
}
