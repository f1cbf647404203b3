#include "learning/word_list_store.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/event_pool.h"
#include "framework/resource.h"
#include "profile/stored_record.h"
#include "startup/game_entry_base.h"
#include "profile/ui_change_event_args.h"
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
    FillTones(lists);
    loaded_ = true;
  }
  return record_;
}

void WordListStore::FillTones(std::vector<WordList>& lists) {
  // Lists imported before their tones were kept get the readings an import chooses now,
  // so the voice says them by their pinyin too.
  bool missing = false;
  for (const auto& list : lists)
    for (const auto& entry : list.entries) missing = missing || entry.toned.empty();
  auto* resource = GameEntryBase::Resource();
  if (!missing || !resource) return;
  PinyinDictionary dictionary;
  std::string error;
  if (!dictionary.Load(resource->ReadOnlyPath().string(), error)) return;
  for (auto& list : lists)
    for (auto& entry : list.entries)
      if (entry.toned.empty()) entry.toned = ChooseTonedSpelling(entry.text, entry.spell, dictionary);
}

void WordListStore::Save() {
  if (loaded_) SaveStoredRecord(SaveKey, record_);
}

void WordListStore::Changed() {
  Save();
  // The home screen has a card per list.
  if (auto* events = GameEntryBase::Event()) events->Fire(this, UIChangeEventArgs(UiChangeType::ExpChange));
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
  Changed();
  return true;
}

bool WordListStore::Remove(size_t index) {
  auto& lists = Record().lists;
  if (index >= lists.size()) return false;
  lists.erase(lists.begin() + static_cast<std::ptrdiff_t>(index));
  Changed();
  return true;
}

std::optional<size_t> WordListStore::FindByName(const std::string& name) {
  const auto& lists = Record().lists;
  for (size_t i = 0; i < lists.size(); ++i)
    if (lists[i].name == name) return i;
  return std::nullopt;
}

bool WordListStore::Replace(size_t index, const std::vector<WordEntry>& entries, std::string& error) {
  auto& lists = Record().lists;
  if (!loaded_ || index >= lists.size()) {
    error = "存储还没有准备好";
    return false;
  }
  if (entries.empty()) {
    error = "没有词语";
    return false;
  }
  lists[index].entries = entries;
  lists[index].level = 1;
  Changed();
  return true;
}

void WordListStore::SetLastImport(const std::string& message) {
  Record().lastImport = message;
  Save();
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

bool WordListFileImport::SameNameStored() {
  return result.Ok() && WordListStore::Instance().FindByName(listName).has_value();
}

std::string WordListFileImport::Message() const {
  if (replaced)
    return "已替换词表“" + listName + "”，共" + std::to_string(result.entries.size()) + "个词语";
  if (stored)
    return "已加入词表“" + listName + "”，共" + std::to_string(result.entries.size()) + "个词语";
  return "词表没有加入：\n" + result.Report();
}

WordListFileImport ReadWordListFile(const std::string& path, const std::string& packageDir) {
  WordListFileImport out;
  out.listName = WordListName(path);
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || !std::filesystem::is_regular_file(path, ec)) {
    out.result.fileError = "读不到文件：" + path;
    return out;
  }
  if (size > WordListImporter::MaxBytes) {
    out.result.fileError = "文件太大（最多" + std::to_string(WordListImporter::MaxBytes / 1024) + " KB）";
    return out;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    out.result.fileError = "读不到文件：" + path;
    return out;
  }
  WordListFileImport read = ReadWordListText(out.listName, bytes, packageDir);
  return read;
}

WordListFileImport ReadWordListText(const std::string& name, const std::string& text, const std::string& packageDir) {
  WordListFileImport out;
  out.listName = name;
  PinyinDictionary dictionary;
  std::string error;
  if (!dictionary.Load(packageDir, error)) {
    out.result.fileError = "游戏的拼音文件坏了：" + error;
    return out;
  }
  out.result = WordListImporter::Import(text, dictionary);
  return out;
}

void StoreWordListImport(WordListFileImport& import, bool replaceSameName) {
  auto& store = WordListStore::Instance();
  if (import.result.Ok() && !import.stored) {
    std::string error;
    const auto same = replaceSameName ? store.FindByName(import.listName) : std::nullopt;
    const bool ok = same ? store.Replace(*same, import.result.entries, error)
                         : store.Add(import.listName, import.result.entries, error);
    if (ok) {
      import.stored = true;
      import.replaced = same.has_value();
    } else {
      import.result.fileError = error;
    }
  }
  store.SetLastImport(import.Message());
}

WordListFileImport ImportWordListFile(const std::string& path, const std::string& packageDir, bool replaceSameName) {
  WordListFileImport out = ReadWordListFile(path, packageDir);
  StoreWordListImport(out, replaceSameName);
  return out;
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
