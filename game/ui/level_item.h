#pragma once
#include <cstddef>
#include <string>

#include "engine/component.h"
#include "engine/pointer_events.h"

namespace Vaskel {

struct GMBattlePatternInfo;
struct PracticeCard;

// One mode card of the home screen: open cards start a battle of their mode when
// tapped, locked ones say the level that opens them. Children: "mValText",
// "mLockBox", "mImgBg", "mLogoTF", "mTitleTF", "mLevelBox", "mPoint", "LevelItems".
class LevelItem : public vk::engine::Component,
                  public vk::engine::PointerDownHandler,
                  public vk::engine::PointerUpHandler,
                  public vk::engine::PointerClickHandler {
 public:
  static constexpr double StartDelay = 0.1;
  const char* TypeName() const override { return "LevelItem"; }

  // A copy of the row is kept, so the card never points into a reloaded table.
  void Setparma(const GMBattlePatternInfo* data);
  void ShowPage(const GMBattlePatternInfo* data);
  // The card after the modes: the syllables due for review, open from three on.
  // The card's name as it is said: its mode's, the review's or the word lists'; empty
  // for the card of modes to come.
  std::string SpokenName() const;
  void ShowPractice(const PracticeCard& card);
  bool IsPractice() const { return practice_; }
  // The card after the practice card: the pinyin lessons and how far the path has come.
  void ShowLessons();
  bool IsLessons() const { return lessons_; }
  // A card of a class's own word list: its name and how far its races have come.
  void ShowWordList(size_t listIndex);
  bool IsWordList() const { return wordList_; }
  void OnItemClick();
  // What a tap on an open mode card does: the mode is chosen and its battle started.
  static void PlayMode(int mode);
  bool IsOpen() const;
  // A mode whose card asks for player level `condition` can be played now.
  static bool ConditionMet(int condition);
  bool HasRow() const { return hasRow_; }

  void OnPointerDown(const vk::engine::PointerEventData&) override;
  void OnPointerUp(const vk::engine::PointerEventData&) override;
  void OnPointerClick(const vk::engine::PointerEventData&) override { OnItemClick(); }

  static std::string LockedText(int condition);

 private:
  void SetSprite(const char* child, const std::string& sprite);
  void SetActive(const char* child, bool active);
  void SetText(const char* child, const std::string& text);
  void PlaceCaption(bool besidePadlock);

  // Shows the map where the mode needs one and fires StartGame a moment later.
  static void StartMode(int mode);

  bool isClick = false;
  bool hasRow_ = false;
  bool practice_ = false;
  bool wordList_ = false;
  bool lessons_ = false;
  size_t listIndex_ = 0;
  bool practiceOpen_ = false;
  std::string practiceCaption_;
  int id_ = 0;
  int condition_ = 0;
};

}  // namespace Vaskel
