#pragma once
#include <memory>

#include "engine/routine.h"
#include "framework/ui.h"
#include "ui/game_font.h"

namespace vk::engine {
class Canvas;
class CanvasGroup;
}  // namespace vk::engine

namespace Vaskel {

// The base of every screen: the form's own canvas and its depth, the open and close
// sequence, and the game's main font. Screens without a class of their own yet open
// with this plain base (the "UGuiForm" template component).
class UGuiForm : public vk::fw::UIFormLogic {
 public:
  static constexpr int DepthFactor = 100;
  static constexpr int GroupDepthFactor = 10000;
  static constexpr const char* FormOutState = "FormOut";

  const char* TypeName() const override { return "UGuiForm"; }

  bool IsLeave() const { return isLeave_; }
  bool canClick = false;
  int OriginalDepth() const { return originalDepth_; }
  // The current sorting order of the form's canvas (0 before the form was initialised).
  int Depth() const;

  // Closes at once through UIExtension with ignoreFade, else after the "FormOut"
  // state of the form's animator has played (a form without an animator closes on the
  // next frame).
  virtual void Close(bool ignoreFade = false);

  // A null font is refused with an error and the old font stays.
  static void SetMainFont(std::shared_ptr<const GameFont> mainFont);
  static const GameFont* MainFont() { return s_MainFont.get(); }

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnOpen(const vk::engine::UserData& userData) override;
  void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;
  virtual void PlayOpenAnimation() {}

  vk::engine::Canvas* m_CachedCanvas = nullptr;
  vk::engine::CanvasGroup* m_CanvasGroup = nullptr;

 private:
  vk::engine::Routine CloseCo();

  bool isLeave_ = false;
  int originalDepth_ = 0;
  inline static std::shared_ptr<const GameFont> s_MainFont;
};

// Lets form templates name the form base ("UGuiForm"); call once at start.
void RegisterGameUIComponents();

}  // namespace Vaskel
