#pragma once
#include "ui/counting_data.h"
#include "ui/u_gui_form.h"

namespace vk::engine {
class SceneObject;
class Text;
}  // namespace vk::engine

namespace Vaskel {

// The older score screen, kept in the form list; no flow of the game opens it.
class CountingForm : public UGuiForm {
 public:
  static constexpr int RewardCoins = 265;
  const char* TypeName() const override { return "CountingForm"; }

  void OnRewardClick();
  void OnAdClick();
  int HeroId() const { return heroId_; }

 protected:
  void OnInit(const vk::engine::UserData& userData) override;
  void OnOpen(const vk::engine::UserData& userData) override;

 private:
  CountingData data_;
  bool busy_ = false;
  int heroId_ = 0;
  vk::engine::SceneObject* Btn_Reward = nullptr;
  vk::engine::Text* Text_Rank = nullptr;
  vk::engine::Text* Text_Score = nullptr;
  vk::engine::Text* Text_Speed = nullptr;
  vk::engine::Text* Text_Accuracy = nullptr;
  vk::engine::SceneObject* Text_NewRecord = nullptr;
};

}  // namespace Vaskel
