#pragma once
#include <optional>
#include <string>

#include "data/gm_learning_point_info.h"
#include "engine/routine.h"
#include "profile/gm_user_data.h"
#include "ui/u_gui_form.h"

namespace vk::engine {
class Slider;
class Text;
}  // namespace vk::engine

namespace Vaskel {

class LongClickButton;
class PlayerService;

// The growth screen: the stage name and its learning-point bar, five training buttons
// (tapped once or held to repeat), the start button, and the living scene behind it.
// Stage 1 offers the two free trainings, later stages the three paid ones and the
// start button. Children: "StageName_Text", "StageExp_Slider", "StageExp_Text", "T3",
// "T4", "T5", "StartGame", "m_Mask" (with a canvas group), "OperationLayer/Button1" to
// "OperationLayer/Button5" (LongClickButton), "BtnClose" (back to the home screen).
class GrowForm : public UGuiForm {
 public:
  static constexpr int TrainSoundId = 1007;
  static constexpr int SceneEntityTypeId = 6001;
  static constexpr int MaxPaidLevel = 50;
  static constexpr int LastStage = 5;
  static constexpr float BarStep = 0.008f;
  static constexpr float FlashSeconds = 0.4f;
  static constexpr double StartRearm = 0.6;
  static constexpr const char* MaxLevelHint = "已达最大等级";
  static constexpr const char* NotEnoughHint = "钻石不足";

  const char* TypeName() const override { return "GrowForm"; }

  void UpdateProgress(bool isFirst);
  void GrowStageChange(int stage);
  void OnPlayClick();
  // The five trainings, index 0 to 4 for B1 to B5.
  void Train(int index);

  int SceneEntityID = -1;
  bool IsClick() const { return isClick_; }
  bool IsProgressAnimating() const;
  const GMLearningPointInfo& LearningPointInfo() const { return learningPointInfo; }
  int TargetValue() const { return targetValue; }
  int TargetStage() const { return targetStage; }

  // Points needed to leave a stage: a row asking for less than one point counts as
  // one, so a bad row cannot make every training pass a stage.
  static int PointsNeeded(const GMLearningPointInfo& row) { return row.LearningPoint < 1 ? 1 : row.LearningPoint; }

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnOpen(const vk::engine::UserData& userData) override;
  void OnClose(bool isShutdown, const vk::engine::UserData& userData) override;

 private:
  std::optional<GMLearningPointInfo> StageRow(int stage) const;
  int ShownStage() const;
  void ShowBar(float value);
  void ShowLevels();
  void ShowHint(const std::string& text);
  // Stops the routine `handle` runs, if any, and runs `routine` in its place.
  void Restart(vk::engine::RoutineHandle& handle, vk::engine::Routine routine);
  void StartProgressAnimation();
  vk::engine::Routine ProgressCo();
  vk::engine::Routine FlashCo();
  void Flash();
  void ShowScene();
  void HideScene();

  GMLearningPointInfo learningPointInfo;
  int targetValue = 0;
  int targetStage = 1;
  float targetSliderValue = 0;
  bool isClick_ = true;
  vk::engine::RoutineHandle progress_{};
  vk::engine::RoutineHandle flash_{};
};

}  // namespace Vaskel
