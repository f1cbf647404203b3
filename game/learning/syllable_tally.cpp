#include "learning/syllable_tally.h"

#include <algorithm>
#include <cctype>

#include "util/string_utils.h"
#include "util/utf8.h"

namespace Vaskel {

std::string SyllableTally::Lower(const std::string& s) const {
  std::string out = s;
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void SyllableTally::Reset(const std::vector<std::string>& syllables, const std::string& markPattern,
                          const std::vector<std::string>& characters, const std::vector<std::string>& toned) {
  syllables_.clear();
  owner_.clear();
  markPattern_ = markPattern;
  int step = 0;
  for (const auto& text : syllables) {
    Syllable s;
    s.first = step;
    for (const auto& ch : SplitUtf8(text)) {
      std::string letter(ch.bytes);
      s.letters.push_back(letter);
      if (!StringUtils::IsPunctuation(letter, markPattern_)) {
        s.spelling += Lower(letter);
        ++s.letterCount;
      }
      owner_.push_back(static_cast<int>(syllables_.size()));
      ++step;
    }
    s.attempt.syllable = s.spelling;
    const size_t k = syllables_.size();
    if (characters.size() == syllables.size()) s.attempt.character = characters[k];
    if (toned.size() == syllables.size())
      for (const auto& ch : SplitUtf8(toned[k]))
        if (!StringUtils::IsPunctuation(std::string(ch.bytes), markPattern_)) s.attempt.toned += ch.bytes;
    syllables_.push_back(std::move(s));
  }
}

void SyllableTally::OnKey(int step, const std::string& key, bool right) {
  if (step < 0 || step >= static_cast<int>(owner_.size())) return;
  const int index = owner_[step];
  Syllable& s = syllables_[index];
  if (right) {
    ++s.typedRight;
    return;
  }
  s.attempt.firstTry = false;
  std::string prefix;
  for (int i = s.first; i < step; ++i) {
    const std::string& letter = s.letters[i - s.first];
    if (!StringUtils::IsPunctuation(letter, markPattern_)) prefix += Lower(letter);
  }
  const std::string typed = Lower(key);
  std::string guess = prefix + typed;
  // A syllable ended early: the key belongs to the next one.
  if (!prefix.empty() && index + 1 < static_cast<int>(syllables_.size()) &&
      syllables_[index + 1].spelling.rfind(typed, 0) == 0)
    guess = prefix;
  auto& list = s.attempt.typedInstead;
  if (guess == s.spelling || std::find(list.begin(), list.end(), guess) != list.end()) return;
  if (list.size() < MistakeBook::MaxTypedPerAttempt) list.push_back(guess);
}

void SyllableTally::OnSyllable(int index, const std::string& typed, bool right) {
  if (index < 0 || index >= static_cast<int>(syllables_.size())) return;
  Syllable& s = syllables_[index];
  if (right) {
    s.typedRight = s.letterCount;
    return;
  }
  s.attempt.firstTry = false;
  const std::string guess = Lower(typed);
  auto& list = s.attempt.typedInstead;
  if (guess.empty() || guess == s.spelling || std::find(list.begin(), list.end(), guess) != list.end()) return;
  if (list.size() < MistakeBook::MaxTypedPerAttempt) list.push_back(guess);
}

int SyllableTally::SyllableEndingAt(int step) const {
  if (step < 0 || step >= static_cast<int>(owner_.size())) return -1;
  const int index = owner_[step];
  const Syllable& s = syllables_[index];
  int last = -1;
  for (size_t i = 0; i < s.letters.size(); ++i)
    if (!StringUtils::IsPunctuation(s.letters[i], markPattern_)) last = s.first + static_cast<int>(i);
  return last == step ? index : -1;
}

std::vector<SyllableAttempt> SyllableTally::Attempts() const {
  std::vector<SyllableAttempt> out;
  for (const auto& s : syllables_)
    if (!s.spelling.empty() && (!s.attempt.firstTry || s.typedRight >= s.letterCount)) out.push_back(s.attempt);
  return out;
}

}  // namespace Vaskel
