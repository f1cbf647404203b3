#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_event_data.h"
#include "engine/object_template.h"
#include "engine/tween.h"
#include "framework/event_pool.h"
#include "ui/u_gui_form.h"

namespace vk::engine {
class Animator;
class Image;
class InputField;
class SceneObject;
class Text;
}  // namespace vk::engine

namespace Vaskel {

class GameRankNode;

// The screen over every battle: the letter keyboard (and a hidden input field that a
// real keyboard types into), the level number, the runners' heads on the progress
// line, the verse of the stack mode and the winner's ribbon.
class GameForm : public UGuiForm {
 public:
  static constexpr const char* PlaceholderText = "请输入...";
  // The guide opens this long after the keyboard shows.
  static constexpr double GuideDelaySeconds = 0.6;
  static constexpr const char* ShowKeyboardState = "UI_ShowKeyboard";
  static constexpr const char* HideKeyboardState = "UI_HideKeyboard";
  static constexpr int LetterFontSize = 55;
  static constexpr int ChineseFontSize = 45;
  static constexpr float CellWidth = 50;

  // The keyboard holds each key as KeyPrefix + what it types: "Key_a" … "Key_z",
  // "Key_Enter" and "Key_Delete". The guide finds the keys it points at by these names.
  static constexpr const char* KeyPrefix = "Key_";
  static constexpr const char* EnterKey = "Enter";
  static constexpr const char* DeleteKey = "Delete";
  // The name of the key typing `typed` (a letter in either case, EnterKey or DeleteKey).
  static std::string KeyName(const std::string& typed);
  // That key on this form's keyboard; nullptr when there is none.
  vk::engine::SceneObject* KeyFor(const std::string& typed) const;

  const char* TypeName() const override { return "GameForm"; }

  // Every key of the keyboard lands here with its text: a letter, or "Enter" / "Delete"
  // (also " " / "-") in the typed-word mode.
  void KeysClick(const std::string& str);
  // The typed-word mode's box: the word to submit, or "" while typing.
  std::string HitBrickModeInput(const std::string& str);
  // The hidden input field's value-changed handler.
  void ChangedValue(const std::string& text);
  void OnExitGame();
  void OnRefreshRankView();
  void ShowVerseContent();
  void SetVerseProgress(const CubeSendData& data);
  vk::engine::SceneObject* CreatLetterPrefer(const std::string& idx, const std::string& str,
                                             vk::engine::SceneObject* parent, int size);

  std::string InputStr;
  std::string InputStr2;
  std::vector<GameRankNode*> RankList;
  std::map<int, vk::engine::SceneObject*> mLettersDic;
  std::map<int, vk::engine::SceneObject*> mChineseDic;

  vk::engine::InputField* showKeyboardInputField = nullptr;
  vk::engine::Image* mInput = nullptr;
  vk::engine::Text* mLevelText = nullptr;
  vk::engine::Text* Placeholder = nullptr;
  vk::engine::Text* mInputText = nullptr;
  vk::engine::SceneObject* mkeysNode = nullptr;
  vk::engine::Animator* mShowKeyBoard = nullptr;
  vk::engine::SceneObject* BtnExit = nullptr;
  // Pauses the race and asks whether to leave it; shown while the race runs.
  vk::engine::SceneObject* BtnPause = nullptr;
  vk::engine::SceneObject* EffectRribbon = nullptr;
  vk::engine::SceneObject* NodeLetter = nullptr;
  vk::engine::SceneObject* NodeChinese = nullptr;
  vk::engine::SceneObject* NodeVerse = nullptr;
  vk::engine::SceneObject* NodeWords = nullptr;
  vk::engine::SceneObject* TopImg = nullptr;
  std::string GMFont3 = "BMFont1";
  std::optional<vk::engine::ObjectTemplate> mGameLetter;

  bool Opened() const { return _opened; }

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnOpen(const vk::engine::UserData& userData) override;
  void OnClose(bool isShutdown, const vk::engine::UserData& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameUIChange(const void* sender, const vk::fw::GameEventArgs& e);
  void ResetRankNodes();
  void ClearInputField();
  void FocusInputField();
  // The typed-word box's submit and delete from a real keyboard (Return, Backspace).
  void OnRealKey(const std::string& key);
  void ShowPauseButton();
  // The width the verse's rows may fill, in the panel's units.
  float VerseViewWidth() const;

  bool _opened = false;
  bool _setValue = false;
  vk::fw::SubscriptionId subscription_ = 0;
  vk::fw::EventComponent* subscribedPool_ = nullptr;
  vk::engine::TweenHandle wordsMove_;
  int keyListener_ = 0;
  float verseWidth_ = 0;
};

}  // namespace Vaskel
