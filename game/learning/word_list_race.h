#pragma once
#include <cstddef>
#include <string>

#include "util/singleton.h"

namespace Vaskel {

// A match race over a class's own word list: one entry a race in the list's order,
// with the match mode's rules and rewards. Winning moves the list on to its next entry
// (after the last, the first again); the match mode's own level is left as it was.
// "Next level" on the settlement goes on with the list; going home ends it.
class WordListRace : public Singleton<WordListRace> {
 public:
  // False (and not active) for a list that is not there.
  bool Begin(size_t listIndex);
  void End() { active_ = false; }
  bool Active() const { return active_; }
  size_t ListIndex() const { return listIndex_; }

  // The entry the list is at now; false when the list went away meanwhile.
  bool CurrentText(std::string& text, std::string& spell, std::string& toned) const;
  // The level (1 …) of the race now being played.
  int CurrentLevel() const;
  void OnWon();

 private:
  friend class Singleton<WordListRace>;
  WordListRace() = default;
  bool active_ = false;
  size_t listIndex_ = 0;
};

}  // namespace Vaskel
