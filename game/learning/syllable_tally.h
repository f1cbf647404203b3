#pragma once
#include <string>
#include <vector>

#include "learning/mistake_book.h"

namespace Vaskel {

// Follows the keys of one road syllable by syllable, for the mistake book: whether
// each syllable was typed right at the first try, and what the child typed instead.
// A wrong key becomes the spelling the child seems to have meant: the letters of the
// syllable typed so far and the key ("zi" for "zhi", "lu" for "lv"), or the letters
// alone when the key starts the next syllable ("pin" for "ping" before "guo").
class SyllableTally {
 public:
  // The syllables of the road's spelling, as split at "|". Marks are letters of the
  // road but no part of a syllable's spelling in the book. The characters and toned
  // syllables, one per syllable, go with each attempt when there are as many of them.
  void Reset(const std::vector<std::string>& syllables, const std::string& markPattern,
             const std::vector<std::string>& characters = {}, const std::vector<std::string>& toned = {});
  // A key pressed while letter `step` (0-based, along the road) was due.
  void OnKey(int step, const std::string& key, bool right);
  // Syllable `index` answered whole (the hit-brick mode's words): right, or `typed`
  // sent in its place.
  void OnSyllable(int index, const std::string& typed, bool right);
  // The syllables the child reached: typed wrong, or finished. A race that ends early
  // says nothing about the rest.
  std::vector<SyllableAttempt> Attempts() const;
  // The syllable whose last letter (marks aside) is at that road step; -1 for none.
  int SyllableEndingAt(int step) const;
  bool Empty() const { return syllables_.empty(); }

 private:
  struct Syllable {
    std::vector<std::string> letters;  // road letters, marks included
    int first = 0;                     // road step of the first letter
    std::string spelling;              // lower case, marks dropped
    size_t letterCount = 0;            // letters of the spelling
    size_t typedRight = 0;             // letters of the spelling typed right so far
    SyllableAttempt attempt;
  };
  std::string Lower(const std::string& s) const;
  std::vector<Syllable> syllables_;
  std::vector<int> owner_;  // road step → syllable index
  std::string markPattern_;
};

}  // namespace Vaskel
