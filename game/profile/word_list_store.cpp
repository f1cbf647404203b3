#include "profile/word_list_store.h"

#include <algorithm>
#include <filesystem>

#include "profile/stored_record.h"
#include "util/utf8.h"

namespace Vaskel {

WordListRecord& WordListStore::Record() {
  // Nothing is read (or ever written back) before start-up has opened the store.
  if (!loaded_ && RecordStore()) {
    record_ = WordListRecord{};
    if (LoadStoredRecord(SaveKey, record_) == StoredRecordState::Damaged) record_ = WordListRecord{};
    auto& lists = record_.lists;
    lists.erase(std::remove_if(lists.begin(), lists.end(), [](const WordList& l) { return l.entries.empty(); }),
                lists.end());
    if (lists.size() > MaxLists) lists.resize(MaxLists);
    loaded_ = true;
  }
  return record_;
}

void WordListStore::Save() {
  if (loaded_) SaveStoredRecord(SaveKey, record_);
}

const std::vector<WordList>& WordListStore::Lists() { return Record().lists; }

bool WordListStore::Add(const std::string& name, const std::vector<WordEntry>& entries, std::string& error) {
  auto& lists = Record().lists;
  if (!loaded_) {
    error = "存储还没有准备好";
    return false;
  }
  if (entries.empty()) {
    error = "没有词语";
    return false;
  }
  if (lists.size() >= MaxLists) {
    error = "最多" + std::to_string(MaxLists) + "个词表，请先删掉一个";
    return false;
  }
  lists.push_back(WordList{name.empty() ? "我的词语" : name, entries, 1});
  Save();
  return true;
}

bool WordListStore::Remove(size_t index) {
  auto& lists = Record().lists;
  if (index >= lists.size()) return false;
  lists.erase(lists.begin() + static_cast<std::ptrdiff_t>(index));
  Save();
  return true;
}

int WordListStore::Level(size_t index) {
  auto& lists = Record().lists;
  if (index >= lists.size()) return 1;
  return std::clamp(lists[index].level, 1, static_cast<int>(lists[index].entries.size()));
}

void WordListStore::SetLevel(size_t index, int level) {
  auto& lists = Record().lists;
  if (index >= lists.size()) return;
  lists[index].level = std::clamp(level, 1, static_cast<int>(lists[index].entries.size()));
  Save();
}

std::string WordListName(const std::string& path) {
  std::string stem = std::filesystem::path(path).stem().string();
  std::string out;
  for (const auto& c : SplitUtf8(stem)) {
    if (!c.valid || c.codePoint < 0x20) continue;
    if (out.size() + c.bytes.size() > WordListStore::MaxNameBytes) break;
    out += std::string(c.bytes);
  }
  return out;
}

}  // namespace Vaskel
