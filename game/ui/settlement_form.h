#pragma once
#include <functional>
#include <memory>
#include <string>

#include "battle/battle_event_data.h"
#include "engine/timer.h"
#include "platform/call_back_status.h"
#include "battle/settlement_data.h"
#include "ui/u_gui_form.h"
#include "ui/video_button_row.h"

namespace vk::engine {
class SceneObject;
class Text;
class Image;
}  // namespace vk::engine

namespace Vaskel {

class PlayerHead;

// The result screen of a battle: place, experience, diamonds and accuracy; pays the
// reward once and leads on to the next level, a replay or the home screen.
class SettlementForm : public UGuiForm {
 public:
  static constexpr int VideoFactor = 5;
  // Tints of the accuracy row behind the result colours above.
  static constexpr const char* StandardPlateWin = "#1B2A4E";
  static constexpr const char* StandardPlateLoss = "#FFFFFF";
  static constexpr const char* VideoPlace = "2";

  const char* TypeName() const override { return "SettlementForm"; }

  // A win is place 1. Place 0 means no progress report carried the last step: the
  // battle's own outcome decides then.
  static bool IsWin(int rank, GameState battleState);
  // The place with its suffix: "1st", "2nd", "3rd", "4th", "5th"; "st" for any other.
  static std::string RankText(int rank);
  // The accuracy figure: rounded up, and the font that shows it.
  static int ShownAccuracy(double standard);
  static const char* AccuracyFont(int shown) { return shown <= 50 ? "BMFont2" : "BMFont1"; }

  void NextOrToMain();
  // The back key: the home path of the shown result, once the leave buttons show.
  void OnBack();
  void CloseToMain();
  void OnBtnClick();
  void OnVideoClick();
  // The answer to the video now asked for. Answers to an earlier request (one that
  // failed, or one of an earlier opening of this reused form) are dropped.
  void OnVideoResult(CallBackStatus status);
  void GetRewardCallBack();

  bool Win() const { return win_; }
  bool IsClose() const { return isClose; }
  const SettlementData& Data() const { return mData; }

  // Replaces the level-up screen, which otherwise opens on every level-up path and
  // runs the continuation when closed.
  static inline std::function<void(std::function<void()>)> LevelUpHandler;

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnOpen(const vk::engine::UserData& userData) override;
  void OnClose(bool isShutdown, const vk::engine::UserData& userData) override;

 private:
  void ShowView();
  void PayReward(int coins, int exp);
  void AfterLevelCheck(std::function<void()> action);
  void NextLevelSequence();
  void BackHomeAndClose();
  void CancelTimers();
  void RefreshCurrency();

  SettlementData mData;
  bool isClose = false;
  bool isVideo = false;
  bool win_ = false;
  bool rewardPaid_ = false;
  int videoRequest_ = 0;
  std::vector<vk::engine::TimerId> flowTimers_;

  vk::engine::Text* mRankText = nullptr;
  vk::engine::Text* mExpText = nullptr;
  vk::engine::Text* mRewText = nullptr;
  vk::engine::Text* mStandard = nullptr;
  vk::engine::Text* mEndTXT = nullptr;
  vk::engine::Image* mStandardRow = nullptr;  // the plate behind the accuracy
  vk::engine::Text* mbtnText = nullptr;
  vk::engine::SceneObject* BtnVideo = nullptr;
  vk::engine::SceneObject* BtnAgain = nullptr;
  vk::engine::SceneObject* mClose = nullptr;
  vk::engine::SceneObject* mBackBtn = nullptr;
  vk::engine::Image* mEndImg = nullptr;
  vk::engine::Image* mRankBg = nullptr;
  vk::engine::SceneObject* EffectBg = nullptr;
  vk::engine::SceneObject* effect_win = nullptr;
  vk::engine::Text* mCurrencyCount = nullptr;
  PlayerHead* mHead = nullptr;
  VideoButtonRow videoRow_;
};

}  // namespace Vaskel
