#include "ui/shop_form.h"

#include <algorithm>

#include "battle/game_service.h"
#include "data/gm_init_manager.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/layers.h"
#include "engine/scene_object.h"
#include "engine/timer.h"
#include "engine/transform.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "entity/entity_extension.h"
#include "framework/data_table.h"
#include "platform/statistics_service.h"
#include "platform/talking_data_manager.h"
#include "profile/gm_hero_manager.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/currency_ui_node.h"
#include "ui/form_adverts.h"
#include "ui/gain_data.h"
#include "ui/growth/drag_hero_3d.h"
#include "ui/growth/ui_hero_entity.h"
#include "ui/guide_service.h"
#include "ui/scroll_list.h"
#include "ui/shop_item.h"
#include "audio/sound_extension.h"
#include "ui/ui_extension.h"
#include "ui/ui_manager.h"
#include "util/gm_debug.h"
#include "util/math_utils.h"

namespace Vaskel {

namespace {
// The preview stands far from every battle and home scene, seen only by its camera.
constexpr vk::engine::Vec3 kRigPosition{5000, 5000, 5000};
constexpr vk::engine::Vec3 kCameraLocal{0, 0.8f, -4.2f};
constexpr vk::engine::Vec3 kHeroOffset{0, 0, 0};
constexpr vk::engine::Vec3 kHeroEuler{0, -200, 0};
constexpr float kPreviewFieldOfView = 30;

vk::engine::TimerQueue* Timers() {
  auto* engine = vk::engine::Engine::Current();
  return engine ? &engine->Service<vk::engine::TimerQueue>() : nullptr;
}

void SetTabLook(vk::engine::SceneObject* button, const char* textName, bool pressed) {
  if (!button) return;
  if (auto* image = button->GetComponent<vk::engine::Image>())
    image->sprite = pressed ? "ShopFrom/SDJM_anniu_01" : "ShopFrom/SDJM_anniu_02";
  if (auto* label = button->FindDescendant(textName))
    if (auto* t = label->GetComponent<vk::engine::Text>())
      t->color = pressed ? vk::engine::Color{138 / 255.f, 59 / 255.f, 0, 1}
                         : vk::engine::Color{28 / 255.f, 106 / 255.f, 158 / 255.f, 1};
}
}  // namespace

int ShopForm::UnlockCost(int openHeroes) { return CostPerOpenHero * std::max(1, openHeroes); }

int ShopForm::WinnerPlace(int lockedCount, int r) {
  if (lockedCount <= 1) return 0;
  return std::clamp(r, 1, lockedCount - 1);
}

void ShopForm::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  if (auto* tables = GameEntry::DataTable())
    if (auto* table = tables->GetDataTable<GMHeroInfo>())
      for (const auto* row : table->GetAllDataRows()) ConfigDataArr.push_back(*row);
  if (auto* list = GetObject("mList")) mList = list->GetComponent<ScrollList>();
  if (!mList) GMDebug::LogError("ShopForm: the form has no scroll list 'mList'");
  closeBtn = GetObject("closeBtn");
  if (auto* o = GetObject("mRandomCostTF")) mRandomCostTF = o->GetComponent<vk::engine::Text>();
  if (auto* o = GetObject("mVideoCostTF")) mVideoCostTF = o->GetComponent<vk::engine::Text>();
  if (auto* o = GetObject("UI3DImage")) UI3DImage = o->GetComponent<vk::engine::RawImage>();
  if (!UI3DImage) GMDebug::LogError("ShopForm: the form has no picture 'UI3DImage' for the hero preview");
  buttons_.Bind(GetObject("mVideoBtn"), GetObject("mRandomBtn"), VideoPlace);
  BuildPreviewRig();
  if (auto* o = GetObject("UI3DImage"))
    if (auto* drag = o->GetComponent<DragHero3D>()) drag->SetComposeNode(mComposeNode.Get());
  if (mList) {
    vk::engine::Ref<ShopForm> self(this);
    mList->onItemRender = [self](int index, vk::engine::SceneObject& node) {
      if (auto* form = self.Get()) form->ListRenderHan(index, node);
    };
  }
  BindButton("Content/TopBar/closeBtn", [this] { OnCloseButton(); });
  BindButton("Content/Tabs/mSkinBtn", [this] { SkinBtnClick(); });
  BindButton("Content/Tabs/mAttireBtn", [this] { AttireBtnClick(); });
  BindButton("Content/Bottom/mRandomBtn", [this] { RandomBtnClick(); });
  BindButton("Content/Bottom/mVideoBtn", [this] { VideoBtnClick(); });
}

void ShopForm::BuildPreviewRig() {
  auto& scene = Owner().GetScene();
  const int layer = vk::engine::LayerTable::NameToLayer(UIHeroEntity::LayerName);
  auto* rig = scene.CreateObject("UI3DNode");
  rig->GetTransform().SetPosition(kRigPosition);
  auto* cameraObject = scene.CreateObject("UI3DCamera", rig);
  cameraObject->GetTransform().SetLocalPosition(kCameraLocal);
  UI3DCamera = cameraObject->AddComponent<vk::engine::Camera>();
  UI3DCamera->fieldOfView = kPreviewFieldOfView;
  UI3DCamera->clearFlags = vk::engine::CameraClearFlags::SolidColor;
  UI3DCamera->backgroundColor = {0, 0, 0, 0};
  UI3DCamera->cullingMask = vk::engine::LayerBit(layer);
  UI3DCamera->depth = -10;
  // Without a texture it draws nothing: no screen is covered while the shop is closed.
  UI3DCamera->SetEnabled(false);
  auto* compose = scene.CreateObject("mComposeNode", rig);
  mUI3DNode.Reset(rig);
  mComposeNode.Reset(compose);
}

void ShopForm::OnOpen(const vk::engine::UserData& userData) {
  UGuiForm::OnOpen(userData);
  if (auto* currency = GetObject("mCurrencyUINode"))
    if (auto* node = currency->GetComponent<CurrencyUINode>()) node->ShowCurrencyCount();
  const bool* preload = std::any_cast<bool>(&userData);
  if (preload && *preload) {
    HideUntilNextOpen();
    return;
  }
  Owner().SetActive(true);
  ShowView();
  StatisticsService::Event(StatisticsConstants::ShopOpen);
  OpeniPhoneX2(closeBtn ? closeBtn->GetComponent<vk::engine::RectTransform>() : nullptr);
}

void ShopForm::OnClose(bool isShutdown, const vk::engine::UserData& userData) {
  // Nothing is charged before the winner is produced: a close during the run costs nothing.
  StopHighlight();
  IsClick_ = false;
  video_.Cancel();
  // However the shop goes, its camera stops drawing and the model goes back.
  if (UI3DCamera) {
    UI3DCamera->targetTexture.reset();
    UI3DCamera->SetEnabled(false);
  }
  if (UI3DImage) UI3DImage->texture.reset();
  HidePreview();
  UGuiForm::OnClose(isShutdown, userData);
}

void ShopForm::ShowView() {
  IsClick_ = false;
  if (mList) mList->SetChildCount(static_cast<int>(ConfigDataArr.size()), true);
  if (mVideoCostTF) mVideoCostTF->text = std::to_string(GMInitManager::Instance().FindAdGetGold());
  buttons_.Show(true);
  auto texture = GameService::Instance().Hero3DTexture();
  if (UI3DCamera) {
    UI3DCamera->targetTexture = texture;
    UI3DCamera->SetEnabled(true);
  }
  if (UI3DImage) UI3DImage->texture = texture;
  auto* user = PlayerService::Instance().UserData();
  int open = 0;
  for (const auto& info : ConfigDataArr) {
    if (user && user->CurHeroId() == info.Id()) ItemClickBack(info);
    if (GMHeroManager::Instance().FindOpenStatus(info.Id(), 0)) ++open;
  }
  if (mRandomCostTF) mRandomCostTF->text = std::to_string(UnlockCost(open));
}

void ShopForm::ListRenderHan(int index, vk::engine::SceneObject& node) {
  auto* item = node.GetComponent<ShopItem>();
  if (!item) return;
  // A reused entry now shows another row: it no longer stands for its old one.
  for (auto it = ItemDic.begin(); it != ItemDic.end();)
    it = it->second.Get() == item ? ItemDic.erase(it) : std::next(it);
  if (index < 0 || index >= static_cast<int>(ConfigDataArr.size())) return;
  ItemDic[index] = vk::engine::Ref<ShopItem>(item);
  item->InitData(ConfigDataArr[index], this, index);
}

ShopItem* ShopForm::ItemAt(int index) const {
  auto it = ItemDic.find(index);
  if (it == ItemDic.end()) return nullptr;
  auto* item = it->second.Get();
  return item && item->RowIndex() == index && item->Owner().ActiveInHierarchy() ? item : nullptr;
}

void ShopForm::RefreshItems() {
  for (auto& [index, ref] : ItemDic)
    if (auto* item = ItemAt(index)) item->SetView();
}

std::string ShopForm::LockedHeroText(int cost) {
  return "点“随机解锁”，用" + std::to_string(cost) + "钻石换一个新英雄";
}

void ShopForm::LockedHeroClick() {
  int open = 0;
  for (const auto& hero : ConfigDataArr) open += GMHeroManager::Instance().FindOpenStatus(hero.Id(), 0) ? 1 : 0;
  ShowMessage(LockedHeroText(UnlockCost(open)));
}

void ShopForm::ItemClickBack(const GMHeroInfo& info) {
  RefreshItems();
  auto* entities = GameEntry::Entity();
  if (mHeroId == info.Id() && mHeroEntityId != 0 && entities &&
      (entities->HasEntity(mHeroEntityId) || entities->IsLoadingEntity(mHeroEntityId)))
    return;
  if (UI3DCamera) {
    auto& t = UI3DCamera->Owner().GetTransform();
    t.SetLocalPosition(kCameraLocal);
  }
  HidePreview();
  if (!entities) return;
  if (auto* node = mComposeNode.Get()) node->GetTransform().SetLocalRotation({});
  auto data = std::make_shared<UIHeroEntityData>(EntityExtensionBase::GenerateSerialId(), PreviewEntityType);
  data->HeroId = info.Id();
  data->SetParentTransform(mComposeNode.Get());
  data->Offset = kHeroOffset;
  data->Quaternion = vk::engine::Quat::Euler(kHeroEuler);
  mHeroEntityId = EntityExtension::ShowUIHeroEntity<UIHeroEntity>(*entities, data);
  mHeroId = info.Id();
}

void ShopForm::HidePreview() {
  auto* entities = GameEntry::Entity();
  if (mHeroEntityId != 0 && entities &&
      (entities->HasEntity(mHeroEntityId) || entities->IsLoadingEntity(mHeroEntityId)))
    entities->HideEntity(mHeroEntityId);
  mHeroEntityId = 0;
  mHeroId = 0;
}

void ShopForm::OnCloseButton() {
  if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::HomeForm, false);
  StatisticsService::Event(StatisticsConstants::ShopClose);
  ShowLoggedAd(AdsType::AT_Interstitial, "3");
  Close(true);
}

void ShopForm::SetTab(bool skin) {
  SetTabLook(GetObject("mSkinBtn"), "mSkinText", skin);
  SetTabLook(GetObject("mAttireBtn"), "mAttireText", !skin);
}

void ShopForm::SkinBtnClick() { SetTab(true); }

void ShopForm::AttireBtnClick() { SetTab(false); }

void ShopForm::RandomBtnClick() {
  if (IsClick_) return;
  IsClick_ = true;
  TalkingDataManager::Instance().OnEvent("skin_guide_click_shop_unlock");
  GuideService::Instance().CompleteSkinGuide();
  std::vector<int> locked;
  int open = 0;
  for (size_t i = 0; i < ConfigDataArr.size(); ++i) {
    if (GMHeroManager::Instance().FindOpenStatus(ConfigDataArr[i].Id(), 0)) ++open;
    else locked.push_back(static_cast<int>(i));
  }
  mCost = UnlockCost(open);
  arr.clear();
  for (size_t i = 0; i < ConfigDataArr.size(); ++i) arr.push_back(static_cast<int>(i));
  if (locked.empty()) {
    ShowMessage(AllOpenText);
    IsClick_ = false;
    return;
  }
  if (!PlayerService::Instance().IsMoreDiamond(mCost)) {
    ShowMessage(NoDiamondsText);
    IsClick_ = false;
    return;
  }
  if (locked.size() == 1) {
    ProduceSkin(ConfigDataArr[locked.front()]);
    return;
  }
  const int n = static_cast<int>(locked.size());
  winnerRow_ = locked[WinnerPlace(n, MathUtils::GetRandNumber(1, n))];
  for (size_t i = arr.size() - 1; i >= 1; --i)
    std::swap(arr[i], arr[MathUtils::GetRandNumber(0, static_cast<int>(i))]);
  mIndex = 0;
  cuttItem.Reset(nullptr);
  auto* timers = Timers();
  if (!timers) {
    ProduceSkin(ConfigDataArr[winnerRow_]);
    return;
  }
  vk::engine::TimerOptions options;
  options.repeat = true;
  vk::engine::Ref<ShopForm> self(this);
  timer_ = timers->AddTimer(HighlightSeconds, [self] {
    if (auto* form = self.Get()) form->HighlightTick();
  }, options);
}

void ShopForm::HighlightTick() {
  SoundExtension::PlayUISound(HighlightSound);
  if (auto* previous = cuttItem.Get()) previous->ShowAni(false);
  cuttItem.Reset(nullptr);
  while (mIndex < arr.size()) {
    const int row = arr[mIndex++];
    if (GMHeroManager::Instance().FindOpenStatus(ConfigDataArr[row].Id(), 0)) {
      SoundExtension::PlayUISound(HighlightSound);
      continue;
    }
    // A row no entry shows has nothing to light up.
    if (auto* item = ItemAt(row)) {
      item->ShowAni(true);
      cuttItem.Reset(item);
    }
    return;
  }
  StopHighlight();
  const int winner = winnerRow_;
  if (auto* item = ItemAt(winner)) item->ShowAni(true);
  mIndex = 0;
  cuttItem.Reset(nullptr);
  winnerRow_ = -1;
  if (winner >= 0 && winner < static_cast<int>(ConfigDataArr.size())) ProduceSkin(ConfigDataArr[winner]);
}

void ShopForm::StopHighlight() {
  if (timer_)
    if (auto* timers = Timers()) timers->RemoveTimer(timer_);
  timer_ = {};
  if (auto* previous = cuttItem.Get()) previous->ShowAni(false);
  cuttItem.Reset(nullptr);
}

void ShopForm::ProduceSkin(const GMHeroInfo& info) {
  auto& player = PlayerService::Instance();
  // Unlocked and charged in one step, so neither happens without the other.
  if (!player.IsMoreDiamond(mCost)) {
    ShowMessage(NoDiamondsText);
    IsClick_ = false;
    return;
  }
  GMHeroManager::Instance().unlockHero(info);
  player.SetCurHeroId(info.Id(), false);
  player.AddGold(-mCost, true);
  UiManager::Instance().ShowGetLayer(true, GainData::CreateByHero(info));
  StatisticsService::Event(StatisticsConstants::ShopBuyHero);
  ShowView();
}

void ShopForm::VideoBtnClick() {
  if (IsClick_ || !buttons_.Offer()) return;
  IsClick_ = true;
  video_.Ask(VideoPlace, [this](CallBackStatus status) { OnVideoResult(status); });
}

void ShopForm::OnVideoResult(CallBackStatus status) {
  IsClick_ = false;
  if (status != CallBackStatus::CALL_SUCCESS) {
    ShowMessage(VideoNotPaidText(status));
    return;
  }
  buttons_.Watched();
  const int amount = GMInitManager::Instance().FindAdGetGold();
  // Paid with the video watched; the gain form only shows it.
  PlayerService::Instance().AddGold(amount, true);
  UiManager::Instance().ShowGetLayer(true, GainData::CreatePaid(amount, "钻石+" + std::to_string(amount)));
}

}  // namespace Vaskel
