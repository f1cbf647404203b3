#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "framework/ui.h"
#include "ui/game_font.h"
#include "ui/ui_form_id.h"

namespace vk::engine {
class Canvas;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace vk::engine

namespace Vaskel {

// The base of every screen: the form's own canvas and its depth, the open and close
// sequence, the name-based utilities over the form's children, and the game's main
// font. Screens without a class of their own open with this plain base (the
// "UGuiForm" template component).
class UGuiForm : public vk::fw::UIFormLogic {
 public:
  static constexpr int DepthFactor = 100;
  static constexpr int GroupDepthFactor = 10000;
  static constexpr const char* FormOutState = "FormOut";
  // Every tap of the game's buttons.
  static constexpr int ClickSoundId = 1009;

  const char* TypeName() const override { return "UGuiForm"; }

  bool IsLeave() const { return isLeave_; }
  bool canClick = false;
  bool IsIphoneXDevice() const { return isIphoneXDevice_; }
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

  // Named children of the form: every descendant by its name, the first in tree order
  // winning, gathered when the form is initialised.
  vk::engine::SceneObject* GetObject(const std::string& objName) const;
  void ShowObject(const std::string& objName);
  void HideObject(const std::string& objName);
  // The localised string "tag.name" of the object, formatted with args. A key the
  // dictionary lacks shows the arguments themselves, so a number still shows.
  void UpdataText(const std::string& objName, const std::vector<std::string>& args = {});
  void UpdataText(vk::engine::SceneObject* obj, const std::vector<std::string>& args = {});
  // Sets the text of a named child directly.
  void SetText(const std::string& objName, const std::string& text);
  void UpdataImage(vk::engine::SceneObject* obj, const std::string& imagePath);
  void UpdateFillAmount(const std::string& objName, float value);
  void UpdateColor(const std::string& objName, vk::engine::Color color);
  void UpdateButtonInteractable(const std::string& objName, bool interactable);
  void PlayAnimator(const std::string& objName, const std::string& stateName);
  void PlayAnimator(vk::engine::SceneObject* obj, const std::string& stateName);
  void PlayParticleSystem(const std::string& objName);
  void PlayParticleSystem(vk::engine::SceneObject* obj);
  void StopParticleSystem(vk::engine::SceneObject* obj);
  void PlayParticleSystemChilds(const std::string& objName);
  // Counts the number shown in a named text from start to end over time; a time of 0
  // or less shows end at once.
  vk::engine::RoutineHandle JumpNumber(const std::string& textObjName, int start, int end, float time);
  std::optional<int> OpenUIForm(UIFormId formId);
  void CloseUIForm(vk::engine::SceneObject* uiFormObject);

  // Notched phones: the top bar moves down, or the rectangle's top edge does.
  void OpeniPhoneX2(vk::engine::RectTransform* rectTransform);
  void OpeniPhoneX(vk::engine::RectTransform* rectTransform);
  void SetiPhoneXBg(vk::engine::RectTransform* rectTransform);
  // Fits the grid's cell width to a screen narrower or wider than 1080 pixels.
  static void SetScrollViewH(vk::engine::SceneObject& content);
  static float ScrollViewWidthFactor(int screenWidth);

  template <class T>
  T* SwapUI(const std::string& name, vk::engine::SceneObject* parent = nullptr) const {
    vk::engine::SceneObject* root = parent ? parent : &Owner();
    vk::engine::SceneObject* child = root->FindDescendant(name);
    return child ? child->GetComponent<T>() : nullptr;
  }

  // The screen's guard against double taps: the first call takes the flag and answers
  // true; later calls answer false until ReleaseBusy or the next open.
  bool TryTakeBusy();
  void ReleaseBusy() { busy_ = false; }
  bool IsBusy() const { return busy_; }

  // Connects the button at `path` (below the form) to `onClick`: every tap plays the
  // tap sound, and taps on a leaving form do nothing. False when there is no button.
  bool BindButton(const std::string& path, std::function<void()> onClick);
  static void PlayClickSound();

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnOpen(const vk::engine::UserData& userData) override;
  void OnClose(bool isShutdown, const vk::engine::UserData& userData) override;
  void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;
  void OnResume() override;
  virtual void PlayOpenAnimation() {}
  // For an open that only warms the form up: the form hides itself and stays hidden
  // until its next open, even when its group resumes it.
  void HideUntilNextOpen();

  vk::engine::Canvas* m_CachedCanvas = nullptr;
  vk::engine::CanvasGroup* m_CanvasGroup = nullptr;
  std::map<std::string, vk::engine::ObjectRef> gameObjects;

 private:
  vk::engine::Routine CloseCo();
  vk::engine::Routine JumpNumberCo(std::string textObjName, int start, int end, float time);
  void CollectObjects(vk::engine::SceneObject& object);

  bool isLeave_ = false;
  bool busy_ = false;
  bool hiddenUntilOpen_ = false;
  bool isIphoneXDevice_ = false;
  int originalDepth_ = 0;
  inline static std::shared_ptr<const GameFont> s_MainFont;
};

// A plain form of a screen that is not built yet: its "Content/BtnClose" closes it,
// and with reopenHome the home screen comes back (the shop closes the home form).
class PlainForm : public UGuiForm {
 public:
  const char* TypeName() const override { return "PlainForm"; }
  bool reopenHome = false;

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
};

// Lets form templates name every form and part class of the game's screens; call once
// at start.
void RegisterGameUIComponents();

}  // namespace Vaskel
