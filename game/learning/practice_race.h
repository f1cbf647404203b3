#pragma once
#include <optional>
#include <string>
#include <vector>

#include "util/singleton.h"

namespace Vaskel {

// A text of the game's level tables with its syllables as the mistake book keeps them.
struct LevelWord {
  std::string text;                    // marks dropped
  std::string spell;                   // marks dropped, "|" between syllables
  std::string toned;                   // as school writes it, marks dropped; empty when unknown
  std::vector<std::string> syllables;  // lower case
  int letters = 0;
};

struct PracticeText {
  std::string text;
  std::string spell;
  std::string toned;  // empty when some word has no toned spelling
  std::vector<std::string> covered;  // the due syllables the text holds
  bool Empty() const { return spell.empty(); }
};

// What the practice card of the home screen shows.
struct PracticeCard {
  int due = 0;
  bool open = false;
  std::string caption;  // the count when open, else why not and when
};

LevelWord MakeLevelWord(const std::string& text, const std::string& spell, const std::string& toned = "");
// Words holding the due syllables (in the order given), the shortest word for each,
// while the whole stays within `maxLetters` (one word always goes in); shortest first.
PracticeText BuildPracticeText(const std::vector<std::string>& due, const std::vector<LevelWord>& words,
                               int maxLetters);
// The due syllables some word holds, in their order: only these can be practised, so
// only these open the card (a syllable of a word list removed since stays out).
std::vector<std::string> PractisableDue(const std::vector<std::string>& due, const std::vector<LevelWord>& words);
// The card for `due` syllables due today and the next review `daysAhead` days away.
PracticeCard MakePracticeCard(int due, std::optional<int> daysAhead);

// The practice match race: a text of words holding the syllables due for review,
// robots at the pace the game gives after a loss, a small fixed reward, and no level
// reached or streak changed by it. The mistake book takes its result like any race's.
class PracticeRace : public Singleton<PracticeRace> {
 public:
  static constexpr int MinimumDue = 3;
  // A fifth of what a first place with every letter right pays in a race.
  static constexpr int Reward = 20;

  // Every text of the four level tables loaded now, and every entry of the word lists kept.
  static std::vector<LevelWord> LevelWords();
  // No longer than the longest match level, which children finish already.
  static int MaxLetters();
  static PracticeCard Card();

  // Builds today's text; false (and not active) when fewer than MinimumDue of the
  // syllables due are held by a word.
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
