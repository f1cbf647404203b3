#include "learning/contrast_drill.h"

#include <algorithm>
#include <array>
#include <utility>

#include "learning/pinyin_parts.h"

namespace Vaskel {

namespace {
using Pair = std::pair<std::string_view, std::string_view>;
constexpr std::array<Pair, 4> kInitialPairs = {{{"z", "zh"}, {"c", "ch"}, {"s", "sh"}, {"n", "l"}}};
constexpr std::array<Pair, 4> kFinalPairs = {{{"an", "ang"}, {"en", "eng"}, {"in", "ing"}, {"u", "v"}}};

bool IsPair(const Pair& p, std::string_view x, std::string_view y) {
  return (p.first == x && p.second == y) || (p.first == y && p.second == x);
}
std::string Name(const Pair& p) {
  std::string second(p.second == "v" ? "ü" : p.second);
  return std::string(p.first) + "/" + second;
}
}  // namespace

std::string FindContrast(std::string_view a, std::string_view b) {
  if (a == b) return {};
  const auto pa = SplitSyllableParts(a), pb = SplitSyllableParts(b);
  if (pa.medial + pa.final == pb.medial + pb.final) {
    for (const auto& p : kInitialPairs)
      if (IsPair(p, pa.initial, pb.initial)) return Name(p);
  }
  if (pa.initial == pb.initial) {
    // The nasal endings hide behind a medial too (lian/liang).
    std::string_view fa = pa.final, fb = pb.final;
    if (pa.medial == pb.medial)
      for (const auto& p : kFinalPairs)
        if (IsPair(p, fa, fb)) return Name(p);
  }
  return {};
}

std::vector<ContrastPair> ContrastPairs(const std::vector<GMMistakeEntry>& entries, size_t max) {
  struct Found {
    ContrastPair pair;
    int count;
  };
  std::vector<Found> found;
  for (const auto& e : entries)
    for (const auto& c : e.mConfusions) {
      auto contrast = FindContrast(e.mSyllable, c.mTyped);
      if (contrast.empty()) continue;
      const bool seen = std::any_of(found.begin(), found.end(), [&](const Found& f) {
        return (f.pair.asked == e.mSyllable && f.pair.other == c.mTyped) ||
               (f.pair.asked == c.mTyped && f.pair.other == e.mSyllable);
      });
      if (!seen) found.push_back({{e.mSyllable, c.mTyped, contrast}, c.mCount});
    }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.count > b.count; });
  std::vector<ContrastPair> out;
  for (const auto& f : found) {
    if (out.size() >= max) break;
    out.push_back(f.pair);
  }
  return out;
}

ContrastDrill::ContrastDrill(std::vector<ContrastPair> pairs) : pairs_(std::move(pairs)) {}

std::vector<std::string> ContrastDrill::SaidOrder() const {
  if (Done()) return {};
  const auto& p = Current();
  if (index_ % 2 == 0) return {p.asked, p.other};
  return {p.other, p.asked};
}

ContrastDrill::KeyResult ContrastDrill::Type(char key) {
  if (Done()) return KeyResult::Typing;
  typed_ += key;
  const auto& asked = Current().asked;
  if (typed_ == asked) {
    attempts_.push_back({asked, !missed_, {}, {}, {}});
    if (missed_) attempts_.back().typedInstead = {Current().other};
    ++index_;
    typed_.clear();
    missed_ = false;
    return KeyResult::Right;
  }
  // Wrong once the letters can no longer become the syllable asked for.
  if (asked.compare(0, typed_.size(), typed_) != 0) {
    missed_ = true;
    typed_.clear();
    return KeyResult::Wrong;
  }
  return KeyResult::Typing;
}

void ContrastDrill::Erase() {
  if (!typed_.empty()) typed_.pop_back();
}

}  // namespace Vaskel
