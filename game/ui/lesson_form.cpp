#include "ui/lesson_form.h"

#include <algorithm>

#include "audio/speech_service.h"
#include "battle/game_service.h"
#include "engine/engine.h"
#include "engine/input_system.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "learning/lesson_catalogue.h"
#include "learning/lesson_voice.h"
#include "learning/mistake_book.h"
#include "learning/tone_marks.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "profile/ui_change_event_args.h"
#include "ui/ui_extension.h"
#include "util/utf8.h"

namespace Vaskel {

namespace {
constexpr int kRaceSlots = 28;
constexpr int kHearSlots = 6;
constexpr float kRaceSlotW = 80, kRaceGap = 6, kSyllableGap = 34, kRaceRowH = 118, kRaceWidth = 1000;
constexpr float kHearSlotW = 170, kHearGap = 14;
constexpr float kLaneRun = 760;  // from the lane's start to its flag

const char* PartColour(const SyllableParts& parts, size_t letter) {
  if (letter < parts.initial.size()) return LessonForm::InitialColour;
  if (letter < parts.initial.size() + parts.medial.size()) return LessonForm::MedialColour;
  return LessonForm::FinalColour;
}

// ü for the v a child never sees written.
std::string Shown(const std::string& letters) {
  std::string out;
  for (char c : letters) out += c == 'v' ? std::string("ü") : std::string(1, c);
  return out;
}

std::vector<std::string> ShownLetters(const LessonItem& item) { return DisplayLetters(item.letters, item.toned); }
}  // namespace

void LessonForm::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  BindButton("Content/TopBar/BtnClose", [this] { OnBtnCloseClick(); });
  for (char c = 'a'; c <= 'z'; ++c) {
    const std::string key(1, c);
    BindButton("Content/Keys/Letters/Key_" + key, [this, key] { OnKey(key); });
  }
  BindButton("Content/Keys/Letters/Key_Delete", [this] { OnKey("Delete"); });
  for (int tone : LessonAttempt::ToneKeys)
    BindButton("Content/Keys/ToneKeys/Tone_" + std::to_string(tone), [this, tone] { OnTone(tone); });
  const std::string upper = "Content/Stage/Upper/";
  BindButton(upper + "HearPanel/BtnSay", [this] { OnSay(); });
  BindButton(upper + "HearPanel/BtnSpeaker", [this] { OnSay(); });
  BindButton(upper + "HearPanel/BtnNext", [this] { OnNext(); });
  BindButton(upper + "TonePanel/BtnToneSpeaker", [this] { OnSay(); });
  BindButton(upper + "ContrastPanel/BtnContrastSpeaker", [this] { OnSay(); });
  BindButton(upper + "ResultPanel/BtnNextLesson", [this] { OnNextLesson(); });
  BindButton(upper + "ResultPanel/BtnAgain", [this] { OnAgain(); });
  BindButton(upper + "ResultPanel/BtnPath", [this] { OnBtnCloseClick(); });
}

void LessonForm::OnOpen(const vk::engine::UserData& userData) {
  UGuiForm::OnOpen(userData);
  const auto* request = std::any_cast<LessonRequest>(&userData);
  Begin(request ? *request : LessonRequest{});
}

void LessonForm::OnClose(bool isShutdown, const vk::engine::UserData& userData) {
  speech_.clear();
  attempt_.reset();
  drill_.reset();
  UGuiForm::OnClose(isShutdown, userData);
}

void LessonForm::Begin(const LessonRequest& request) {
  request_ = request;
  attempt_.reset();
  drill_.reset();
  speech_.clear();
  finished_ = false;
  score_ = {};
  stars_ = reward_ = 0;
  if (request.contrast) {
    drill_.emplace(ContrastPairs(MistakeBook::Instance().Entries()));
    SetText("mTitleText", "分一分");
    if (drill_->Done()) return Finish();
    SayContrast();
  } else {
    const Lesson* lesson = LessonCatalogue::Instance().FindLessonById(request.lessonId);
    if (!lesson) {
      // A path without its table shows nothing to open; a stale request goes back.
      if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::MsgDialog, std::string("这一课还没有准备好"));
      Close(true);
      return;
    }
    attempt_.emplace(*lesson);
    for (const auto& item : lesson->items) PreparePinyin(item.spoken);
    for (const auto& item : lesson->drill) PreparePinyin(item.spoken);
    SetText("mTitleText", lesson->title);
    if (attempt_->CurrentStep() == LessonAttempt::Step::Hear) SayPinyin(attempt_->HearItem().spoken);
  }
  ShowStep();
}

void LessonForm::ShowPanel(const char* panel) {
  for (const char* p : {"HearPanel", "TypePanel", "TonePanel", "ContrastPanel", "ResultPanel"})
    if (auto* o = GetObject(p)) o->SetActive(std::string_view(p) == panel);
  const bool letters = std::string_view(panel) == "TypePanel" || std::string_view(panel) == "ContrastPanel";
  const bool tones = std::string_view(panel) == "TonePanel";
  if (auto* keys = GetObject("Keys")) keys->SetActive(letters || tones);
  if (auto* o = GetObject("Letters")) o->SetActive(letters);
  if (auto* o = GetObject("ToneKeys")) o->SetActive(tones);
  if (auto* del = GetObject("Key_Delete")) del->SetActive(std::string_view(panel) == "ContrastPanel");
  if (!tones || !attempt_) return;
  // The neutral key only where the lesson asks for it; the keys shown stand centred.
  std::vector<vk::engine::RectTransform*> shown;
  for (int tone : LessonAttempt::ToneKeys)
    if (auto* key = GetObject("Tone_" + std::to_string(tone))) {
      key->SetActive(tone != 0 || attempt_->HasNeutralTone());
      if (key->ActiveSelf())
        if (auto* rt = key->GetComponent<vk::engine::RectTransform>()) shown.push_back(rt);
    }
  for (size_t k = 0; k < shown.size(); ++k)
    shown[k]->anchoredPosition.x = (static_cast<float>(k) - (shown.size() - 1) / 2.0f) * (shown[k]->sizeDelta.x + 14);
}

void LessonForm::ShowStep() {
  if (finished_) return ShowResult();
  if (drill_) return ShowContrast();
  if (!attempt_) return;
  switch (attempt_->CurrentStep()) {
    case LessonAttempt::Step::Hear: return ShowHear();
    case LessonAttempt::Step::Type: return ShowRace();
    case LessonAttempt::Step::Tone: return ShowTone();
    case LessonAttempt::Step::Done: return ShowResult();
  }
}

void LessonForm::SetSlot(vk::engine::SceneObject* slot, const std::string& letter, const char* colour, bool filled) {
  if (!slot) return;
  slot->SetActive(true);
  if (auto* image = slot->GetComponent<vk::engine::Image>())
    image->color = vk::engine::Color::FromHex(filled ? colour : PaleColour);
  if (auto* t = slot->FindChild("Text"); t)
    if (auto* text = t->GetComponent<vk::engine::Text>()) {
      text->text = letter;
      text->color = vk::engine::Color::FromHex(filled ? "#FFFFFF" : colour);
    }
}

void LessonForm::ShowHear() {
  ShowPanel("HearPanel");
  SetText("mStep", "听一听");
  const auto& lesson = attempt_->GetLesson();
  const auto& item = attempt_->HearItem();
  auto* say = GetObject("BtnSay");
  const auto letters = ShownLetters(item);
  const float width = letters.size() * kHearSlotW + (letters.size() - 1) * kHearGap;
  for (int k = 0; k < kHearSlots; ++k) {
    auto* slot = say ? say->FindChild("Slot" + std::to_string(k)) : nullptr;
    if (!slot) continue;
    if (k >= static_cast<int>(letters.size())) {
      slot->SetActive(false);
      continue;
    }
    SetSlot(slot, letters[k], PartColour(item.parts, static_cast<size_t>(k)), true);
    if (auto* rt = slot->GetComponent<vk::engine::RectTransform>())
      rt->anchoredPosition = {-width / 2 + kHearSlotW / 2 + k * (kHearSlotW + kHearGap), 0};
  }
  SetText("mRule", lesson.rule);
  SetText("mCount", std::to_string(attempt_->HearIndex() + 1) + "/" + std::to_string(lesson.items.size()));
}

void LessonForm::ShowRace() {
  ShowPanel("TypePanel");
  SetText("mStep", "打一打");
  const auto& race = attempt_->Race();
  auto* tiles = GetObject("Tiles");
  // Syllables stay whole on a row: a row breaks before a syllable that would not fit.
  float x = 0, y = 0;
  int slot = 0;
  std::vector<std::pair<vk::engine::SceneObject*, float>> row;
  auto closeRow = [&](float used) {
    for (auto& [o, left] : row)
      if (auto* rt = o->GetComponent<vk::engine::RectTransform>()) rt->anchoredPosition.x = left - used / 2 + kRaceSlotW / 2;
    row.clear();
  };
  int letter = 0;
  for (const auto& syllable : race.Syllables()) {
    const auto shown = ShownLetters(syllable);
    const float width = shown.size() * kRaceSlotW + (shown.size() - 1) * kRaceGap;
    if (x > 0 && x + width > kRaceWidth) {
      closeRow(x - kSyllableGap);
      x = 0;
      y -= kRaceRowH;
    }
    for (size_t k = 0; k < shown.size() && slot < kRaceSlots; ++k, ++slot, ++letter) {
      auto* o = tiles ? tiles->FindChild("Slot" + std::to_string(slot)) : nullptr;
      if (!o) continue;
      SetSlot(o, shown[k], PartColour(syllable.parts, k), letter < race.Typed());
      if (auto* rt = o->GetComponent<vk::engine::RectTransform>()) rt->anchoredPosition.y = y + kRaceRowH / 2;
      o->GetTransform().SetLocalScale(letter == race.Typed() ? vk::engine::Vec3{1.2f, 1.2f, 1} : vk::engine::Vec3{1, 1, 1});
      row.push_back({o, x + k * (kRaceSlotW + kRaceGap)});
    }
    x += width + kSyllableGap;
  }
  closeRow(x - kSyllableGap);
  for (; slot < kRaceSlots; ++slot)
    if (auto* o = tiles ? tiles->FindChild("Slot" + std::to_string(slot)) : nullptr) o->SetActive(false);
  // The runners: the child on the first lane, the robots below.
  auto place = [&](int lane, int letters) {
    auto* o = GetObject("Lane" + std::to_string(lane));
    auto* runner = o ? o->FindChild("Runner") : nullptr;
    auto* rt = runner ? runner->GetComponent<vk::engine::RectTransform>() : nullptr;
    const float share = race.LetterCount() > 0 ? static_cast<float>(letters) / race.LetterCount() : 0;
    if (rt) rt->anchoredPosition.x = 40 + share * kLaneRun;
  };
  place(0, race.Typed());
  for (int r = 0; r < LessonRace::RobotCount; ++r) place(r + 1, race.RobotLetters(r));
}

void LessonForm::ShowTone() {
  ShowPanel("TonePanel");
  SetText("mStep", "选声调");
  const auto& q = attempt_->ToneQuestion();
  SetText("mToneSyllable", Shown(q.letters));
  SetText("mToneCount", std::to_string(attempt_->ToneIndex() + 1) + "/" + std::to_string(attempt_->GetLesson().drill.size()));
}

void LessonForm::ShowContrast() {
  ShowPanel("ContrastPanel");
  SetText("mStep", "打出最后听到的");
  if (drill_->Done()) return;
  SetText("mContrastName", drill_->Current().contrast);
  SetText("mTyped", Shown(drill_->Typed()));
  SetText("mContrastCount", std::to_string(drill_->Index() + 1) + "/" + std::to_string(drill_->Count()));
}

void LessonForm::ShowResult() {
  ShowPanel("ResultPanel");
  SetText("mStep", score_.Passed() ? "过关啦" : "再试一次");
  for (int k = 0; k < 3; ++k)
    if (auto* star = GetObject("Star" + std::to_string(k)))
      if (auto* image = star->GetComponent<vk::engine::Image>()) image->sprite = k < stars_ ? "Common/star_on" : "Common/star_off";
  SetText("mScore", std::to_string(score_.right) + "/" + std::to_string(score_.total));
  SetText("mReward", "+" + std::to_string(reward_));
  if (auto* o = GetObject("Reward")) o->SetActive(reward_ > 0);
  const auto& lessons = LessonCatalogue::Instance().Lessons();
  bool next = false;
  if (attempt_)
    for (size_t k = 0; k + 1 < lessons.size(); ++k)
      if (lessons[k].id == attempt_->GetLesson().id) next = LessonProgress::Instance().Unlocked(lessons[k + 1].id, lessons);
  if (auto* o = GetObject("BtnNextLesson")) o->SetActive(next);
  if (auto* o = GetObject("BtnAgain")) o->SetActive(attempt_.has_value());
}

void LessonForm::SayLater(std::vector<std::string> toneNumbered) {
  double at = clock_;
  for (auto& s : toneNumbered) {
    speech_.push_back({at, std::move(s)});
    at += SpeechGap;
  }
}

void LessonForm::SayContrast() {
  if (!drill_ || drill_->Done()) return;
  // The mistake book keeps no tone: both are said in the first, so only the sound differs.
  std::vector<std::string> said;
  for (const auto& s : drill_->SaidOrder()) said.push_back(s + "1");
  said.push_back(drill_->Current().asked + "1");
  speech_.clear();
  SayLater(std::move(said));
}

void LessonForm::OnSay() {
  if (drill_) return SayContrast();
  if (!attempt_) return;
  if (attempt_->CurrentStep() == LessonAttempt::Step::Hear) SayPinyin(attempt_->HearItem().spoken);
  if (attempt_->CurrentStep() == LessonAttempt::Step::Tone) SayPinyin(attempt_->ToneQuestion().spoken);
}

void LessonForm::OnNext() {
  if (!attempt_ || attempt_->CurrentStep() != LessonAttempt::Step::Hear) return;
  attempt_->NextHear();
  if (attempt_->CurrentStep() == LessonAttempt::Step::Hear) SayPinyin(attempt_->HearItem().spoken);
  ShowStep();
}

void LessonForm::OnKey(const std::string& key) {
  if (finished_) return;
  if (drill_) {
    if (key == "Delete") {
      drill_->Erase();
    } else if (key.size() == 1) {
      const auto result = drill_->Type(key[0]);
      if (result == ContrastDrill::KeyResult::Wrong) SayContrast();
      if (result == ContrastDrill::KeyResult::Right) {
        if (drill_->Done()) return Finish();
        SayContrast();
      }
    }
    return ShowStep();
  }
  if (!attempt_ || attempt_->CurrentStep() != LessonAttempt::Step::Type || key.size() != 1) return;
  auto& race = attempt_->Race();
  const int syllable = race.Finished() ? -1 : race.SyllableOfLetter(race.Typed());
  if (race.Type(key[0])) {
    // Each syllable is heard as it is finished.
    if (race.Finished() || race.SyllableOfLetter(race.Typed()) != syllable)
      SayPinyin(race.Syllables()[static_cast<size_t>(syllable)].spoken);
    if (race.Finished()) {
      attempt_->FinishRace();
      speech_.clear();
      SayLater({"", attempt_->ToneQuestion().spoken});
    }
  }
  ShowStep();
}

void LessonForm::OnTone(int tone) {
  if (!attempt_ || attempt_->CurrentStep() != LessonAttempt::Step::Tone) return;
  const LessonItem asked = attempt_->ToneQuestion();
  if (!attempt_->ChooseTone(tone)) {
    // The tone chosen, then the right one: the child hears the difference.
    speech_.clear();
    SayLater({LessonAttempt::WithTone(asked, tone), asked.spoken});
    return;
  }
  if (attempt_->CurrentStep() == LessonAttempt::Step::Done) return Finish();
  speech_.clear();
  SayLater({asked.spoken, attempt_->ToneQuestion().spoken});
  ShowStep();
}

void LessonForm::Finish() {
  finished_ = true;
  speech_.clear();
  if (drill_) {
    // The drill is a review: the mistake book takes its syllables as a race's.
    score_.total = static_cast<int>(drill_->Attempts().size());
    score_.right = static_cast<int>(std::count_if(drill_->Attempts().begin(), drill_->Attempts().end(),
                                                  [](const SyllableAttempt& a) { return a.firstTry; }));
    stars_ = score_.Stars();
    if (!drill_->Attempts().empty()) MistakeBook::Instance().RecordBattle(drill_->Attempts(), MistakeBook::Today());
    return ShowStep();
  }
  score_ = attempt_->Score();
  stars_ = score_.Stars();
  LessonProgress::Instance().Record(attempt_->GetLesson().id, stars_);
  // Paid as a race of the same share right and the same place is.
  auto& players = PlayerService::Instance();
  const int level = players.UserData() ? players.UserData()->mPlayerLevel : 0;
  const GameResult r = GameService::ComputeResult(static_cast<float>(score_.Share()), attempt_->Race().Place(), level);
  reward_ = r.reward;
  if (r.reward > 0) players.AddGold(r.reward, true);
  if (r.exp > 0) players.SetExp(r.exp);
  if (auto* events = GameEntry::Event()) events->Fire(this, UIChangeEventArgs(UiChangeType::ExpChange));
  ShowStep();
}

void LessonForm::OnNextLesson() {
  if (!attempt_) return;
  const auto& lessons = LessonCatalogue::Instance().Lessons();
  for (size_t k = 0; k + 1 < lessons.size(); ++k)
    if (lessons[k].id == attempt_->GetLesson().id) return Begin(LessonRequest{lessons[k + 1].id});
}

void LessonForm::OnAgain() { Begin(request_); }

void LessonForm::OnBtnCloseClick() { Close(true); }

void LessonForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  UGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
  SpeechService::Instance().Update();
  clock_ += elapseSeconds;
  while (!speech_.empty() && speech_.front().first <= clock_) {
    const std::string said = speech_.front().second;
    speech_.erase(speech_.begin());
    if (!said.empty()) SayPinyin(said);
  }
  if (IsLeave()) return;
  if (auto* engine = vk::engine::Engine::Current())
    for (const auto& k : engine->Service<vk::engine::InputSystem>().KeysThisFrame()) {
      if (k.key.size() == 1 && k.key[0] >= 'a' && k.key[0] <= 'z') OnKey(k.key);
      else if (k.key.size() == 1 && k.key[0] >= 'A' && k.key[0] <= 'Z') OnKey(std::string(1, static_cast<char>(k.key[0] - 'A' + 'a')));
      else if (k.key == "Backspace") OnKey("Delete");
      else if (k.key.size() == 1 && k.key[0] >= '0' && k.key[0] <= '4') OnTone(k.key[0] - '0');
    }
  if (attempt_ && !finished_ && attempt_->CurrentStep() == LessonAttempt::Step::Type) {
    attempt_->Race().Advance(elapseSeconds);
    ShowRace();
  }
}

}  // namespace Vaskel
