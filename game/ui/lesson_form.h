#pragma once
#include <optional>
#include <string>
#include <vector>

#include "learning/contrast_drill.h"
#include "learning/lesson_attempt.h"
#include "ui/u_gui_form.h"

namespace Vaskel {

// What the lesson screen is opened with: a lesson of the path, or the contrast drill.
struct LessonRequest {
  int lessonId = 0;
  bool contrast = false;
};

// One lesson on one screen, step by step: each sound shown large on tiles coloured by
// part (initial, medial, final) and said, a tap saying it again; a race of the drill's
// syllables against the lesson robots on the letter keyboard; the tones chosen on big
// tone keys that take the letters' place; then the stars and the reward. The contrast
// drill uses the same screen: both syllables are said, then the one to type.
// Children: "Content/TopBar/BtnClose" (back to the path), "Content/Stage/Upper/<Step>Panel",
// "Content/Keys/Letters/Key_<letter>", "Content/Keys/ToneKeys/Tone_<0-4>".
class LessonForm : public UGuiForm {
 public:
  // Between two syllables said one after the other, so neither cuts the other off.
  static constexpr double SpeechGap = 1.1;
  // The colours of the parts on the tiles, and of a letter still to type.
  static constexpr const char* InitialColour = "#1565C0";
  static constexpr const char* MedialColour = "#2E7D32";
  static constexpr const char* FinalColour = "#C62828";
  static constexpr const char* PaleColour = "#FFFFFF";

  const char* TypeName() const override { return "LessonForm"; }

  // A letter key ("a" … "z") or "Delete", from the screen's keys or a real keyboard.
  void OnKey(const std::string& key);
  void OnTone(int tone);
  void OnNext();
  void OnSay();
  void OnNextLesson();
  void OnAgain();
  void OnBtnCloseClick();

  const LessonAttempt* Attempt() const { return attempt_ ? &*attempt_ : nullptr; }
  const ContrastDrill* Drill() const { return drill_ ? &*drill_ : nullptr; }
  bool Finished() const { return finished_; }
  const LessonScore& Score() const { return score_; }
  int Stars() const { return stars_; }
  int Reward() const { return reward_; }

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnOpen(const vk::engine::UserData& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnClose(bool isShutdown, const vk::engine::UserData& userData) override;

 private:
  void Begin(const LessonRequest& request);
  void ShowStep();
  void ShowHear();
  void ShowRace();
  void ShowTone();
  void ShowContrast();
  void Finish();
  void ShowResult();
  void ShowPanel(const char* panel);
  void SayLater(std::vector<std::string> toneNumbered);
  void SayContrast();
  void SetSlot(vk::engine::SceneObject* slot, const std::string& letter, const char* colour, bool filled);

  LessonRequest request_;
  std::optional<LessonAttempt> attempt_;
  std::optional<ContrastDrill> drill_;
  std::vector<std::pair<double, std::string>> speech_;  // when to say, what
  double clock_ = 0;
  bool finished_ = false;
  LessonScore score_;
  int stars_ = 0;
  int reward_ = 0;
};

}  // namespace Vaskel
