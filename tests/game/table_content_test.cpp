#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_row_catalogue.h"
#include "data/data_table_loader.h"
#include "data/param_value.h"
#include "entity/asset_utility.h"

using namespace Vaskel;

namespace {

const std::filesystem::path kTextDir =
    std::filesystem::path(PINYINRUN_SOURCE_DIR) / "assets/package/Assets/GameMain/GMResources/DataTables/Txt";

// A file that cannot be opened gives an empty vector, the same as an empty file, because the
// stream iterator equals the end iterator at once. Binary mode keeps line endings and compiled
// bytes untouched.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class Row>
std::vector<Row> LoadAuthored() {
  const auto path = kTextDir / (std::string(Row::TableName) + ".txt");
  std::vector<Row> rows;
  std::string error;
  // EXPECT, not ASSERT: a fatal assertion needs a void function, and this one returns rows. After
  // a parse failure the test is marked failed but carries on with whatever rows holds.
  EXPECT_TRUE(LoadTableRows(path.filename().string(), ReadBytes(path), rows, error)) << error;
  return rows;
}

const std::set<std::string>& Syllables() {
  static const std::set<std::string> syllables = [] {
    std::set<std::string> s;
    std::ifstream in(std::filesystem::path(PINYINRUN_SOURCE_DIR) / "assets/package/Assets/GameMain/GMResources/Pinyin/Syllables.txt");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      for (std::string w; words >> w;) s.insert(w);
    }
    return s;
  }();
  return syllables;
}

// The eight marks the modes strip or keep, as UTF-8.
const std::vector<std::string> kMarks = {"，", "。", "？", "！", ",", ".", "?", "!"};

// Splits UTF-8 text into code points (as strings).
std::vector<std::string> CodePoints(std::string_view s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the width: 'a' is below 0x80, so 1; "ü" starts with 0xC3, and 0xC3 >> 5
    // is 0x6, so 2; "，" starts with 0xEF, and 0xEF >> 4 is 0xE, so 3. Anything else counts as 4.
    // The text is assumed to be well-formed UTF-8.
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
    // substr stops at the end of the text, so a sequence cut short there gives a shorter last
    // piece instead of reading beyond it.
    out.emplace_back(s.substr(i, len));
    i += len;
  }
  return out;
}

bool IsMark(const std::string& cp) {
  for (const auto& m : kMarks)
    if (cp == m) return true;
  return false;
}

// Checks one level row; answers the problems found, empty when well formed.
std::string CheckLevel(std::string_view text, std::string_view spell) {
  std::ostringstream problems;
  const auto chars = CodePoints(text);
  // Returning here also keeps chars.front() below valid, since front() on an empty vector is
  // undefined.
  if (chars.empty()) return "empty Text";
  if (IsMark(chars.front())) problems << "Text begins with a punctuation mark; ";
  std::vector<std::string> textMarks, spellMarks;
  size_t characters = 0;
  for (const auto& cp : chars) {
    // Marks are tested first because the ASCII ones are also one byte long. Any other single byte,
    // digits and spaces included, is reported as a letter, and any other multi-byte code point
    // counts as a character.
    if (IsMark(cp)) textMarks.push_back(cp);
    else if (cp.size() == 1) problems << "Text holds the letter '" << cp << "'; ";
    else ++characters;
  }
  size_t syllables = 0;
  size_t start = 0;
  // The comparison is <= so that an empty Spell or a trailing bar still yields a piece. For "e|"
  // the second round starts at 2, which equals the size, and gets an empty piece, which is then
  // reported because the syllable set never holds an empty string.
  while (start <= spell.size()) {
    size_t bar = spell.find('|', start);
    std::string_view piece = spell.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    // Marks trail their syllable: "guang，".
    auto cps = CodePoints(piece);
    std::string letters;
    bool markSeen = false;
    for (const auto& cp : cps) {
      if (IsMark(cp)) {
        spellMarks.push_back(cp);
        // From here on letters are refused in this piece. In "，hao" the mark comes first, so h, a
        // and o are each reported and letters stays empty.
        markSeen = true;
      } else if (cp.size() == 1 && cp[0] >= 'a' && cp[0] <= 'z' && !markSeen) {
        letters += cp;
      } else {
        // "lü" ends up here because ü takes two bytes, and "Lv" because L lies outside a to z. The
        // offending code point is left out of letters, so the syllable lookup sees only the rest.
        problems << "Spell piece \"" << piece << "\" holds '" << cp << "'; ";
      }
    }
    if (!Syllables().contains(letters)) problems << "\"" << letters << "\" is not a Mandarin syllable; ";
    ++syllables;
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  // Marks are in neither count: "床前明月光，" has five characters, and its Spell has five pieces, the
  // last being "guang，".
  if (syllables != characters)
    problems << syllables << " syllable(s) for " << characters << " character(s); ";
  // The marks must agree in order and in exact form; a full-width "，" does not match an ASCII ",".
  if (textMarks != spellMarks) problems << "punctuation of Text and Spell differ; ";
  return problems.str();
}

TEST(LevelChecker, CatchesTheFaultsItLooksFor) {
  // With an empty set every row would be reported, and the bad rows below would pass for the wrong
  // reason.
  ASSERT_GT(Syllables().size(), 380u);
  EXPECT_EQ(CheckLevel("床前明月光，", "chuang|qian|ming|yue|guang，"), "");
  EXPECT_EQ(CheckLevel("鹅，鹅，鹅，", "e，|e，|e，"), "");
  const std::pair<std::string_view, std::string_view> bad[] = {
      {"长城", "chang"},             // count
      {"长城", "chang|cehng"},       // not a syllable
      {"绿色", "lü|se"},             // ü instead of v
      {"绿色", "Lv|se"},             // upper case
      {"，你好", "ni|hao"},           // leading mark
      {"你好！", "ni|hao"},           // mark missing from Spell
      {"你好", "ni|，hao"},           // mark not trailing
  };
  for (auto [text, spell] : bad) {
    SCOPED_TRACE(std::string(text) + " " + std::string(spell));
    EXPECT_NE(CheckLevel(text, spell), "");
  }
}

// Checks one mode's level table and returns its row count for the summary. The character limits
// are inclusive and leave marks out, so "鹅，鹅，鹅，" counts as three.
template <class Row>
size_t CheckLevelTable(size_t minimum, size_t minChars, size_t maxChars) {
  const auto rows = LoadAuthored<Row>();
  EXPECT_GE(rows.size(), minimum) << Row::TableName;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(Row::TableName) + " id " + std::to_string(row.Id()) + " " + row.Text);
    EXPECT_EQ(CheckLevel(row.Text, row.Spell), "");
    size_t characters = 0;
    for (const auto& cp : CodePoints(row.Text)) characters += IsMark(cp) ? 0 : 1;
    EXPECT_GE(characters, minChars);
    EXPECT_LE(characters, maxChars);
  }
  // Ids run 1..n: a gap would make a level unreachable by number.
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].Id(), static_cast<int>(i + 1)) << Row::TableName;
  return rows.size();
}

TEST(LevelContent, EveryLevelIsWellFormed) {
  const size_t match = CheckLevelTable<GMLevelInfo1>(60, 1, 8);
  const size_t pursuit = CheckLevelTable<GMLevelInfo2>(60, 1, 8);
  const size_t brick = CheckLevelTable<GMLevelInfo3>(60, 2, 4);
  const size_t stack = CheckLevelTable<GMLevelInfo4>(40, 1, 8);
  std::cout << "levels per mode: match " << match << ", pursuit " << pursuit << ", hit-brick " << brick << ", stack "
            << stack << "\n";
  // Properties go into the test report as well, so the counts can be read without parsing the
  // console output.
  RecordProperty("levels_match", static_cast<int>(match));
  RecordProperty("levels_pursuit", static_cast<int>(pursuit));
  RecordProperty("levels_hitbrick", static_cast<int>(brick));
  RecordProperty("levels_stack", static_cast<int>(stack));
}

TEST(LevelContent, ReadingsOfCharactersWithSeveralSoundsAreTheOnesMeant) {
  struct Known {
    std::string_view text, spell;
  };
  // CheckLevel cannot catch a wrong reading, because both readings are real syllables: 长 is chang
  // in 长城 but zhang in 长大, and 乐 is le in 快乐 but yue in 音乐. Only fixed expectations can.
  const Known known[] = {{"长城", "chang|cheng"},          {"快乐", "kuai|le"},
                         {"我去银行", "wo|qu|yin|hang"},   {"红红的太阳", "hong|hong|de|tai|yang"},
                         {"我长大了", "wo|zhang|da|le"},   {"弟弟睡觉了", "di|di|shui|jiao|le"},
                         {"音乐", "yin|yue"},              {"游乐场", "you|le|chang"},
                         {"春眠不觉晓，", "chun|mian|bu|jue|xiao，"}, {"更上一层楼。", "geng|shang|yi|ceng|lou。"},
                         {"一行白鹭上青天。", "yi|hang|bai|lu|shang|qing|tian。"}, {"春去花还在，", "chun|qu|hua|hai|zai，"}};
  std::map<std::string, std::string> all;
  auto collect = [&](const auto& rows) {
    // Assignment overwrites, so when a Text occurs in more than one table, the Spell collected
    // last is the one compared.
    for (const auto& r : rows) all[r.Text] = r.Spell;
  };
  collect(LoadAuthored<GMLevelInfo1>());
  collect(LoadAuthored<GMLevelInfo2>());
  collect(LoadAuthored<GMLevelInfo3>());
  collect(LoadAuthored<GMLevelInfo4>());
  for (auto [text, spell] : known) {
    SCOPED_TRACE(text);
    // This must come before the lookup below, since operator[] would insert an empty Spell for a
    // missing Text.
    ASSERT_TRUE(all.contains(std::string(text)));
    EXPECT_EQ(all[std::string(text)], spell);
  }
}

TEST(TableContent, EveryTableParsesAndHasRows) {
  // The row type is the lambda's template argument, so it is called once for each type in the
  // catalogue.
  ForEachDataRowClass([&]<class Row>() {
    SCOPED_TRACE(Row::TableName);
    EXPECT_FALSE(LoadAuthored<Row>().empty());
  });
}

TEST(TableContent, ValuesTheGameDependsOn) {
  const auto heroes = LoadAuthored<GMHeroInfo>();
  std::set<int> heroIds;
  for (const auto& h : heroes) {
    heroIds.insert(h.Id());
    EXPECT_FALSE(h.Name.empty());
    EXPECT_FALSE(h.Icon.empty());
    EXPECT_FALSE(h.HeadCode.empty());
    // Types 2 and 3 show the police and thief models: a hero of those types would
    // never look like the hero the child picked in the shop.
    EXPECT_EQ(h.HeroType, 1) << "hero " << h.Id();
  }
  // Ids 1 to 9 are required; further heroes are allowed.
  for (int id = 1; id <= 9; ++id) EXPECT_TRUE(heroIds.contains(id)) << "hero " << id;
  EXPECT_EQ(heroes[0].Id(), 1);
  EXPECT_EQ(heroes[0].Type, 1);
  EXPECT_LE(heroes[0].UnLockNum, 0);

  std::map<std::string, std::string> init;
  // emplace keeps the first value when a key is repeated.
  for (const auto& r : LoadAuthored<GMInitInfo>()) init.emplace(r.Key, r.Value);
  for (auto key : {"DefaultHeroId", "Diamond", "Gold", "AdGetDiamond", "AdGetGold"}) EXPECT_TRUE(init.contains(key)) << key;
  EXPECT_EQ(init["DefaultHeroId"], "1");

  int pool0 = 0;
  for (const auto& n : LoadAuthored<GMNameInfo>()) pool0 += n.Type == 0;
  EXPECT_GE(pool0, 30);

  // Early robots must be beatable: the lowest accuracy band of every mode starts below 0.4.
  const auto params = LoadAuthored<GMParamInfo>();
  // Stops the test before rows 0 to 4 are indexed. The loop below then ties position to id, so
  // params[0] really is parameter 1.
  ASSERT_GE(params.size(), 5u);
  for (int id = 1; id <= 5; ++id) EXPECT_EQ(params[id - 1].Id(), id);
  std::string paramError;
  auto rates = ParamValue::ParseCorrectRates(1, params[0].Value, paramError);
  ASSERT_TRUE(rates) << paramError;
  for (const auto& range : *rates) {
    EXPECT_LT(range.low, 0.4f);
    EXPECT_LE(range.low, range.high);
  }
  EXPECT_TRUE(ParamValue::ParseModeFloats(2, params[1].Value, paramError)) << paramError;
  for (int id = 3; id <= 5; ++id) EXPECT_TRUE(DataTableExtension::ParseFloat(params[id - 1].Value)) << id;

  const auto modesRows = LoadAuthored<GMBattlePatternInfo>();
  ASSERT_EQ(modesRows.size(), 4u);
  for (size_t i = 1; i < modesRows.size(); ++i) EXPECT_GT(modesRows[i].Condition, modesRows[i - 1].Condition);
  // The numbered accessor must reach the same text as the named column.
  EXPECT_EQ(*modesRows[1].GetTitleUrl(1).value, modesRows[1].TitleUrl1);

  const auto exp = LoadAuthored<GMPlayerExpInfo>();
  ASSERT_GE(exp.size(), 60u);
  // Strictly rising: two neighbouring levels with equal Exp fail as well.
  for (size_t i = 1; i < exp.size(); ++i) EXPECT_GT(exp[i].Exp, exp[i - 1].Exp);

  EXPECT_EQ(LoadAuthored<GMCheckinInfo>().size(), 7u);
  EXPECT_EQ(LoadAuthored<GMLearningPointInfo>().size(), 5u);
  EXPECT_GE(LoadAuthored<GMAEnergyInfo>().size(), 50u);
  EXPECT_GE(LoadAuthored<GMAIntelligenceInfo>().size(), 50u);
  EXPECT_GE(LoadAuthored<GMAMoralityInfo>().size(), 50u);

  std::set<int> sounds, uiSounds, forms, entities, events;
  for (const auto& r : LoadAuthored<GMSoundInfo>()) sounds.insert(r.Id());
  for (const auto& r : LoadAuthored<GMUISoundInfo>()) uiSounds.insert(r.Id());
  for (const auto& r : LoadAuthored<GMUIFormInfo>()) forms.insert(r.Id());
  for (const auto& r : LoadAuthored<GMEntityInfo>()) entities.insert(r.Id());
  // Statistics events are collected by their EventId column, not by row id as in the other sets.
  for (const auto& r : LoadAuthored<GMZJStatisticsInfo>()) events.insert(r.EventId);
  for (int id : {1000, 1001, 1002, 1003, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1015, 1016, 1017, 1018,
                 1019, 1020, 1021})
    EXPECT_TRUE(sounds.contains(id)) << "sound " << id;
  // The home screen starts 1017 and a battle 1018 as music: both must loop.
  for (const auto& r : LoadAuthored<GMSoundInfo>()) {
    // An absent row would slip through this loop, but the sound list above already requires all
    // three ids.
    if (r.Id() == 1000 || r.Id() == 1017 || r.Id() == 1018) {
      EXPECT_EQ(r.IsLoop, 1) << "music " << r.Id();
    }
  }
  EXPECT_TRUE(uiSounds.contains(1009));
  for (int id : {100, 101, 102, 103, 105, 106, 108, 111, 112, 132, 133, 134, 135, 136, 1000})
    EXPECT_TRUE(forms.contains(id)) << "form " << id;
  for (int id : {0, 901, 1001, 1002, 1003, 1004, 1005, 2001, 3001, 4001, 5001, 6001})
    EXPECT_TRUE(entities.contains(id)) << "entity type " << id;
  for (int id : {1000, 1001, 1002, 1003, 1004, 3000, 3001, 3002, 4000, 4001, 5000, 5001, 5002, 6000, 6001, 6002, 6003,
                 6004, 6005, 6006, 6007, 7000, 7001, 7002})
    EXPECT_TRUE(events.contains(id)) << "statistics event " << id;
}

// The build compiles every text table into the package; both forms must hold the
// same rows, which also proves the compiled form loads.
TEST(PackagedTables, BothFormsOfAll35TablesLoadAndAgree) {
  int tables = 0;
  ForEachDataRowClass([&]<class Row>() {
    SCOPED_TRACE(Row::TableName);
    ++tables;
    const std::filesystem::path package(PINYINRUN_PACKAGE_DIR);
    const auto textAsset = AssetUtility::GetDataTableAsset(Row::TableName, LoadType::Text);
    const auto bytesAsset = AssetUtility::GetDataTableAsset(Row::TableName, LoadType::Bytes);
    std::vector<Row> text, binary;
    std::string error;
    // A fatal assertion leaves only this lambda, not the whole test.
    ASSERT_TRUE(LoadTableRows(textAsset, ReadBytes(package / textAsset), text, error)) << error;
    ASSERT_TRUE(LoadTableRows(bytesAsset, ReadBytes(package / bytesAsset), binary, error)) << error;
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.size(), binary.size());
    // Writing both again must give identical bytes: every column survived.
    EXPECT_EQ(WriteBinaryTable(text), WriteBinaryTable(binary));
  });
  // Catches a row type added to the catalogue but not to the name list, or the reverse.
  EXPECT_EQ(tables, static_cast<int>(DataTableNameList::DataTableNames.size()));

  const std::filesystem::path package(PINYINRUN_PACKAGE_DIR);
  // Agreement between the forms would not reveal a mistake they share, so a few compiled values
  // are compared with literals.
  std::vector<GMHeroInfo> heroes;
  std::vector<GMSoundInfo> sounds;
  std::string error;
  const auto heroAsset = AssetUtility::GetDataTableAsset("HeroInfo", LoadType::Bytes);
  ASSERT_TRUE(LoadTableRows(heroAsset, ReadBytes(package / heroAsset), heroes, error)) << error;
  EXPECT_EQ(heroes[0].Id(), 1);
  EXPECT_EQ(heroes[0].Name, "小明");
  const auto soundAsset = AssetUtility::GetDataTableAsset("SoundInfo", LoadType::Bytes);
  ASSERT_TRUE(LoadTableRows(soundAsset, ReadBytes(package / soundAsset), sounds, error)) << error;
  auto home = std::find_if(sounds.begin(), sounds.end(), [](const auto& s) { return s.Id() == 1017; });
  ASSERT_NE(home, sounds.end());
  EXPECT_EQ(home->AssetName, "bgm_home");
  EXPECT_FLOAT_EQ(home->Volume, 0.5f);
}

}  // namespace
