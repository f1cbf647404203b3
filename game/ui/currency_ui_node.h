#pragma once
#include "engine/component.h"
#include "engine/timer.h"
#include "framework/event_pool.h"

namespace Vaskel {

// The diamond count of a screen; PlayEffect counts it up in steps of 10 every
// hundredth of a second to the new total. Child: "mText_CurrencyNum".
class CurrencyUINode : public vk::engine::Component {
 public:
  static constexpr double TickSeconds = 0.01;
  static constexpr int Step = 10;
  const char* TypeName() const override { return "CurrencyUINode"; }

  void ShowCurrencyCount();
  void PlayEffect(int count);
  bool CountingUp() const { return static_cast<bool>(timer_); }
  int ShownNumber() const;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void ShowNumber(int value);
  void ShowDiamonds();
  void StopEffect();

  vk::engine::TimerId timer_{};
  int counter_ = 0;
  vk::fw::SubscriptionId subscription_{};
  bool subscribed_ = false;
};

}  // namespace Vaskel
