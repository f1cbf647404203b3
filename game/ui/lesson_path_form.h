#pragma once
#include <vector>

#include "learning/contrast_drill.h"
#include "ui/u_gui_form.h"

namespace Vaskel {

class ScrollList;

// The path of pinyin lessons, one stone a lesson in the books' order with its stars;
// a locked stone says which lesson opens it. Above the path, when the mistake book
// holds confusions of sounds the books set side by side, a card opens their contrast
// drill. Children: "Content/mList" (stones named by index), "Content/mContrast",
// "Content/TopBar/BtnClose" (home).
class LessonPathForm : public UGuiForm {
 public:
  const char* TypeName() const override { return "LessonPathForm"; }

  ScrollList* List() const;
  void OnStoneClick(int index);
  void OnContrastClick();
  void OnBtnCloseClick();
  const std::vector<ContrastPair>& Contrasts() const { return contrasts_; }

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnOpen(const vk::engine::UserData& userData) override;
  void OnResume() override;

 private:
  void Refresh();
  void RenderStone(int index, vk::engine::SceneObject& node);
  std::vector<ContrastPair> contrasts_;
};

}  // namespace Vaskel
