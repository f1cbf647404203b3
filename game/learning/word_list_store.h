#pragma once
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "learning/word_list_importer.h"
#include "engine/json_fields.h"
#include "util/singleton.h"

namespace Vaskel {

// A class's own word list: its name (the file it came from), its entries in the
// order written, and the level its "My words" races have reached.
struct WordList {
  std::string name;
  std::vector<WordEntry> entries;
  int32_t level = 1;

  static constexpr auto Fields = std::tuple{vk::engine::Field("name", &WordList::name),
                                            vk::engine::Field("entries", &WordList::entries),
                                            vk::engine::Field("level", &WordList::level)};
};

struct WordListRecord {
  std::vector<WordList> lists;
  // What the last import said, wherever it came from (the corner, a dropped file, the
  // command line), so the corner can show it later.
  std::string lastImport;
  static constexpr auto Fields = std::tuple{vk::engine::Field("lists", &WordListRecord::lists),
                                            vk::engine::Field("lastImport", &WordListRecord::lastImport)};
};

// The imported word lists, in a store entry of their own.
class WordListStore : public Singleton<WordListStore> {
 public:
  static constexpr const char* SaveKey = "WordLists";
  static constexpr size_t MaxLists = 5;
  static constexpr size_t MaxNameBytes = 60;

  const std::vector<WordList>& Lists();
  // A list made of an import that was accepted; false with the reason (no room, no
  // entries) and nothing changed otherwise.
  bool Add(const std::string& name, const std::vector<WordEntry>& entries, std::string& error);
  bool Remove(size_t index);
  // The list of that name, if one is stored.
  std::optional<size_t> FindByName(const std::string& name);
  // Puts new entries in place of a list's, which starts again at its first level.
  bool Replace(size_t index, const std::vector<WordEntry>& entries, std::string& error);
  const std::string& LastImport() { return Record().lastImport; }
  void SetLastImport(const std::string& message);
  // The level of a list's next race, 1 to its entry count.
  int Level(size_t index);
  void SetLevel(size_t index, int level);
  void Reload() { loaded_ = false; }

 private:
  WordListRecord& Record();
  static void FillTones(std::vector<WordList>& lists);
  void Save();
  void Changed();

  WordListRecord record_;
  bool loaded_ = false;
};

// What importing one file came to: the importer's findings, and whether the list was
// stored (it is not when the file was refused or there was no room).
struct WordListFileImport {
  WordListImport result;
  bool stored = false;
  bool replaced = false;  // stored in place of a list of the same name
  std::string listName;
  // Read and checked, and a list of its name is stored already.
  bool SameNameStored();
  // One text for the parent: what was added, or every reason it was not.
  std::string Message() const;
};

// Reads a word list file (refusing one larger than the importer takes without reading
// it) and checks it against the package's pinyin dictionary; nothing is stored.
WordListFileImport ReadWordListFile(const std::string& path, const std::string& packageDir);
// The same for a list typed in, under the name given.
WordListFileImport ReadWordListText(const std::string& name, const std::string& text, const std::string& packageDir);
// Stores what was read and checked as a new list, or in place of the list of the same
// name when `replaceSameName` (otherwise a second list of that name would stand beside
// it, and the parent could not tell which is which). The message is kept as the last
// import's.
void StoreWordListImport(WordListFileImport& import, bool replaceSameName);
// Both steps at once.
WordListFileImport ImportWordListFile(const std::string& path, const std::string& packageDir,
                                      bool replaceSameName = false);

// A list's name from the file it was read from: the file name without its folder and
// extension, cut to WordListStore::MaxNameBytes on a character boundary.
std::string WordListName(const std::string& path);

}  // namespace Vaskel
