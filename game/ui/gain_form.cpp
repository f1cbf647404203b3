#include "ui/gain_form.h"

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "engine/ui_selectable.h"
#include "platform/ads_type.h"
#include "platform/platform_component.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "audio/sound_extension.h"
#include "util/gm_debug.h"
#include "util/math_utils.h"

namespace Vaskel {

namespace {
constexpr int TapSound = 1009;
constexpr int RewardSound = 1015;

vk::engine::Engine* Eng() { return vk::engine::Engine::Current(); }

void ShowAdLogged(AdsType type, const std::string& place) {
  if (auto* platform = GameEntry::Platform())
    platform->ShowAd(type, place, [place](const std::any&, CallBackStatus) { GMDebug::Log("插屏显示成功Id:" + place); });
}

vk::engine::RectTransform* RectOf(vk::engine::SceneObject* o) {
  return o ? o->GetComponent<vk::engine::RectTransform>() : nullptr;
}
}  // namespace

void GainForm::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  auto& root = Owner();
  // A missing child is logged but does not stop the form, so later code has to check these
  // pointers for null.
  auto find = [&root](std::string_view name) {
    auto* o = root.FindDescendant(name);
    if (!o) GMDebug::LogError("GainForm: the form has no '" + std::string(name) + "'");
    return o;
  };
  if (auto* o = find("Image_GainIcon")) Image_GainIcon = o->GetComponent<vk::engine::Image>();
  if (auto* o = find("Text_GainName")) Text_GainName = o->GetComponent<vk::engine::Text>();
  mEffectTF = find("mEffectTF");
  EffBox = find("EffBox");
  if (auto* node = find("CurrencyUINode_")) {
    Image_CurrencyIcon = node->FindChild("Icon");
    if (auto* count = node->FindChild("Count")) currencyCount_ = count->GetComponent<vk::engine::Text>();
  }
  if (auto* o = find("BtnConfirm"))
    if (auto* b = o->GetComponent<vk::engine::Button>()) b->onClick.AddListener([this] { OnBtnConfirm(); });
  if (auto* o = find("BtnClose"))
    if (auto* b = o->GetComponent<vk::engine::Button>()) b->onClick.AddListener([this] {
        SoundExtension::PlayUISound(TapSound);
        OnCloseButton();
      });
}

void GainForm::OnOpen(const vk::engine::UserData& userData) {
  isClose = false;
  paid_ = false;
  closing_ = false;
  SoundExtension::PlayUISound(RewardSound);
  UGuiForm::OnOpen(userData);
  if (const auto* shared = std::any_cast<std::shared_ptr<GainData>>(&userData); shared && *shared) {
    gainData = **shared;
  } else if (const auto* plain = std::any_cast<GainData>(&userData)) {
    gainData = *plain;
  } else {
    GMDebug::LogError("GainForm: opened without a GainData; it shows and pays nothing");
    gainData = GainData{};
    gainData.ItemNum = 0;
  }
  if (Text_GainName) Text_GainName->text = gainData.ItemName;
  ShowCurrency(DiamondsBeforeReward());
  counter_ = 1;
  if (gainData.ItemType == GainType::Character) {
    if (Image_GainIcon && gainData.heroInfo) Image_GainIcon->sprite = "Hero/" + gainData.heroInfo->Icon;
    ShowAdLogged(AdsType::AT_Banner_Bottom, "13");
  } else {
    if (Image_GainIcon) Image_GainIcon->sprite = "Common/TY_tb_zuanshi";
    ShowAdLogged(AdsType::AT_Banner_Bottom, "12");
    if (auto* rt = RectOf(mEffectTF)) startPos_ = rt->anchoredPosition;
    StartEffect();
  }
}

void GainForm::OnClose(bool isShutdown, const vk::engine::UserData& userData) {
  // Also covers a close that did not come through the buttons; the timer and tween callbacks hold
  // this form and must not go on after it.
  StopEffect();
  UGuiForm::OnClose(isShutdown, userData);
}

void GainForm::ShowCurrency(int64_t amount) {
  if (currencyCount_) currencyCount_->text = std::to_string(amount);
}

void GainForm::StartEffect() {
  // SpawnPiece uses mEffectTF and the engine without a null check and relies on this test.
  if (!Eng() || !mEffectTF || !EffBox) return;
  vk::engine::TimerOptions options;
  options.repeat = true;
  spawnTimer_ = Eng()->Service<vk::engine::TimerQueue>().AddTimer(SpawnInterval, [this] { SpawnPiece(); }, options);
}

// Runs twice in one coin confirm, from OnBtnConfirm and again from OnCloseButton, so it resets the
// timer id and empties the lists. Tweens are killed before the pieces are destroyed because their
// setters write through raw RectTransform pointers.
void GainForm::StopEffect() {
  if (auto* engine = Eng()) {
    if (spawnTimer_) engine->Service<vk::engine::TimerQueue>().RemoveTimer(spawnTimer_);
    for (auto& t : tweens_)
      if (t) t.Kill();
    if (countUp_) countUp_.Kill();
  }
  spawnTimer_ = {};
  tweens_.clear();
  for (auto* piece : pieces_)
    if (!piece->IsDestroyed()) piece->GetScene().Destroy(piece);
  pieces_.clear();
  counter_ = 1;
}

void GainForm::SpawnPiece() {
  // counter_ starts at 1, so MaxCount - 1 pieces appear: a MaxCount of 5 would give pieces 1 to 4.
  // Later ticks do nothing until FlyAll removes the timer.
  if (isClose || counter_ >= MaxCount) return;
  auto* templateRect = RectOf(mEffectTF);
  auto* templateImage = mEffectTF->GetComponent<vk::engine::Image>();
  auto& scene = Owner().GetScene();
  auto* piece = scene.CreateObject("Piece" + std::to_string(counter_), EffBox);
  piece->SetLayer(mEffectTF->Layer());
  auto* rt = piece->AddComponent<vk::engine::RectTransform>();
  if (templateRect) {
    rt->anchorMin = templateRect->anchorMin;
    rt->anchorMax = templateRect->anchorMax;
    rt->pivot = templateRect->pivot;
    rt->sizeDelta = templateRect->sizeDelta;
  }
  rt->anchoredPosition = startPos_;
  auto* img = piece->AddComponent<vk::engine::Image>();
  if (templateImage) img->sprite = templateImage->sprite;
  img->raycastTarget = false;
  pieces_.push_back(piece);
  const float x = static_cast<float>(MathUtils::GetRandNumber(70, 1000));
  const float dy = static_cast<float>(MathUtils::GetRandNumber(-100, 100));
  // x does not depend on the start, while y lies 0 to 200 above it: a start of -50 and a draw of
  // -30 give 20.
  const vk::engine::Vec3 end{x, startPos_.y + dy + 100, 0};
  counter_ += 1;
  const bool last = counter_ == MaxCount;
  auto tween = Eng()->Service<vk::engine::TweenManager>()
                   .ToVec3([rt] { return vk::engine::Vec3{rt->anchoredPosition.x, rt->anchoredPosition.y, 0}; },
                           [rt](vk::engine::Vec3 v) { rt->anchoredPosition = {v.x, v.y}; }, end, SpreadSeconds)
                   .SetTarget(piece);
  // The spread tweens all last equally long, so the last one started ends last and the others are
  // in place when FlyAll runs.
  if (last) tween.OnComplete([this] { FlyAll(); });
  tweens_.push_back(tween);
}

void GainForm::FlyAll() {
  if (isClose || !Eng()) return;
  if (spawnTimer_) Eng()->Service<vk::engine::TimerQueue>().RemoveTimer(spawnTimer_);
  spawnTimer_ = {};
  counter_ = 1;
  // The counter's icon in the pieces' own units.
  vk::engine::Vec2 target = startPos_;
  auto* iconRect = RectOf(Image_CurrencyIcon);
  auto* boxRect = RectOf(EffBox);
  if (iconRect && boxRect && !pieces_.empty()) {
    auto screen = iconRect->GetScreenRect();
    vk::engine::Vec2 centre{screen.x + screen.width / 2, screen.y + screen.height / 2};
    auto local = boxRect->ScreenToLocalPoint(centre);  // relative to the box's pivot
    auto* pieceRect = RectOf(pieces_.front());
    auto boxSize = boxRect->GetRect();
    // From the pivot of the box to the anchor of the pieces.
    vk::engine::Vec2 anchorPoint{boxSize.x + pieceRect->anchorMin.x * boxSize.width,
                                 boxSize.y + pieceRect->anchorMin.y * boxSize.height};
    target = {local.x - anchorPoint.x, local.y - anchorPoint.y};
  }
  const int total = static_cast<int>(pieces_.size());
  auto arrived = std::make_shared<int>(0);
  for (auto* piece : pieces_) {
    auto* rt = RectOf(piece);
    auto tween = Eng()->Service<vk::engine::TweenManager>()
                     .ToVec3([rt] { return vk::engine::Vec3{rt->anchoredPosition.x, rt->anchoredPosition.y, 0}; },
                             [rt](vk::engine::Vec3 v) { rt->anchoredPosition = {v.x, v.y}; },
                             {target.x, target.y, 0}, FlySeconds)
                     .SetTarget(piece);
    tween.OnComplete([this, arrived, total] {
      if (isClose) return;
      *arrived += 1;
      if (*arrived == 1) {
        // The counter counts up by the reward while the rest arrive.
        const int64_t from = DiamondsBeforeReward();
        auto value = std::make_shared<float>(static_cast<float>(from));
        countUp_ = Eng()->Service<vk::engine::TweenManager>().To(
            [value] { return *value; },
            [this, value](float v) {
              *value = v;
              ShowCurrency(static_cast<int64_t>(v));
            },
            static_cast<float>(from + gainData.ItemNum), FlySeconds);
      }
      if (*arrived == total) {
        for (auto* p : pieces_)
          if (!p->IsDestroyed()) p->GetScene().Destroy(p);
        pieces_.clear();
        tweens_.clear();
      }
    });
    tweens_.push_back(tween);
  }
}

int64_t GainForm::DiamondsBeforeReward() const {
  auto* user = PlayerService::Instance().UserData();
  if (!user) return 0;
  // A reward paid before the form opened counts up to the balance that holds it.
  const bool prepaid = gainData.ItemType == GainType::Coin && gainData.paid && !paid_;
  return user->Diamond() - (prepaid ? gainData.ItemNum : 0);
}

void GainForm::PayOnce() {
  if (paid_ || gainData.ItemType != GainType::Coin) return;
  if (gainData.paid) {
    paid_ = true;
    return;
  }
  paid_ = true;
  if (gainData.ItemNum != 0) PlayerService::Instance().AddGold(gainData.ItemNum, true);
}

void GainForm::OnBtnConfirm() {
  SoundExtension::PlayUISound(TapSound);
  if (isClose) return;
  // On the coin path closing_ stays false, since OnCloseButton would return at once if it were
  // set.
  isClose = true;
  if (gainData.ItemType == GainType::Character) {
    ShowAdLogged(AdsType::AT_Interstitial, "7");
    PlayerService::Instance().SetGiftClick(false);
    // This path does not go through OnCloseButton, so it sets the flag itself to turn away a later
    // tap on the close button.
    closing_ = true;
    Close(true);
    return;
  }
  StopEffect();
  PayOnce();
  OnCloseButton();
}

void GainForm::OnCloseButton() {
  if (closing_) return;
  closing_ = true;
  isClose = true;
  StopEffect();
  // Closing without confirming pays as well; after OnBtnConfirm paid_ is already set and this does
  // nothing.
  PayOnce();
  if (auto* user = PlayerService::Instance().UserData()) ShowCurrency(user->Diamond());
  if (gainData.back) {
    // Moved out first, so the function stays alive and runs once even if it leads to gainData
    // being overwritten by a new OnOpen.
    auto back = std::move(gainData.back);
    gainData.back = nullptr;
    back();
  }
  Close(true);
  PlayerService::Instance().SetGiftClick(false);
  ShowAdLogged(AdsType::AT_Interstitial, "6");
}

}  // namespace Vaskel
