#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "learning/mistake_book.h"

namespace Vaskel {

// Two syllables a child mixes up that differ by one of the sounds the books set side by
// side: z/zh, c/ch, s/sh, n/l, an/ang, en/eng, in/ing, u/ü.
struct ContrastPair {
  std::string asked;   // the syllable meant (lower case, ü as v)
  std::string other;   // what the child typed in its place
  std::string contrast;  // "z/zh", …
};

// The contrast between two syllables, empty when they differ otherwise.
std::string FindContrast(std::string_view a, std::string_view b);

// The confusions of the mistake book that are such contrasts, the most frequent first,
// at most `max`, each pair once.
std::vector<ContrastPair> ContrastPairs(const std::vector<GMMistakeEntry>& entries, size_t max = 6);

// The drill: both syllables are said, then the one asked for again, and the child types
// it. A wrong syllable says both again and clears what was typed.
class ContrastDrill {
 public:
  explicit ContrastDrill(std::vector<ContrastPair> pairs);

  bool Done() const { return index_ >= static_cast<int>(pairs_.size()); }
  int Index() const { return index_; }
  int Count() const { return static_cast<int>(pairs_.size()); }
  const ContrastPair& Current() const { return pairs_[index_]; }
  // The pair in the order it is said: the one asked for comes second on every other
  // question, so the order gives nothing away.
  std::vector<std::string> SaidOrder() const;
  const std::string& Typed() const { return typed_; }

  enum class KeyResult { Typing, Right, Wrong };
  KeyResult Type(char key);
  void Erase();
  // One attempt a pair, as the mistake book takes a battle's.
  const std::vector<SyllableAttempt>& Attempts() const { return attempts_; }

 private:
  std::vector<ContrastPair> pairs_;
  int index_ = 0;
  std::string typed_;
  bool missed_ = false;
  std::vector<SyllableAttempt> attempts_;
};

}  // namespace Vaskel
