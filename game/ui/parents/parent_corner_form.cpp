#include "ui/parents/parent_corner_form.h"

#include <algorithm>
#include <cmath>

#include "battle/game_service.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "engine/ui_input_field.h"
#include "engine/ui_rect_transform.h"
#include "learning/mistake_book.h"
#include "profile/parent_service.h"
#include "learning/word_list_store.h"
#include "startup/game_entry.h"
#include "ui/parents/word_list_drop.h"
#include "ui/parents/word_list_files.h"
#include "ui/pause_form.h"
#include "ui/ui_extension.h"

namespace Vaskel {

namespace {
int WholeMinutes(double seconds) { return static_cast<int>(std::floor(std::max(0.0, seconds) / 60.0)); }

// "2026-12-24" -> "24": the bars are labelled by the day of the month.
void SetChildText(vk::engine::SceneObject& row, const char* child, const std::string& value) {
  if (auto* o = row.FindDescendant(child))
    if (auto* t = o->GetComponent<vk::engine::Text>()) t->text = value;
}

std::string DayOfMonth(const std::string& day) {
  if (day.size() < 10) return day;
  return day[8] == '0' ? day.substr(9, 1) : day.substr(8, 2);
}
}  // namespace

void ParentCornerForm::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  BindButton("Content/BtnClose", [this] { Close(true); });
  for (int minutes : ParentService::LimitChoices)
    BindButton("Content/PageOverview/LimitCard/Limit_" + std::to_string(minutes), [this, minutes] { OnLimitClick(minutes); });
  BindButton("Content/PageOverview/VideosCard/BtnVideos", [this] { OnVideosClick(); });
  BindButton("Content/TabOverview", [this] { ShowPage(false); });
  BindButton("Content/TabWords", [this] { ShowPage(true); });
  for (int i = 0; i < ListRows; ++i)
    BindButton("Content/PageWords/ListsCard/List" + std::to_string(i) + "/BtnRemove", [this, i] { OnRemoveClick(i); });
  for (int i = 0; i < static_cast<int>(WordListFiles::MostShown); ++i)
    BindButton("Content/PageWords/FilesCard/File" + std::to_string(i), [this, i] { OnFileClick(i); });
  BindButton("Content/PageWords/AddCard/BtnAddPath", [this] { OnAddPathClick(); });
  BindButton("Content/PageWords/AddCard/BtnAddTyped", [this] { OnAddTypedClick(); });
}

void ParentCornerForm::OnOpen(const vk::engine::UserData& userData) {
  UGuiForm::OnOpen(userData);
  const auto* request = std::any_cast<ParentCornerRequest>(&userData);
  importMessage_ = request ? request->importMessage : std::string();
  ShowView();
  ShowPage(request && request->wordsPage);
}

void ParentCornerForm::ShowPage(bool words) {
  wordsPage_ = words;
  if (auto* o = GetObject("PageOverview")) o->SetActive(!words);
  if (auto* o = GetObject("PageWords")) o->SetActive(words);
  for (auto [name, on] : {std::pair{"TabOverview", !words}, std::pair{"TabWords", words}}) {
    auto* tab = GetObject(name);
    if (auto* img = tab ? tab->GetComponent<vk::engine::Image>() : nullptr)
      img->sprite = on ? "Common/btn_yellow" : "Common/btn_grey";
  }
  if (words) ShowWordLists();
}

void ParentCornerForm::ShowImportResult(const std::string& message) {
  importMessage_ = message;
  ShowPage(true);
}

void ParentCornerForm::OnRemoveClick(int row) {
  auto& store = WordListStore::Instance();
  if (row < 0 || row >= static_cast<int>(store.Lists().size())) return;
  // A list and the level its races reached cannot come back: the parent says so first.
  QuestionData question;
  question.question = RemoveQuestion(store.Lists()[static_cast<size_t>(row)].name);
  question.yes = "删掉";
  question.no = "不删";
  vk::engine::Ref<ParentCornerForm> self(this);
  const std::string name = store.Lists()[static_cast<size_t>(row)].name;
  question.onYes = [self, name] {
    auto& lists = WordListStore::Instance();
    // The rows may have moved while the question was up: the list is found by name.
    if (const auto index = lists.FindByName(name)) lists.Remove(*index);
    if (auto* form = self.Get()) form->ShowWordLists();
  };
  if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::PauseForm, question);
}

void ParentCornerForm::OnFileClick(int row) {
  if (row < 0 || row >= static_cast<int>(files_.size())) return;
  WordListDrop::ImportAndShow({files_[static_cast<size_t>(row)].string()});
}

namespace {
vk::engine::InputField* Field(ParentCornerForm& form, const std::string& name) {
  auto* o = form.GetObject(name);
  return o ? o->GetComponent<vk::engine::InputField>() : nullptr;
}

std::string Trimmed(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n\"'");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n\"'");
  return text.substr(first, last - first + 1);
}
}  // namespace

void ParentCornerForm::OnAddPathClick() {
  auto* field = Field(*this, "mPathField");
  std::string path = field ? Trimmed(field->GetText()) : std::string();
  if (path.empty()) {
    ShowImportResult("请先输入文件的路径，例如：~/下载/一年级.txt");
    return;
  }
  // "~" is the home folder, as a parent types it in a terminal.
  if (path == "~" || path.rfind("~/", 0) == 0) path = WordListFiles::Home().string() + path.substr(1);
  field->SetText("");
  WordListDrop::ImportAndShow({path});
}

void ParentCornerForm::OnAddTypedClick() {
  auto* field = Field(*this, "mTypedField");
  const std::string typed = field ? Trimmed(field->GetText()) : std::string();
  if (typed.empty()) {
    ShowImportResult("请先写下词语，用空格隔开，例如：苹果 小花 太阳");
    return;
  }
  field->SetText("");
  WordListDrop::ImportTextAndShow(TypedListName, typed);
}

void ParentCornerForm::ShowFiles() {
  files_ = WordListFiles::Find(WordListFiles::Home());
  if (auto* none = GetObject("mNoFileTF")) none->SetActive(files_.empty());
  for (int i = 0; i < static_cast<int>(WordListFiles::MostShown); ++i) {
    auto* row = GetObject("File" + std::to_string(i));
    if (!row) continue;
    const bool shown = i < static_cast<int>(files_.size());
    row->SetActive(shown);
    // The folder with the name: two files of one name in two folders stay apart.
    if (shown) {
      const auto& file = files_[static_cast<size_t>(i)];
      SetChildText(*row, "FileName", file.parent_path().filename().string() + " / " + file.filename().string());
    }
  }
}

std::string ParentCornerForm::RemoveQuestion(const std::string& name) { return "删掉词表“" + name + "”吗？"; }

void ParentCornerForm::ShowWordLists() {
  auto& store = WordListStore::Instance();
  // A list added from the command line, or in an earlier run, is the last one too.
  const std::string& last = importMessage_.empty() ? store.LastImport() : importMessage_;
  SetText("mImportTF", last.empty() ? "还没有添加过" : last);
  ShowFiles();
  const auto& lists = store.Lists();
  if (auto* none = GetObject("mNoListTF")) none->SetActive(lists.empty());
  for (int i = 0; i < ListRows; ++i) {
    auto* row = GetObject("List" + std::to_string(i));
    if (!row) continue;
    const bool shown = i < static_cast<int>(lists.size());
    row->SetActive(shown);
    if (!shown) continue;
    const auto& list = lists[static_cast<size_t>(i)];
    SetChildText(*row, "ListName", list.name);
    SetChildText(*row, "ListCount", std::to_string(list.entries.size()) + "个词 · 第" +
                     std::to_string(store.Level(static_cast<size_t>(i))) + "个");
  }
}

void ParentCornerForm::ShowView() {
  ShowPlayChart();
  ShowLimit();
  ShowModes();
  ShowAccuracy();
  ShowMissed();
  ShowVideos();
}

void ParentCornerForm::OnLimitClick(int minutes) {
  ParentService::Instance().SetLimitMinutes(minutes);
  ShowLimit();
}

void ParentCornerForm::OnVideosClick() {
  auto& parents = ParentService::Instance();
  parents.SetVideosAllowed(!parents.VideosAllowed());
  ShowVideos();
}

void ParentCornerForm::Place(const std::string& objName, float x, float y, float w, float h) {
  auto* obj = GetObject(objName);
  auto* rt = obj ? obj->GetComponent<vk::engine::RectTransform>() : nullptr;
  if (!rt) return;
  rt->anchoredPosition = {x, y};
  rt->sizeDelta = {w, h};
}

void ParentCornerForm::ShowPlayChart() {
  auto& parents = ParentService::Instance();
  const auto days = parents.LastDays(Days);
  double most = 0;
  for (const auto& d : days) most = std::max(most, parents.SecondsOn(d));
  // The scale never shrinks below half an hour, so ten minutes looks like ten minutes.
  const double scale = std::max(most, 30.0 * 60.0);
  for (int i = 0; i < Days; ++i) {
    const std::string n = std::to_string(i);
    const double seconds = i < static_cast<int>(days.size()) ? parents.SecondsOn(days[i]) : 0;
    auto* bar = GetObject("Bar" + n);
    auto* rt = bar ? bar->GetComponent<vk::engine::RectTransform>() : nullptr;
    const float h = static_cast<float>(BarMaxHeight * seconds / scale);
    if (rt) rt->sizeDelta.y = seconds > 0 ? std::max(h, 6.0f) : 0.0f;
    if (auto* min = GetObject("Min" + n))
      if (auto* mrt = min->GetComponent<vk::engine::RectTransform>(); mrt && rt)
        mrt->anchoredPosition.y = rt->anchoredPosition.y + rt->sizeDelta.y + 6;
    SetText("Min" + n, seconds > 0 ? std::to_string(WholeMinutes(seconds)) : "");
    SetText("Day" + n, i < static_cast<int>(days.size()) ? DayOfMonth(days[i]) : "");
  }
}

void ParentCornerForm::ShowLimit() {
  auto& parents = ParentService::Instance();
  const int limit = parents.LimitMinutes();
  for (int minutes : ParentService::LimitChoices) {
    auto* obj = GetObject("Limit_" + std::to_string(minutes));
    if (auto* img = obj ? obj->GetComponent<vk::engine::Image>() : nullptr)
      img->sprite = minutes == limit ? "Common/btn_green" : "Common/btn_grey";
  }
  std::string today = "今天玩了" + std::to_string(WholeMinutes(parents.TodaySeconds())) + "分钟";
  if (limit > 0) today += " / " + std::to_string(static_cast<int>(parents.TodayAllowanceSeconds() / 60)) + "分钟";
  SetText("mTodayTF", today);
}

void ParentCornerForm::ShowModes() {
  auto& parents = ParentService::Instance();
  auto& game = GameService::Instance();
  int most = 1;
  for (int m = 1; m <= 4; ++m) most = std::max(most, parents.ModeStats(m).played);
  constexpr float barWidth = 330;
  for (int m = 1; m <= 4; ++m) {
    auto* row = GetObject("Mode" + std::to_string(m));
    if (!row) continue;
    const ModePlay stats = parents.ModeStats(m);
    auto width = [row](const char* child, float w) {
      if (auto* o = row->FindDescendant(child))
        if (auto* rt = o->GetComponent<vk::engine::RectTransform>()) rt->sizeDelta.x = w;
    };
    SetChildText(*row, "Name", ModeNames[m - 1]);
    SetChildText(*row, "Level", "第" + std::to_string(std::max(1, game.GetGameLevel(static_cast<GameMode>(m)))) + "关");
    SetChildText(*row, "Count", "赢" + std::to_string(stats.won) + " / 玩" + std::to_string(stats.played));
    width("Played", barWidth * static_cast<float>(stats.played) / static_cast<float>(most));
    width("Won", barWidth * static_cast<float>(stats.won) / static_cast<float>(most));
  }
}

void ParentCornerForm::ShowAccuracy() {
  const auto recent = ParentService::Instance().RecentAccuracy();
  const int n = static_cast<int>(std::min<size_t>(recent.size(), Points));
  if (auto* none = GetObject("mNoBattleTF")) none->SetActive(n == 0);
  // Points spread over the width, the newest at the right end; the first stands in
  // from the axis labels, which a dot at 100 % or 0 % would otherwise cover.
  auto point = [&](int i) {
    const float span = PlotWidth - DotInset;
    const float x = n <= 1 ? PlotWidth / 2 : DotInset + span * static_cast<float>(i) / static_cast<float>(Points - 1);
    const float y = PlotHeight * std::clamp(recent[recent.size() - n + i], 0.0f, 100.0f) / 100.0f;
    return std::pair{x, y};
  };
  for (int i = 0; i < Points; ++i) {
    auto* dot = GetObject("Dot" + std::to_string(i));
    if (!dot) continue;
    dot->SetActive(i < n);
    if (i < n) {
      auto [x, y] = point(i);
      Place("Dot" + std::to_string(i), x, y, 30, 30);
    }
  }
  // The UI draws no rotated pictures, so the line between two points is a row of dots.
  for (int i = 0; i + 1 < Points; ++i) {
    for (int k = 0; k < SegmentDots; ++k) {
      const std::string name = "Seg" + std::to_string(i) + "_" + std::to_string(k);
      auto* seg = GetObject(name);
      if (!seg) continue;
      const bool shown = i + 1 < n;
      seg->SetActive(shown);
      if (!shown) continue;
      auto [x0, y0] = point(i);
      auto [x1, y1] = point(i + 1);
      const float t = static_cast<float>(k + 1) / static_cast<float>(SegmentDots + 1);
      Place(name, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 12, 12);
    }
  }
}

void ParentCornerForm::ShowMissed() {
  // The syllables typed wrong most often, with what the child typed instead most.
  auto entries = MistakeBook::Instance().Entries();
  std::stable_sort(entries.begin(), entries.end(),
                   [](const GMMistakeEntry& a, const GMMistakeEntry& b) { return a.mWrong > b.mWrong; });
  std::string shown;
  int count = 0;
  for (const auto& e : entries) {
    if (e.mWrong <= 0 || count == MissedShown) break;
    if (!shown.empty()) shown += "   ";
    shown += e.mSyllable + "×" + std::to_string(e.mWrong);
    if (!e.mConfusions.empty()) shown += "（" + e.mConfusions.front().mTyped + "）";
    ++count;
  }
  SetText("mMissedTF", shown.empty() ? "还没有记录" : shown);
}

void ParentCornerForm::ShowVideos() {
  const bool on = ParentService::Instance().VideosAllowed();
  if (auto* o = GetObject("mVideoOn")) o->SetActive(on);
  if (auto* o = GetObject("mVideoOff")) o->SetActive(!on);
}

}  // namespace Vaskel
