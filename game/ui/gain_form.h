#pragma once
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/timer.h"
#include "engine/tween.h"
#include "ui/gain_data.h"
#include "ui/u_gui_form.h"

namespace vk::engine {
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace vk::engine

namespace Vaskel {

// The reward screen the others open: shows what was won, flies diamonds into the
// currency counter, pays a coin reward once and calls its caller back once.
class GainForm : public UGuiForm {
 public:
  static constexpr int MaxCount = 10;
  static constexpr double SpawnInterval = 0.2;
  static constexpr double SpreadSeconds = 0.15;
  static constexpr double FlySeconds = 0.5;

  const char* TypeName() const override { return "GainForm"; }

  void OnBtnConfirm();
  // The close button's handler, also the end of a confirmation. A coin reward left this
  // way unconfirmed is still paid, and paid only once.
  void OnCloseButton();

  bool Paid() const { return paid_; }
  bool IsClose() const { return isClose; }
  int PieceCount() const { return static_cast<int>(pieces_.size()); }
  const GainData& Data() const { return gainData; }

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnOpen(const vk::engine::UserData& userData) override;
  void OnClose(bool isShutdown, const vk::engine::UserData& userData) override;

 private:
  void StartEffect();
  void StopEffect();
  void SpawnPiece();
  void FlyAll();
  void PayOnce();
  int64_t DiamondsBeforeReward() const;
  void ShowCurrency(int64_t amount);

  GainData gainData;
  bool isClose = false;
  bool paid_ = false;
  bool closing_ = false;
  int counter_ = 1;
  vk::engine::Vec2 startPos_{};
  vk::engine::TimerId spawnTimer_{};
  std::vector<vk::engine::SceneObject*> pieces_;
  std::vector<vk::engine::TweenHandle> tweens_;
  vk::engine::TweenHandle countUp_;

  vk::engine::Image* Image_GainIcon = nullptr;
  vk::engine::Text* Text_GainName = nullptr;
  vk::engine::SceneObject* mEffectTF = nullptr;
  vk::engine::SceneObject* Image_CurrencyIcon = nullptr;
  vk::engine::SceneObject* EffBox = nullptr;
  vk::engine::Text* currencyCount_ = nullptr;
};

}  // namespace Vaskel
