#include "learning/practice_race.h"

#include <algorithm>
#include <cctype>

#include "battle/level_entity.h"
#include "data/gm_level_info1.h"
#include "data/gm_level_info2.h"
#include "data/gm_level_info3.h"
#include "data/gm_level_info4.h"
#include "learning/level_tones.h"
#include "framework/data_table.h"
#include "learning/mistake_book.h"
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
  for (const auto& ch : SplitUtf8(text))
    if (!IsMark(ch.bytes)) w.text += ch.bytes;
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
  return w;
}

PracticeText BuildPracticeText(const std::vector<std::string>& due, const std::vector<LevelWord>& words,
                               int maxLetters) {
  std::vector<const LevelWord*> chosen;
  int letters = 0;
  auto holds = [](const LevelWord& w, const std::string& s) {
    return std::find(w.syllables.begin(), w.syllables.end(), s) != w.syllables.end();
  };
  for (const auto& s : due) {
    if (std::any_of(chosen.begin(), chosen.end(), [&](const LevelWord* w) { return holds(*w, s); })) continue;
    const LevelWord* best = nullptr;
    for (const auto& w : words)
      if (holds(w, s) && (!best || w.letters < best->letters)) best = &w;
    if (!best) continue;  // no level text holds it: an imported text's syllable
    if (!chosen.empty() && letters + best->letters > maxLetters) continue;
    chosen.push_back(best);
    letters += best->letters;
  }
  std::stable_sort(chosen.begin(), chosen.end(), [](const LevelWord* a, const LevelWord* b) { return a->letters < b->letters; });
  PracticeText out;
  bool toned = true;
  for (const auto* w : chosen) {
    out.text += w->text;
    if (!out.spell.empty()) out.spell += '|';
    out.spell += w->spell;
    if (!out.toned.empty()) out.toned += '|';
    out.toned += w->toned;
    toned = toned && !w->toned.empty();
  }
  if (!toned) out.toned.clear();
  for (const auto& s : due)
    if (std::any_of(chosen.begin(), chosen.end(), [&](const LevelWord* w) { return holds(*w, s); }))
      out.covered.push_back(s);
  return out;
}

std::vector<std::string> PractisableDue(const std::vector<std::string>& due, const std::vector<LevelWord>& words) {
  std::vector<std::string> out;
  for (const auto& s : due)
    if (std::any_of(words.begin(), words.end(), [&](const LevelWord& w) {
          return std::find(w.syllables.begin(), w.syllables.end(), s) != w.syllables.end();
        }))
      out.push_back(s);
  return out;
}

PracticeCard MakePracticeCard(int due, std::optional<int> daysAhead) {
  PracticeCard card;
  card.due = due;
  card.open = due >= PracticeRace::MinimumDue;
  if (card.open)
    card.caption = "复习" + std::to_string(due) + "个";
  else if (due > 0)
    card.caption = "已有" + std::to_string(due) + "个，满" + std::to_string(PracticeRace::MinimumDue) + "个开启";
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
      LevelWord w = MakeLevelWord(e.text, e.spell);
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

PracticeCard PracticeRace::Card() {
  const int today = MistakeBook::Today();
  const auto& book = MistakeBook::Instance();
  std::optional<int> ahead;
  if (auto next = book.NextDueDay(today)) ahead = *next - today;
  std::vector<std::string> due;
  for (const auto& e : book.Due(today)) due.push_back(e.mSyllable);
  return MakePracticeCard(static_cast<int>(PractisableDue(due, LevelWords()).size()), ahead);
}

bool PracticeRace::Begin() {
  active_ = false;
  std::vector<std::string> due;
  for (const auto& e : MistakeBook::Instance().Due(MistakeBook::Today())) due.push_back(e.mSyllable);
  const auto words = LevelWords();
  due = PractisableDue(due, words);
  if (static_cast<int>(due.size()) < MinimumDue) return false;
  text_ = BuildPracticeText(due, words, MaxLetters());
  if (text_.Empty()) {
    GMDebug::Log("PracticeRace: no level text holds the syllables due");
    return false;
  }
  active_ = true;
  return true;
}

}  // namespace Vaskel
