#pragma once
#include <map>
#include <string>
#include <string_view>

namespace Vaskel {

// The pinyin of every level as school writes it ("lǜ|sè"), kept in a file of its own
// beside the level tables so theirs keep their columns. Rows: table, id, text, toned
// spelling, and for a character whose reading the text needs differs from the Unicode
// Han database's one reading, that character and reading ("迹 jì").
class LevelTones {
 public:
  static constexpr const char* Asset = "Assets/GameMain/GMResources/Pinyin/LevelTones.txt";
  struct Row {
    std::string table;
    int id = 0;
    std::string text, toned, reading;
  };

  // The game's: read from the package on first use.
  static const LevelTones& Instance();
  // False with the reason when a line is malformed.
  bool LoadFromText(std::string_view text, std::string& error);

  // The toned spelling of a level text; empty when the file has none.
  std::string Toned(const std::string& text) const;
  const std::map<std::string, Row>& Rows() const { return byText_; }
  // Lines read; a text several tables share is one row of Rows().
  size_t Count() const { return count_; }

 private:
  std::map<std::string, Row> byText_;
  size_t count_ = 0;
};

}  // namespace Vaskel
