#include "ui/guide_form.h"

#include <algorithm>
#include <cctype>

#include "audio/speech_service.h"
#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "battle/level_entity.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "engine/ui_selectable.h"
#include "framework/ui.h"
#include "platform/talking_data_manager.h"
#include "startup/game_entry.h"
#include "ui/game_form.h"
#include "ui/guide_eunm.h"
#include "ui/guide_service.h"
#include "ui/shop_form.h"
#include "ui/ui_extension.h"
#include "util/gm_debug.h"
#include "util/utf8.h"

namespace Vaskel {

namespace {
vk::engine::TimerQueue* Timers() {
  auto* engine = vk::engine::Engine::Current();
  return engine ? &engine->Service<vk::engine::TimerQueue>() : nullptr;
}

UGuiForm* OpenForm(UIFormId id) {
  auto* ui = GameEntry::UI();
  auto* form = ui ? UIExtension::GetUIForm(*ui, id) : nullptr;
  return form && form->Visible() ? form : nullptr;
}

vk::engine::RectTransform* RectOf(vk::engine::SceneObject* o) {
  return o ? o->GetComponent<vk::engine::RectTransform>() : nullptr;
}

// Puts `rt` (a child of `parent`, anchored at the parent's top-left) over the screen
// rectangle `screen`.
struct Placement {
  vk::engine::Vec2 position;
  vk::engine::Vec2 size;
};
Placement PlaceOver(const vk::engine::RectTransform& parent, const vk::engine::Rect& screen) {
  const auto parentScreen = parent.GetScreenRect();
  const auto parentRect = parent.GetRect();
  const float scale = parentRect.width > 0 ? parentScreen.width / parentRect.width : 1;
  return {{(screen.x + screen.width / 2 - parentScreen.x) / scale, -(screen.y + screen.height / 2 - parentScreen.y) / scale},
          {screen.width / scale, screen.height / scale}};
}
void Apply(vk::engine::RectTransform& rt, const Placement& p) {
  rt.anchorMin = rt.anchorMax = {0, 1};
  rt.pivot = {0.5f, 0.5f};
  rt.anchoredPosition = p.position;
  rt.sizeDelta = p.size;
}
}  // namespace

void GuideForm::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  if (auto* o = GetObject("TextGuideTips")) TextGuideTips = o->GetComponent<vk::engine::Text>();
  mClickBtn = GetObject("mClickBtn");
  AddNode = GetObject("AddNode");
  finger = GetObject("finger");
  MaskImg = GetObject("MaskImg");
  mPanelTips = GetObject("mPanelTips");
  if (!mClickBtn || !AddNode || !MaskImg) GMDebug::LogError("GuideForm: the form lacks 'mClickBtn', 'AddNode' or 'MaskImg'");
  if (mClickBtn)
    if (auto* button = mClickBtn->GetComponent<vk::engine::Button>()) button->onClick.AddListener([this] { OnClick(); });
  if (auto* rt = RectOf(finger)) {
    fingerOffset_ = rt->anchoredPosition;
    fingerOffsetRead_ = true;
  }
}

void GuideForm::OnOpen(const vk::engine::UserData& userData) {
  UGuiForm::OnOpen(userData);
  OpeniPhoneX(RectOf(mPanelTips));
  if (mClickBtn) mClickBtn->SetActive(false);
  index = 0;
  Abc.clear();
  shopWaits_ = 0;
  pointedTyped_.clear();
  seenTyped_.clear();
  seenDueIndex_ = firstDueIndex_ = GuideService::DueIndex();
  Subscribe();
  Keys_ = GuideService::Instance().GetCurGuideKey();
  // Play begins with "GO" while this form is still on its way: a child who answered at
  // once has done the first step already, and is not sent back to a letter typed.
  if (auto* level = LevelEntity::Instance();
      Keys_ == GuideEunm::GuideKey_0 && level && (level->TotalABC > 0 || level->ErrorKeyCount > 0)) {
    Keys_ = GuideEunm::GuideKey_1;
    TalkingDataManager::Instance().OnEvent("first_course_success");
    GuideService::Instance().StorageGuide(GuideEunm::GuideKey_0, true);
  }
  // The first race of each kind waits for the child: the robots stand until the race
  // takes the child's first right letter. They were held from "GO" on; held again here
  // only while nothing has been typed, so a letter typed before this form showed is
  // not undone.
  auto* game = dynamic_cast<GameForm*>(OpenForm(UIFormId::GameForm));
  holding_ = game && (Keys_ == GuideEunm::GuideKey_0 || Keys_ == GuideEunm::GuideKey_2);
  if (holding_ && game->InputStr.empty() && GuideService::DueIndex() <= 0) GameService::Instance().HoldRobotsForFirstLetter();
  GuideHan();
}

void GuideForm::OnClose(bool isShutdown, const vk::engine::UserData& userData) {
  Unsubscribe();
  // The rest of the first race is done once the race's screen has gone.
  if (Keys_ == GuideEunm::GuideKey_1) GuideService::Instance().StorageGuide(GuideEunm::GuideKey_1, true);
  // Whatever ends the guide, a held race does not stay held without it.
  GameService::Instance().ReleaseRobots();
  ClearCopy();
  CancelTimer();
  UGuiForm::OnClose(isShutdown, userData);
}

void GuideForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  UGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
  if (!Available()) return;
  // However the first right letter was typed (the guide's copy, a key, the computer's
  // keyboard), the race taking it ends the first step; a wrong key, or one pressed
  // before "GO" is over, leaves the hand on the right one.
  if (Keys_ == GuideEunm::GuideKey_0 && holding_ && !GameService::Instance().RobotsHeld()) {
    Keys_ = GuideEunm::GuideKey_1;
    TalkingDataManager::Instance().OnEvent("first_course_success");
    GuideService::Instance().StorageGuide(GuideEunm::GuideKey_0, true);
    return;
  }
  if (Keys_ == GuideEunm::GuideKey_2 || Keys_ == GuideEunm::GuideKey_3 || Keys_ == GuideEunm::GuideKey_4) {
    auto* game = dynamic_cast<GameForm*>(OpenForm(UIFormId::GameForm));
    if (game && (game->InputStr != seenTyped_ || GuideService::DueIndex() != seenDueIndex_)) FollowWord();
  }
}

void GuideForm::Subscribe() {
  auto* events = GameEntry::Event();
  if (!events || subscribed_) return;
  uiSubscription_ = events->Subscribe<GameUIChangeEventArgs>([this](const void*, const GameUIChangeEventArgs& e) {
    if (e.gameUIChangeType != GameUIChangeType::GuideEnd || !Available()) return;
    Keys_ = GuideService::Instance().GetCurGuideKey();
    GuideHan();
  });
  // The race's end takes the whole guide away, so nothing of it covers the finish
  // ("第一名！") or the settlement.
  stateSubscription_ = events->Subscribe<GameStateChangeEventArgs>([this](const void*, const GameStateChangeEventArgs& e) {
    if (!Available()) return;
    if (e.gameState == GameState::CompleteSuccess || e.gameState == GameState::CompleteFail ||
        e.gameState == GameState::BackToMain)
      OnCloseButton();
  });
  subscribed_ = true;
}

void GuideForm::Unsubscribe() {
  if (!subscribed_) return;
  if (auto* events = GameEntry::Event()) {
    events->Unsubscribe(uiSubscription_);
    events->Unsubscribe(stateSubscription_);
  }
  subscribed_ = false;
}

std::string GuideForm::Tip() const { return TextGuideTips ? TextGuideTips->text : std::string(); }

bool GuideForm::MaskShown() const { return MaskImg && MaskImg->ActiveSelf(); }

std::string GuideForm::Upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void GuideForm::GameStep() {
  auto* game = dynamic_cast<GameForm*>(OpenForm(UIFormId::GameForm));
  if (!game) return ShowStep(0, nullptr);
  auto& service = GuideService::Instance();
  const std::string& key = Keys_;
  if (key == GuideEunm::GuideKey_0) return ShowStep(1, game->KeyFor(service.QueryAbc(0)));
  if (key == GuideEunm::GuideKey_1) return ShowStep(2, nullptr);
  if (key == GuideEunm::GuideKey_2 || key == GuideEunm::GuideKey_3 || key == GuideEunm::GuideKey_4) return FollowWord();
  ShowStep(0, nullptr);
}

void GuideForm::FollowWord() {
  auto* game = dynamic_cast<GameForm*>(OpenForm(UIFormId::GameForm));
  if (!game) return ShowStep(0, nullptr);
  const int due = GuideService::DueIndex();
  seenTyped_ = game->InputStr;
  seenDueIndex_ = due;
  const bool wordSteps = Keys_ == GuideEunm::GuideKey_2 || Keys_ == GuideEunm::GuideKey_3;
  if (wordSteps && firstDueIndex_ >= 0 && due > firstDueIndex_) {
    // The first word went to the runner, from whichever submit key.
    index = 0;
    Abc.clear();
    return Finish({GuideEunm::GuideKey_3, GuideEunm::GuideKey_2});
  }
  const std::string word = Upper(GuideService::DueWord());
  const std::string typed = Upper(game->InputStr);
  const bool onTrack = word.rfind(typed, 0) == 0;
  if (Keys_ == GuideEunm::GuideKey_4) {
    // The wrong letter is gone, however it was deleted.
    if (onTrack) return Finish({GuideEunm::GuideKey_4});
    pointedTyped_ = GameForm::DeleteKey;
    return ShowStep(5, game->KeyFor(pointedTyped_));
  }
  if (word.empty()) return ShowStep(0, nullptr);
  Abc = onTrack ? typed : std::string();
  if (!onTrack) {
    pointedTyped_ = GameForm::DeleteKey;
    return ShowStep(5, game->KeyFor(pointedTyped_));
  }
  if (typed == word) {
    Keys_ = GuideEunm::GuideKey_3;
    pointedTyped_ = GameForm::EnterKey;
    return ShowStep(4, game->KeyFor(pointedTyped_));
  }
  Keys_ = GuideEunm::GuideKey_2;
  index = static_cast<int>(SplitUtf8(typed).size());
  pointedTyped_ = GuideService::Instance().QueryAbc(index);
  ShowStep(3, game->KeyFor(pointedTyped_));
}

void GuideForm::GuideHan() {
  const std::string& key = Keys_;
  if (key == GuideEunm::GuideKey_0 || key == GuideEunm::GuideKey_1 || key == GuideEunm::GuideKey_2 ||
      key == GuideEunm::GuideKey_3 || key == GuideEunm::GuideKey_4)
    return GameStep();
  if (key == GuideEunm::GuideKey_5) {
    auto* home = OpenForm(UIFormId::HomeForm);
    return ShowStep(home ? 6 : 0, home ? home->GetObject("BtnShop") : nullptr);
  }
  if (key == GuideEunm::GuideKey_6) {
    auto* shop = OpenForm(UIFormId::ShopForm);
    return ShowStep(shop ? 7 : 0, shop ? shop->GetObject("mRandomBtn") : nullptr);
  }
  ShowStep(0, nullptr);
}

void GuideForm::ShowStep(int tip, vk::engine::SceneObject* control) {
  if (TextGuideTips) TextGuideTips->text = StrArr[static_cast<size_t>(std::clamp(tip, 0, 7))];
  if (tip > 0) SpeechService::Instance().SayInstruction(StrArr[static_cast<size_t>(std::clamp(tip, 0, 7))]);
  if (mPanelTips) mPanelTips->SetActive(tip > 0);
  if (control && control->ActiveInHierarchy()) {
    AddAbcNode(control);
  } else {
    ClearCopy();
    if (mClickBtn) mClickBtn->SetActive(false);
  }
  // The mask darkens the screen exactly while a control is pointed at. In a race it
  // only dims: every key, submit and delete and the pause button still answer, so a
  // child who taps or types elsewhere is never stuck behind it.
  if (MaskImg) {
    MaskImg->SetActive(highlighted_.Get() != nullptr);
    if (auto* image = MaskImg->GetComponent<vk::engine::Image>()) {
      const bool race = Keys_ == GuideEunm::GuideKey_0 || Keys_ == GuideEunm::GuideKey_1 ||
                        Keys_ == GuideEunm::GuideKey_2 || Keys_ == GuideEunm::GuideKey_3 ||
                        Keys_ == GuideEunm::GuideKey_4;
      image->raycastTarget = !race;
    }
  }
}

void GuideForm::PlaceFinger(const vk::engine::Vec2& targetPosition, const vk::engine::Vec2& targetSize) {
  auto* fingerRect = RectOf(finger);
  auto* rootRect = RectOf(&Owner());
  if (!fingerRect || !rootRect || !fingerOffsetRead_) return;
  // The hand hangs off the target's lower right corner; by the screen's bottom or
  // right edge it moves in over the target instead of leaving the screen.
  const auto screen = rootRect->GetRect();
  const vk::engine::Vec2 half{fingerRect->sizeDelta.x / 2, fingerRect->sizeDelta.y / 2};
  const vk::engine::Vec2 corner{targetPosition.x + targetSize.x * (fingerRect->anchorMin.x - 0.5f),
                                targetPosition.y + targetSize.y * (fingerRect->anchorMin.y - 0.5f)};
  vk::engine::Vec2 centre{corner.x + fingerOffset_.x, corner.y + fingerOffset_.y};
  centre.x = std::clamp(centre.x, half.x, std::max(half.x, screen.width - half.x));
  centre.y = std::clamp(centre.y, std::min(-half.y, -screen.height + half.y), -half.y);
  fingerRect->anchoredPosition = {centre.x - corner.x, centre.y - corner.y};
}

void GuideForm::ClearCopy() {
  if (AddNode)
    for (auto* child : std::vector<vk::engine::SceneObject*>(AddNode->Children())) child->GetScene().Destroy(child);
  highlighted_.Reset(nullptr);
  if (move_) move_.Kill();
}

void GuideForm::AddAbcNode(vk::engine::SceneObject* control) {
  ClearCopy();
  auto* controlRect = RectOf(control);
  auto* addRect = RectOf(AddNode);
  if (!control || !controlRect || !addRect) return;
  highlighted_.Reset(control);
  // A copy of what the control shows, drawn above the mask where the control is.
  auto& scene = Owner().GetScene();
  std::vector<vk::engine::SceneObject*> parts{control};
  for (size_t i = 0; i < parts.size(); ++i)
    for (auto* child : parts[i]->Children()) parts.push_back(child);
  for (auto* part : parts) {
    if (!part->ActiveInHierarchy()) continue;
    auto* rt = RectOf(part);
    auto* image = part->GetComponent<vk::engine::Image>();
    auto* text = part->GetComponent<vk::engine::Text>();
    if (!rt || (!image && !text)) continue;
    auto* copy = scene.CreateObject(part->Name(), AddNode);
    copy->SetLayer(AddNode->Layer());
    Apply(*copy->AddComponent<vk::engine::RectTransform>(), PlaceOver(*addRect, rt->GetScreenRect()));
    if (image) {
      auto* c = copy->AddComponent<vk::engine::Image>();
      c->sprite = image->sprite;
      c->color = image->color;
      c->preserveAspect = image->preserveAspect;
      c->raycastTarget = false;
    }
    if (text) {
      auto* c = copy->AddComponent<vk::engine::Text>();
      c->text = text->text;
      c->font = text->font;
      c->fontSize = text->fontSize;
      c->color = text->color;
      c->alignment = text->alignment;
      c->horizontalOverflow = text->horizontalOverflow;
      c->raycastTarget = false;
    }
  }
  auto* clickRect = RectOf(mClickBtn);
  auto* rootRect = RectOf(&Owner());
  if (!clickRect || !rootRect) return;
  const Placement target = PlaceOver(*rootRect, controlRect->GetScreenRect());
  PlaceFinger(target.position, target.size);
  if (mClickBtn->ActiveSelf()) {
    clickRect->sizeDelta = target.size;
    if (auto* engine = vk::engine::Engine::Current())
      move_ = engine->Service<vk::engine::TweenManager>()
                  .ToVec3([clickRect] { return vk::engine::Vec3{clickRect->anchoredPosition.x, clickRect->anchoredPosition.y, 0}; },
                          [clickRect](vk::engine::Vec3 v) { clickRect->anchoredPosition = {v.x, v.y}; },
                          {target.position.x, target.position.y, 0}, MoveSeconds)
                  .SetTarget(mClickBtn);
  } else {
    Apply(*clickRect, target);
    mClickBtn->SetActive(true);
  }
}

bool GuideForm::Type(const std::string& typed) {
  auto* game = dynamic_cast<GameForm*>(OpenForm(UIFormId::GameForm));
  if (!game || typed.empty()) return false;
  // Typed as any key tap is, so the HUD's own handling (and its counts) see it.
  game->KeysClick(typed);
  return true;
}

void GuideForm::Finish(std::initializer_list<const char*> done) {
  Unsubscribe();
  for (const char* key : done) GuideService::Instance().StorageGuide(key, true);
  OnCloseButton();
}

void GuideForm::OnClick() {
  auto& service = GuideService::Instance();
  if (Keys_ == GuideEunm::GuideKey_0) {
    // The race taking the letter completes the step (see OnUpdate).
    if (!Type(service.QueryAbc(0))) {
      Keys_ = GuideEunm::GuideKey_1;
      service.StorageGuide(GuideEunm::GuideKey_0, true);
    }
    return;
  }
  if (Keys_ == GuideEunm::GuideKey_2 || Keys_ == GuideEunm::GuideKey_4) {
    if (GuideService::DueWord().empty() || !Type(pointedTyped_)) return Finish({});
    return FollowWord();
  }
  if (Keys_ == GuideEunm::GuideKey_3) {
    Type(GameForm::EnterKey);
    index = 0;
    Abc.clear();
    return Finish({GuideEunm::GuideKey_3, GuideEunm::GuideKey_2});
  }
  if (Keys_ == GuideEunm::GuideKey_5) {
    TalkingDataManager::Instance().OnEvent("skin_guide_click_shop");
    if (auto* ui = GameEntry::UI()) {
      UIExtension::OpenUIForm(*ui, UIFormId::ShopForm, false);
      if (UIExtension::HasUIForm(*ui, UIFormId::HomeForm)) UIExtension::CloseUIForm(*ui, UIFormId::HomeForm);
    }
    Keys_ = GuideEunm::GuideKey_6;
    service.SetCurGuideKey(GuideEunm::GuideKey_6);
    ShowStep(0, nullptr);
    WaitForShop();
    return;
  }
  if (Keys_ == GuideEunm::GuideKey_6) {
    if (auto* shop = dynamic_cast<ShopForm*>(OpenForm(UIFormId::ShopForm))) shop->RandomBtnClick();
    return;
  }
}

void GuideForm::WaitForShop() {
  CancelTimer();
  auto* timers = Timers();
  if (!timers) return;
  shopWaits_ = 0;
  vk::engine::TimerOptions options;
  options.repeat = true;
  vk::engine::Ref<GuideForm> self(this);
  timer_ = timers->AddTimer(ShopWaitInterval, [self] {
    auto* form = self.Get();
    if (!form || !form->Available()) return;
    auto* shop = OpenForm(UIFormId::ShopForm);
    if (shop && shop->GetObject("mRandomBtn")) {
      form->CancelTimer();
      form->GuideHan();
      return;
    }
    if (++form->shopWaits_ >= ShopWaitTicks) {
      GMDebug::LogWarning("GuideForm: the shop never opened; the shop step is dropped");
      form->CancelTimer();
      form->OnCloseButton();
    }
  }, options);
}

void GuideForm::CancelTimer() {
  if (timer_)
    if (auto* timers = Timers()) timers->RemoveTimer(timer_);
  timer_ = {};
}

void GuideForm::OnCloseButton() {
  if (auto* ui = GameEntry::UI()) UIExtension::CloseUIForm(*ui, UIFormId::GuideForm);
}

}  // namespace Vaskel
