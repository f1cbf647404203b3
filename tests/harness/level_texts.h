#pragma once
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_table_loader.h"
#include "data/gm_level_info1.h"
#include "data/gm_level_info2.h"
#include "data/gm_level_info3.h"
#include "data/gm_level_info4.h"
#include "harness/source_files.h"
#include "learning/level_tones_check.h"

namespace Vaskel::test {

// The text and pinyin of every level of the four modes, as authored; a table that does
// not read fails the test that asked.
inline std::vector<LevelTextRow> AuthoredLevelTexts() {
  std::vector<LevelTextRow> levels;
  auto add = [&levels]<class Row>(const Row*) {
    const std::string name(Row::TableName);
    const std::string text = ReadFileText(std::filesystem::path(PINYINRUN_SOURCE_DIR) /
                                          "assets/package/Assets/GameMain/GMResources/DataTables/Txt" / (name + ".txt"));
    std::vector<Row> rows;
    std::string error;
    EXPECT_TRUE(LoadTableRows(name + ".txt", std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                              rows, error))
        << error;
    for (const auto& row : rows) levels.push_back({name, row.Id(), row.Text, row.Spell});
  };
  add(static_cast<const GMLevelInfo1*>(nullptr));
  add(static_cast<const GMLevelInfo2*>(nullptr));
  add(static_cast<const GMLevelInfo3*>(nullptr));
  add(static_cast<const GMLevelInfo4*>(nullptr));
  return levels;
}

}  // namespace Vaskel::test
