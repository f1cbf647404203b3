#pragma once
#include <array>
#include <filesystem>
#include <vector>
#include <string>

#include "ui/u_gui_form.h"

namespace Vaskel {

// What the corner is opened with: the page to show, and what the last word list
// import said (shown on the word lists page).
struct ParentCornerRequest {
  bool wordsPage = false;
  std::string importMessage;
};

// The parents' corner, behind the gate: play time of the last fourteen days as bars,
// the daily limit, battles played and won and the level reached per mode, the accuracy
// of the last twenty battles as a line, the syllables missed most, and whether
// rewarded videos are offered. Everything is drawn from ParentService when the corner
// opens and again after each change made in it.
class ParentCornerForm : public UGuiForm {
 public:
  static constexpr int Days = 14;
  static constexpr int Points = 20;
  static constexpr float BarMaxHeight = 190;
  static constexpr float PlotWidth = 880;
  static constexpr float PlotHeight = 170;
  static constexpr float DotInset = 30;
  static constexpr int ListRows = 5;
  static constexpr int MissedShown = 4;
  static constexpr int SegmentDots = 4;
  static constexpr std::array<const char*, 4> ModeNames{"拼音赛跑", "追逐大战", "打砖块", "叠叠高"};

  const char* TypeName() const override { return "ParentCornerForm"; }

  void ShowView();
  void OnLimitClick(int minutes);
  void OnVideosClick();
  void ShowPage(bool words);
  // The word lists page with what the last import said.
  void ShowImportResult(const std::string& message);
  // Asks before the list of that row goes.
  void OnRemoveClick(int row);
  static std::string RemoveQuestion(const std::string& name);
  // Adds the word list file of that row of the files found.
  void OnFileClick(int row);
  // Adds the file whose path was typed, or the list typed in by hand.
  void OnAddPathClick();
  void OnAddTypedClick();
  static constexpr const char* TypedListName = "手写的词语";
  bool ShowingWords() const { return wordsPage_; }

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnOpen(const vk::engine::UserData& userData) override;

 private:
  void ShowPlayChart();
  void ShowLimit();
  void ShowModes();
  void ShowAccuracy();
  void ShowMissed();
  void ShowVideos();
  void ShowFiles();
  void ShowWordLists();

  bool wordsPage_ = false;
  std::string importMessage_;
  std::vector<std::filesystem::path> files_;
  void Place(const std::string& objName, float x, float y, float w, float h);
};

}  // namespace Vaskel
