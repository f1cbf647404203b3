#pragma once
#include <functional>
#include <string>

#include "engine/component.h"
#include "ui/u_gui_form.h"

namespace Vaskel {

// A one-line message that closes itself after 1.2 seconds. Child: "messageText".
class MsgDialog : public UGuiForm {
 public:
  static constexpr double ShowSeconds = 1.2;
  const char* TypeName() const override { return "MsgDialog"; }

 protected:
  void OnOpen(const vk::engine::UserData& userData) override;

 private:
  vk::engine::Routine CloseLater();
};

// What runs when the level-up form closes.
struct CloseBack {
  std::function<void()> mCloseBack;
};

// Shown when the player's level rises, with the next mode still to open. Children:
// "mLevelTF", "mHelpTF", "LevelItem_" (a mode card), "mHead", "BtnClose".
class LevelUpForm : public UGuiForm {
 public:
  static constexpr int LevelUpSoundId = 1015;
  const char* TypeName() const override { return "LevelUpForm"; }
  void ShowView();
  void OnCloseClick();

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnOpen(const vk::engine::UserData& userData) override;

 private:
  CloseBack mCloseBack;
};

// One switch of the settings form: 0 sound, 1 music, 2 vibration. Children
// "mImage1".."mImage4": 1 and 3 show off, 2 and 4 on.
class SettingCell : public vk::engine::Component {
 public:
  const char* TypeName() const override { return "SettingCell"; }
  // 0 sound, 1 music, 2 vibration, 3 speech, 4 tone marks.
  static constexpr int LastTag = 4;
  int mCellTag = 0;
  void SetView();
  void OnButtonEvent();
  bool IsOn() const;

 protected:
  void Awake() override;
};

// Sound, music and vibration switches, stored and applied at once.
class SettingForm : public UGuiForm {
 public:
  const char* TypeName() const override { return "SettingForm"; }
  void OnBtnCloseClick();
  // The gate first; the parents' corner once a grown-up answered.
  static void OpenParentCorner();

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnOpen(const vk::engine::UserData& userData) override;
};

}  // namespace Vaskel
