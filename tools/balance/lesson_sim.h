#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "balance_sim.h"
#include "learning/lesson_catalogue.h"

namespace Vaskel::balance {

// One child's races of every lesson's drill against the lesson robots.
struct LessonRaceSummary {
  int races = 0;
  int wins = 0;                 // first at the flag
  double meanPlace = 0;
  double meanSeconds = 0;       // from the race's start to the child's last letter
  double longestSeconds = 0;
  double firstTryShare = 0;     // syllables typed right at every first key
  int passedWithTones = 0;      // lessons passed had every tone been chosen right
};

// The lessons of the package's table; empty (with the reason) when it does not read.
std::vector<Lesson> LoadLessons(const std::string& packageDir, std::string& error);

// Each lesson's race played `seeds` times by `child` on the game's own race, keys at the
// child's pace after its delay, a slip being a wrong letter and the right one a beat later.
LessonRaceSummary PlayLessonRaces(const Child& child, const std::vector<Lesson>& lessons, uint64_t firstSeed,
                                  int seeds);

// The Markdown section of the lesson races at the three children's paces.
std::string LessonRaceSection(const std::string& packageDir, int seeds);

}  // namespace Vaskel::balance
