#include "learning/word_list_race.h"

#include "learning/word_list_store.h"

namespace Vaskel {

bool WordListRace::Begin(size_t listIndex) {
  active_ = listIndex < WordListStore::Instance().Lists().size();
  listIndex_ = listIndex;
  return active_;
}

bool WordListRace::CurrentText(std::string& text, std::string& spell, std::string& toned) const {
  auto& store = WordListStore::Instance();
  const auto& lists = store.Lists();
  if (!active_ || listIndex_ >= lists.size() || lists[listIndex_].entries.empty()) return false;
  const auto& entry = lists[listIndex_].entries[static_cast<size_t>(store.Level(listIndex_) - 1)];
  text = entry.text;
  spell = entry.spell;
  toned = entry.toned;
  return true;
}

int WordListRace::CurrentLevel() const { return WordListStore::Instance().Level(listIndex_); }

void WordListRace::OnWon() {
  auto& store = WordListStore::Instance();
  const auto& lists = store.Lists();
  if (!active_ || listIndex_ >= lists.size()) return;
  const int level = store.Level(listIndex_);
  store.SetLevel(listIndex_, level >= static_cast<int>(lists[listIndex_].entries.size()) ? 1 : level + 1);
}

}  // namespace Vaskel
