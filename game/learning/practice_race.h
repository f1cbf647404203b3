#pragma once
#include <optional>
#include <string>
#include <vector>

#include "util/singleton.h"

namespace Vaskel {

class PinyinDictionary;

// A text of the game's level tables with its syllables as the mistake book keeps them.
struct LevelWord {
  std::string text;                    // marks dropped
  std::string spell;                   // marks dropped, "|" between syllables
  std::string toned;                   // as school writes it, marks dropped; empty when unknown
  std::vector<std::string> syllables;  // lower case
  std::vector<std::string> characters;     // one per syllable; empty when they do not pair up
  std::vector<std::string> tonedSyllables;  // one per syllable; empty when unknown
  int letters = 0;
};

// A syllable due for review as the book keeps it: its keys, and, when known, the toned
// syllable and the character last missed.
struct DueSyllable {
  std::string syllable, toned, character;
};

struct PracticeText {
  std::string text;
  std::string spell;
  std::string toned;  // empty when some word has no toned spelling
  std::vector<std::string> covered;  // the due syllables the text holds
  bool Empty() const { return spell.empty(); }
};

// The races that review the syllables due, in the order they are run.
struct PracticePlan {
  std::vector<PracticeText> races;
  std::vector<std::string> uncovered;  // due syllables no word holds
};

// What the practice card of the home screen shows.
struct PracticeCard {
  int due = 0;
  int races = 0;
  bool open = false;
  std::string caption;  // the count when open, else when
};

LevelWord MakeLevelWord(const std::string& text, const std::string& spell, const std::string& toned = "");
// The words that review every due syllable some word holds in the fewest letters: each
// step takes the word that holds the most syllables not yet covered for its letters
// (the shorter first when even). A word holds a syllable best with the character
// missed, then with its toned syllable, then with its letters alone; only the best
// holders available count. The words are then packed into races of at most
// `maxLetters` (a longer word runs alone), shortest first within a race, the race
// with the most overdue syllable first.
PracticePlan BuildPracticePlan(const std::vector<DueSyllable>& due, const std::vector<LevelWord>& words,
                               int maxLetters);
// One-syllable tiles for the due syllables no word holds: the character missed, else
// a character the dictionary reads so today (none without a dictionary).
std::vector<LevelWord> TilesForUnheld(const std::vector<DueSyllable>& due, const std::vector<LevelWord>& words,
                                      const PinyinDictionary* dictionary);
// The card for `due` syllables due today in `races` races, the next review `daysAhead`
// days away.
PracticeCard MakePracticeCard(int due, int races, std::optional<int> daysAhead);

// The practice match race: a text of words holding the syllables due for review,
// robots at the pace the game gives after a loss, a small fixed reward, and no level
// reached or streak changed by it. The mistake book takes its result like any race's.
class PracticeRace : public Singleton<PracticeRace> {
 public:
  static constexpr int MinimumDue = 1;
  // A fifth of what a first place with every letter right pays in a race.
  static constexpr int Reward = 20;

  // Every text of the four level tables loaded now, and every entry of the word lists kept.
  static std::vector<LevelWord> LevelWords();
  // No longer than the longest match level, which children finish already.
  static int MaxLetters();
  // Today's plan from the book: every syllable due, in as many races as it takes.
  static PracticePlan TodaysPlan();
  static PracticeCard Card();

  // Builds today's first race; false (and not active) when nothing due can be raced.
  // What a race gets right leaves today's reviews, so the next Begin runs the next race.
  bool Begin();
  void End() { active_ = false; }
  bool Active() const { return active_; }
  const PracticeText& Text() const { return text_; }

 private:
  friend class Singleton<PracticeRace>;
  PracticeRace() = default;
  bool active_ = false;
  PracticeText text_;
};

}  // namespace Vaskel
