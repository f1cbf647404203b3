#include "ui/loading_form.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object_template.h"
#include "engine/scene_object.h"
#include "engine/timer.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "engine/ui_selectable.h"
#include "engine/ui_slider.h"
#include "entity/asset_utility.h"
#include "framework/data_node.h"
#include "framework/framework_component.h"
#include "framework/setting.h"
#include "platform/desktop_sdk.h"
#include "platform/platform_component.h"
#include "platform/talking_data_manager.h"
#include "startup/constant.h"
#include "startup/game_entry.h"
#include "startup/gm_config_component.h"
#include "framework/procedure.h"
#include "startup/procedure_battle.h"
#include "ui/home_form.h"
#include "ui/ui_extension.h"

namespace Vaskel {

// Until the platform's notice comes, the screen shows this game's own: the same words
// the desktop platform sends, so no other notice is ever read, not even for a frame.
const char* const LoadingForm::BuiltinAgeNotice = DesktopSdk::AgeNotice;

namespace {
// A paragraph's opening space would make the wrapped text start an empty line there.
std::string ShownNotice(std::string text) {
  for (size_t at = text.find("\n "); at != std::string::npos; at = text.find("\n ", at)) text.erase(at + 1, 1);
  return text;
}

PlatformComponent* Platform() { return dynamic_cast<PlatformComponent*>(GameEntry::Platform()); }
// The screen starts in the first frame, before the game entry has published its
// components, so the configuration is asked of the framework's registry directly; without
// it the configured time was never used.
float LoadingTime() {
  auto* config = GameEntry::GmConfig();
  if (!config) config = vk::fw::FrameworkRegistry::Get<GMConfigComponent>();
  return config ? config->LoadingTime : 4.0f;
}
}  // namespace

// Both steps share `error`: a failed parse leaves no template, so the build is skipped and the
// parser's reason is logged. The caller has to accept nullptr.
vk::engine::SceneObject* LoadingForm::CreateStartupScreen(vk::engine::Scene& scene, vk::engine::SceneObject* parent,
                                                          const std::string& packageDir) {
  const std::string path = packageDir + "/" + AssetUtility::GetUIFormAsset(AssetName);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    vk::engine::Log::Error("LoadingForm: the loading screen '" + path + "' can not be read; starting without it");
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto tpl = vk::engine::ParseObjectTemplate(text.str(), path, error);
  vk::engine::SceneObject* screen = tpl ? vk::engine::InstantiateTemplate(scene, *tpl, parent, error) : nullptr;
  if (!screen) vk::engine::Log::Error("LoadingForm: " + error + "; starting without a loading screen");
  return screen;
}

vk::engine::Slider* LoadingForm::GetSlider() const {
  auto* obj = Owner().FindDescendant("slider");
  return obj ? obj->GetComponent<vk::engine::Slider>() : nullptr;
}

// A screen without a slider counts as full, so a close request never waits for a bar that isn't
// there.
float LoadingForm::Progress() const {
  auto* slider = GetSlider();
  return slider ? slider->Value() : 1.0f;
}

bool LoadingForm::SliderDone() const { return Progress() >= 1.0f; }

// The cast cuts off the fraction: 0.999 shows 99%, and 100% appears only when the bar is full.
std::string LoadingForm::ProgressText(float value) {
  return "疯狂加载中" + std::to_string(static_cast<int>(value * 100)) + "%....";
}

void LoadingForm::Start() {
  that_.Reset(this);
  if (auto* play = Owner().FindDescendant("PlayBtn")) {
    play->SetActive(false);
    if (auto* button = play->GetComponent<vk::engine::Button>()) {
      vk::engine::Ref<LoadingForm> self(this);
      button->onClick.AddListener([self] {
        if (auto* form = self.Get()) form->ShowRealName();
      });
    }
  }
  const float time = LoadingTime();
  fillSeconds_ = time > 0 ? time : 0.01f;
  if (auto* slider = GetSlider()) slider->SetValue(0);
  if (auto* setting = GameEntry::Setting()) (void)setting->GetBool("FristOpen", true);
  if (auto* engine = vk::engine::Engine::Current())
    engine->Service<vk::engine::TimerQueue>().AddTimer(
        time,
        [] {
          if (auto* node = GameEntry::DataNode()) node->SetData(Constant::Player::CanMove, true);
        },
        vk::engine::TimerOptions{}.OwnedBy(&Owner()));
  auto* platform = Platform();
  const std::string tips = platform ? platform->mAgeTips : "";
  if (auto* obj = Owner().FindDescendant("AgeAppropriateStr"))
    if (auto* text = obj->GetComponent<vk::engine::Text>()) text->text = ShownNotice(tips.empty() ? BuiltinAgeNotice : tips);
}

void LoadingForm::ShowDamaged(const std::string& text) {
  auto* form = That();
  if (!form) return;
  form->damageText_ = text;
  auto& owner = form->Owner();
  for (const char* hidden : {"slider", "PlayBtn"})
    if (auto* o = owner.FindDescendant(hidden)) o->SetActive(false);
  if (auto* obj = owner.FindDescendant("Text_Progress")) {
    obj->SetActive(true);
    // Two wrapped lines in the open sky above the hills, where the bar was too low to
    // be read as a message.
    if (auto* rect = obj->GetComponent<vk::engine::RectTransform>()) {
      rect->anchoredPosition = {0, 860};
      rect->sizeDelta = {920, 320};
    }
    if (auto* label = obj->GetComponent<vk::engine::Text>()) {
      label->text = std::string(DamagedChineseText) + "\n" + text;
      label->color = vk::engine::Color::FromHex("#C0392B");
      label->fontSize = 56;
      label->horizontalOverflow = vk::engine::HorizontalWrapMode::Wrap;
      label->verticalOverflow = vk::engine::VerticalWrapMode::Overflow;
    }
  }
  form->GetEngine().RequestFrame();
}

void LoadingForm::Update() {
  // The damage screen stands still; its one change asked for its frame.
  if (ShowsDamage()) return;
  // The bar and the progress figure move on every frame the screen is up.
  GetEngine().RequestFrame();
  // The platform's notice may arrive after the screen has started.
  if (auto* platform = Platform(); platform && !platform->mAgeTips.empty())
    if (auto* obj = Owner().FindDescendant("AgeAppropriateStr"))
      if (auto* text = obj->GetComponent<vk::engine::Text>(); text && text->text != ShownNotice(platform->mAgeTips))
        text->text = ShownNotice(platform->mAgeTips);
  FillBar();
  if (auto* obj = Owner().FindDescendant("Text_Progress"))
    if (auto* text = obj->GetComponent<vk::engine::Text>()) text->text = ProgressText(Progress());
  // A close asked for while the bar still runs waits for the bar, so the screen never
  // jumps away half filled.
  if (closeAsked_ && SliderDone()) ApplyClose();
  // A battle started straight from the command line never passes the home screen;
  // nothing is left to load, so the screen must not cover it.
  if (auto* procedures = GameEntry::Procedure())
    if (procedures->CurrentProcedure() && procedures->CurrentProcedure() == procedures->GetProcedure<ProcedureBattle>())
      Lift();
}

void LoadingForm::FillBar() {
  auto* slider = GetSlider();
  if (!slider || slider->Value() >= 1.0f) return;
  // The bar fills in the configured time, but its last part waits for the home screen:
  // a child is never shown a full bar over a screen that is not there, nor kept
  // waiting for a bar when the home screen is ready.
  const float dt = static_cast<float>(GetEngine().GetClock().unscaledDeltaTime);
  float value = slider->Value() + dt / fillSeconds_;
  if (!homeSeen_ && !HomeOpen(nullptr)) value = std::min(value, WaitingShare);
  slider->SetValue(std::min(value, 1.0f));
}

void LoadingForm::OnDisable() {
  if (auto* platform = Platform()) platform->ShowAd(AdsType::AT_SplashAd, "SplashAd");
}

void LoadingForm::CloseLoading(const UGuiForm* asking) {
  if (auto* form = That()) form->CloseLoading1(asking);
}

bool LoadingForm::HomeOpen(const UGuiForm* asking) const {
  if (asking && dynamic_cast<const HomeForm*>(asking)) return true;
  auto* ui = GameEntry::UI();
  return ui && UIExtension::HasUIForm(*ui, UIFormId::HomeForm);
}

// With the bar at 0.6 the request is only noted, and Update applies it when the bar reaches 1.
// homeSeen_ stays set, so a later tap on the play button passes even if the home form is no longer
// listed.
void LoadingForm::CloseLoading1(const UGuiForm* asking) {
  if (!HomeOpen(asking)) return;
  homeSeen_ = true;
  closeAsked_ = true;
  if (SliderDone()) ApplyClose();
}

void LoadingForm::ApplyClose() {
  // Cleared first, or Update would run this again on every frame with the bar full.
  closeAsked_ = false;
  auto* platform = Platform();
  if (platform && platform->mIsRealName) {
    Lift();
    TalkingDataManager::Instance().OnEvent("first_home");
    return;
  }
  if (auto* play = Owner().FindDescendant("PlayBtn")) play->SetActive(true);
  if (auto* slider = Owner().FindDescendant("slider")) slider->SetActive(false);
  if (auto* progress = Owner().FindDescendant("Text_Progress")) progress->SetActive(false);
}

// Registration is read afresh on each tap: one tap asks the platform for it, and a tap after it is
// confirmed lifts the screen.
void LoadingForm::ShowRealName() {
  auto* platform = Platform();
  if (!homeSeen_ && !HomeOpen(nullptr)) return;
  if (platform && platform->mIsRealName) {
    Lift();
    return;
  }
  if (platform) platform->CustomMethod("RealName", "");
}

void LoadingForm::Lift() {
  // Set before the object goes inactive, so code run by that change already finds Lifted() true.
  lifted_ = true;
  Owner().SetActive(false);
}

void LoadingForm::ShowAgeAppropriate() {
  if (auto* mask = Owner().FindDescendant("MaskContent")) mask->SetActive(true);
}

void LoadingForm::HideAgeAppropriate() {
  if (auto* mask = Owner().FindDescendant("MaskContent")) mask->SetActive(false);
}

}  // namespace Vaskel
