#include "lesson_sim.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <random>
#include <sstream>

#include "data/data_table_loader.h"
#include "learning/lesson_progress.h"
#include "learning/lesson_race.h"

namespace Vaskel::balance {

std::vector<Lesson> LoadLessons(const std::string& packageDir, std::string& error) {
  std::ifstream in(packageDir + "/" + LessonCatalogue::Asset, std::ios::binary);
  if (!in) return error = std::string(LessonCatalogue::Asset) + " does not read", std::vector<Lesson>{};
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<GMLessonInfo> rows;
  std::vector<Lesson> lessons;
  if (!LoadTableRows(LessonCatalogue::Asset, bytes, rows, error) || !BuildLessons(rows, lessons, error)) return {};
  return lessons;
}

LessonRaceSummary PlayLessonRaces(const Child& child, const std::vector<Lesson>& lessons, uint64_t firstSeed,
                                  int seeds) {
  constexpr double kFrame = 1.0 / 60;
  LessonRaceSummary s;
  double places = 0, seconds = 0;
  int syllables = 0, firstTry = 0;
  for (int seed = 0; seed < seeds; ++seed) {
    std::mt19937_64 random(firstSeed + static_cast<uint64_t>(seed));
    std::uniform_real_distribution<double> draw(0, 1);
    for (const auto& lesson : lessons) {
      LessonRace race(lesson.drill);
      double nextKey = child.delaySeconds;
      bool slipped = false;
      // A race the child never finishes would be a fault of the race; the bound only
      // keeps the tool from hanging on one.
      while (!race.Finished() && race.Elapsed() < 3600) {
        race.Advance(kFrame);
        if (race.Elapsed() + 1e-9 < nextKey) continue;
        nextKey += 1.0 / child.lettersPerSecond;
        if (!slipped && draw(random) < child.wrongShare) {
          race.Type(race.Due() == 'z' ? 'x' : 'z');
          slipped = true;
        } else {
          race.Type(race.Due());
          slipped = false;
        }
      }
      ++s.races;
      s.wins += race.Place() == 1;
      places += race.Place();
      seconds += race.Elapsed();
      s.longestSeconds = std::max(s.longestSeconds, race.Elapsed());
      syllables += static_cast<int>(race.Syllables().size());
      firstTry += race.SyllablesRightFirstTime();
      const int drill = static_cast<int>(lesson.drill.size());
      s.passedWithTones += LessonScore{race.SyllablesRightFirstTime() + drill, 2 * drill}.Passed();
    }
  }
  if (s.races > 0) {
    s.meanPlace = places / s.races;
    s.meanSeconds = seconds / s.races;
  }
  s.firstTryShare = syllables ? static_cast<double>(firstTry) / syllables : 0;
  return s;
}

std::string LessonRaceSection(const std::string& packageDir, int seeds) {
  std::ostringstream md;
  std::string error;
  const auto lessons = LoadLessons(packageDir, error);
  md << "\n## Lesson races\n\n";
  if (lessons.empty()) {
    md << "The lessons did not read: " << error << "\n";
    return md.str();
  }
  md << "The type-it step of each of the " << lessons.size() << " lessons played " << seeds
     << " times per child against the lesson robots (";
  for (int r = 0; r < LessonRace::RobotCount; ++r)
    md << (r ? " and " : "") << LessonRace::RobotLettersPerSecond[r] << " letters/s";
  md << ", starting " << LessonRace::RobotStartDelay
     << " s after the child may type). Aims: the four-year-old is first in at least half of the races; no race keeps "
        "the four-year-old past a minute and a half; the six- and eight-year-olds are first in nearly all.\n\n"
     << "| Child | First | Mean place (of 3) | Seconds (mean, longest) | Syllables right first time | Passed, every tone "
        "right |\n"
     << "|---|---|---|---|---|---|\n";
  for (const auto& child : TunedChildren()) {
    const auto s = PlayLessonRaces(child, lessons, 1, seeds);
    md << "| " << child.name << " (" << child.lettersPerSecond << " letters/s, " << child.delaySeconds << " s, "
       << child.wrongShare * 100 << " % wrong) | " << std::lround(100.0 * s.wins / std::max(1, s.races)) << " % | "
       << std::fixed << std::setprecision(2) << s.meanPlace << " | " << std::setprecision(1) << s.meanSeconds << ", "
       << s.longestSeconds << " | " << std::setprecision(0) << 100 * s.firstTryShare << " % | "
       << 100.0 * s.passedWithTones / std::max(1, s.races) << " % |" << std::defaultfloat
       << "\n";
  }
  return md.str();
}

}  // namespace Vaskel::balance
