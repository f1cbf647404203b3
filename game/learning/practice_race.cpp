#include "learning/practice_race.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>

#include "battle/level_entity.h"
#include "data/gm_level_info1.h"
#include "data/gm_level_info2.h"
#include "data/gm_level_info3.h"
#include "data/gm_level_info4.h"
#include "learning/level_tones.h"
#include "framework/data_table.h"
#include "framework/resource.h"
#include "learning/mistake_book.h"
#include "learning/pinyin_dictionary.h"
#include "learning/word_list_store.h"
#include "startup/game_entry.h"
#include "util/gm_debug.h"
#include "util/string_utils.h"
#include "util/utf8.h"

namespace Vaskel {

namespace {
bool IsMark(std::string_view ch) { return StringUtils::IsPunctuation(ch, LevelEntity::Punctuation); }

template <class Row>
void AddWords(std::vector<LevelWord>& out) {
  auto* tables = GameEntry::DataTable();
  auto* table = tables ? tables->GetDataTable<Row>() : nullptr;
  if (!table) return;
  for (const auto* row : table->GetAllDataRows()) {
    LevelWord w = MakeLevelWord(row->Text, row->Spell, LevelTones::Instance().Toned(row->Text));
    if (w.letters > 0) out.push_back(std::move(w));
  }
}
}  // namespace

LevelWord MakeLevelWord(const std::string& text, const std::string& spell, const std::string& toned) {
  LevelWord w;
  for (const auto& ch : SplitUtf8(toned))
    if (!IsMark(ch.bytes)) w.toned += ch.bytes;
  for (const auto& ch : SplitUtf8(text)) {
    if (IsMark(ch.bytes)) continue;
    w.text += ch.bytes;
    if (IsHanCharacter(ch.codePoint)) w.characters.emplace_back(ch.bytes);
  }
  std::string syllable;
  auto close = [&] {
    if (syllable.empty()) return;
    if (!w.spell.empty()) w.spell += '|';
    w.spell += syllable;
    std::string lower = syllable;
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    w.syllables.push_back(lower);
    w.letters += static_cast<int>(SplitUtf8(syllable).size());
    syllable.clear();
  };
  for (const auto& ch : SplitUtf8(spell)) {
    if (ch.bytes == "|") close();
    else if (!IsMark(ch.bytes)) syllable += ch.bytes;
  }
  close();
  if (w.characters.size() != w.syllables.size()) w.characters.clear();
  if (!w.toned.empty()) {
    w.tonedSyllables = StringUtils::GetArray<std::string>(w.toned, '|').value_or(std::vector<std::string>{});
    if (w.tonedSyllables.size() != w.syllables.size()) w.tonedSyllables.clear();
  }
  return w;
}

namespace {

// How well a word holds a due syllable: 3 with the character missed, 2 with its toned
// syllable, 1 with its letters alone, 0 not at all.
int Holds(const LevelWord& w, const DueSyllable& d) {
  int best = 0;
  for (size_t k = 0; k < w.syllables.size(); ++k) {
    if (w.syllables[k] != d.syllable) continue;
    int level = 1;
    if (!d.character.empty() && k < w.characters.size() && w.characters[k] == d.character) level = 3;
    else if (!d.toned.empty() && k < w.tonedSyllables.size() && w.tonedSyllables[k] == d.toned) level = 2;
    best = std::max(best, level);
  }
  return best;
}

PracticeText JoinWords(const std::vector<const LevelWord*>& words) {
  PracticeText out;
  bool toned = true;
  for (const auto* w : words) {
    out.text += w->text;
    if (!out.spell.empty()) out.spell += '|';
    out.spell += w->spell;
    if (!out.toned.empty()) out.toned += '|';
    out.toned += w->toned;
    toned = toned && !w->toned.empty();
  }
  if (!toned) out.toned.clear();
  return out;
}

}  // namespace

PracticePlan BuildPracticePlan(const std::vector<DueSyllable>& due, const std::vector<LevelWord>& words,
                               int maxLetters) {
  PracticePlan plan;
  // How well each word holds each due syllable, worked out once: a child back after
  // weeks may have hundreds due.
  std::vector<std::vector<int>> hold(words.size(), std::vector<int>(due.size(), 0));
  std::vector<int> best(due.size(), 0);
  for (size_t w = 0; w < words.size(); ++w)
    for (size_t d = 0; d < due.size(); ++d) {
      hold[w][d] = Holds(words[w], due[d]);
      best[d] = std::max(best[d], hold[w][d]);
    }
  // Only holders as good as the best available cover a syllable.
  std::vector<std::vector<size_t>> covering(words.size());
  for (size_t w = 0; w < words.size(); ++w)
    for (size_t d = 0; d < due.size(); ++d)
      if (best[d] > 0 && hold[w][d] == best[d]) covering[w].push_back(d);
  auto wordIndex = [&](const LevelWord* w) { return static_cast<size_t>(w - words.data()); };
  auto covers = [&](const LevelWord& w, size_t d) { return best[d] > 0 && hold[wordIndex(&w)][d] == best[d]; };

  std::vector<bool> covered(due.size(), false);
  for (size_t d = 0; d < due.size(); ++d)
    if (best[d] == 0) {
      covered[d] = true;
      plan.uncovered.push_back(due[d].syllable);
    }
  std::vector<const LevelWord*> chosen;
  for (;;) {
    const LevelWord* pick = nullptr;
    int pickNew = 0;
    for (size_t i = 0; i < words.size(); ++i) {
      const LevelWord& w = words[i];
      if (w.letters <= 0) continue;
      int fresh = 0;
      for (size_t d : covering[i]) fresh += !covered[d];
      if (fresh == 0) continue;
      // More syllables per letter, compared without division; the shorter when even.
      if (!pick || fresh * pick->letters > pickNew * w.letters ||
          (fresh * pick->letters == pickNew * w.letters && w.letters < pick->letters)) {
        pick = &w;
        pickNew = fresh;
      }
    }
    if (!pick) break;
    chosen.push_back(pick);
    for (size_t d : covering[wordIndex(pick)]) covered[d] = true;
  }
  // A word taken early can be made needless by later ones (大 once 大象 came for
  // xiang): the longest such go first.
  std::vector<const LevelWord*> byLength = chosen;
  std::stable_sort(byLength.begin(), byLength.end(), [](const LevelWord* a, const LevelWord* b) { return a->letters > b->letters; });
  for (const auto* w : byLength) {
    const bool needless = std::all_of(covering[wordIndex(w)].begin(), covering[wordIndex(w)].end(), [&](size_t d) {
      return std::any_of(chosen.begin(), chosen.end(), [&](const LevelWord* o) { return o != w && covers(*o, d); });
    });
    if (needless) chosen.erase(std::find(chosen.begin(), chosen.end(), w));
  }

  // Longest first into the first race with room, so few races hold them all.
  std::vector<const LevelWord*> order = chosen;
  std::stable_sort(order.begin(), order.end(), [](const LevelWord* a, const LevelWord* b) { return a->letters > b->letters; });
  std::vector<std::vector<const LevelWord*>> races;
  std::vector<int> used;
  for (const auto* w : order) {
    size_t r = 0;
    while (r < races.size() && used[r] + w->letters > maxLetters) ++r;
    if (r == races.size()) {
      races.emplace_back();
      used.push_back(0);
    }
    races[r].push_back(w);
    used[r] += w->letters;
  }
  // Each due syllable counts for the first race that reviews it; the race with the
  // most overdue syllable runs first.
  std::vector<size_t> firstDue(races.size(), due.size());
  std::vector<std::vector<std::string>> coveredBy(races.size());
  for (size_t d = 0; d < due.size(); ++d) {
    if (best[d] == 0) continue;
    for (size_t r = 0; r < races.size(); ++r)
      if (std::any_of(races[r].begin(), races[r].end(), [&](const LevelWord* w) { return covers(*w, d); })) {
        coveredBy[r].push_back(due[d].syllable);
        firstDue[r] = std::min(firstDue[r], d);
        break;
      }
  }
  std::vector<size_t> raceOrder(races.size());
  for (size_t r = 0; r < races.size(); ++r) raceOrder[r] = r;
  std::stable_sort(raceOrder.begin(), raceOrder.end(), [&](size_t a, size_t b) { return firstDue[a] < firstDue[b]; });
  for (size_t r : raceOrder) {
    auto raceWords = races[r];
    std::stable_sort(raceWords.begin(), raceWords.end(),
                     [](const LevelWord* a, const LevelWord* b) { return a->letters < b->letters; });
    PracticeText text = JoinWords(raceWords);
    text.covered = coveredBy[r];
    plan.races.push_back(std::move(text));
  }
  return plan;
}

std::vector<LevelWord> TilesForUnheld(const std::vector<DueSyllable>& due, const std::vector<LevelWord>& words,
                                      const PinyinDictionary* dictionary) {
  std::vector<LevelWord> tiles;
  for (const auto& d : due) {
    if (std::any_of(words.begin(), words.end(), [&](const LevelWord& w) { return Holds(w, d) > 0; })) continue;
    if (std::any_of(tiles.begin(), tiles.end(), [&](const LevelWord& w) { return Holds(w, d) > 0; })) continue;
    if (!d.character.empty()) {
      tiles.push_back(MakeLevelWord(d.character, d.syllable, d.toned));
      continue;
    }
    if (!dictionary) continue;
    if (auto found = dictionary->CharacterReading(d.syllable))
      tiles.push_back(MakeLevelWord(found->first, d.syllable, found->second));
  }
  return tiles;
}

PracticeCard MakePracticeCard(int due, int races, std::optional<int> daysAhead) {
  PracticeCard card;
  card.due = due;
  card.races = races;
  card.open = due >= PracticeRace::MinimumDue && races > 0;
  if (card.open)
    // The card's title says 复习 already; the pill holds some four characters.
    card.caption = races > 1 ? std::to_string(due) + "个·" + std::to_string(races) + "场"
                             : "复习" + std::to_string(due) + "个";
  else if (daysAhead && *daysAhead <= 1)
    card.caption = "明天复习";
  else if (daysAhead)
    card.caption = std::to_string(*daysAhead) + "天后复习";
  else
    card.caption = "打错的拼音来这里复习";
  return card;
}

std::vector<LevelWord> PracticeRace::LevelWords() {
  std::vector<LevelWord> words;
  AddWords<GMLevelInfo1>(words);
  AddWords<GMLevelInfo2>(words);
  AddWords<GMLevelInfo3>(words);
  AddWords<GMLevelInfo4>(words);
  // The class's own words: what a child got wrong in them comes back in them.
  for (const auto& list : WordListStore::Instance().Lists())
    for (const auto& e : list.entries) {
      LevelWord w = MakeLevelWord(e.text, e.spell, e.toned);
      if (w.letters > 0) words.push_back(std::move(w));
    }
  return words;
}

int PracticeRace::MaxLetters() {
  std::vector<LevelWord> match;
  AddWords<GMLevelInfo1>(match);
  int longest = 0;
  for (const auto& w : match) longest = std::max(longest, w.letters);
  return longest > 0 ? longest : 12;
}

PracticePlan PracticeRace::TodaysPlan() {
  std::vector<DueSyllable> due;
  bool unknownCharacter = false;
  for (const auto& e : MistakeBook::Instance().Due(MistakeBook::Today())) {
    due.push_back({e.mSyllable, e.mToned, e.mCharacter});
    unknownCharacter = unknownCharacter || e.mCharacter.empty();
  }
  auto words = LevelWords();
  // The dictionary is read only for a syllable kept before the book kept characters.
  std::optional<PinyinDictionary> dictionary;
  if (unknownCharacter)
    if (auto* resource = GameEntry::Resource()) {
      std::string error;
      dictionary.emplace();
      if (!dictionary->Load(resource->ReadOnlyPath().string(), error)) dictionary.reset();
    }
  auto tiles = TilesForUnheld(due, words, dictionary ? &*dictionary : nullptr);
  words.insert(words.end(), std::make_move_iterator(tiles.begin()), std::make_move_iterator(tiles.end()));
  return BuildPracticePlan(due, words, MaxLetters());
}

PracticeCard PracticeRace::Card() {
  const int today = MistakeBook::Today();
  std::optional<int> ahead;
  if (auto next = MistakeBook::Instance().NextDueDay(today)) ahead = *next - today;
  const auto plan = TodaysPlan();
  int due = 0;
  for (const auto& race : plan.races) due += static_cast<int>(race.covered.size());
  return MakePracticeCard(due, static_cast<int>(plan.races.size()), ahead);
}

bool PracticeRace::Begin() {
  active_ = false;
  const auto plan = TodaysPlan();
  if (plan.races.empty()) {
    GMDebug::Log("PracticeRace: nothing due can be raced");
    return false;
  }
  text_ = plan.races.front();
  active_ = true;
  return true;
}

}  // namespace Vaskel
