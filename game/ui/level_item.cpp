#include "ui/level_item.h"

#include <algorithm>
#include <memory>

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "data/gm_battle_pattern_info.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/timer.h"
#include "engine/ui_graphic.h"
#include "framework/event_pool.h"
#include "platform/talking_data_manager.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "startup/gm_config_component.h"
#include "ui/u_gui_form.h"
#include "ui/ui_extension.h"
#if __has_include("battle/map_entity.h")
#include "battle/map_entity.h"
#include "entity/entity_extension.h"
#define VASKEL_HOME_SHOWS_MAP 1
#endif

namespace Vaskel {

namespace {
int PlayerLevel() {
  auto* profile = PlayerService::Instance().UserData();
  return profile ? profile->PlayerLevel() : 0;
}
bool DebugCheat() {
  auto* config = GameEntry::GmConfig();
  return config && config->IsDebugCheat;
}
void Message(const std::string& text) {
  if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::MsgDialog, text);
}
}  // namespace

std::string LevelItem::LockedText(int condition) { return "等级" + std::to_string(condition) + "解锁该模式"; }

void LevelItem::SetSprite(const char* child, const std::string& sprite) {
  if (auto* obj = Owner().FindDescendant(child))
    if (auto* image = obj->GetComponent<vk::engine::Image>()) image->sprite = sprite;
}

void LevelItem::SetActive(const char* child, bool active) {
  if (auto* obj = Owner().FindDescendant(child)) obj->SetActive(active);
}

void LevelItem::SetText(const char* child, const std::string& text) {
  if (auto* obj = Owner().FindDescendant(child))
    if (auto* t = obj->GetComponent<vk::engine::Text>()) t->text = text;
}

bool LevelItem::IsOpen() const { return hasRow_ && ConditionMet(condition_); }

bool LevelItem::ConditionMet(int condition) { return condition < 1 || DebugCheat() || PlayerLevel() >= condition; }

void LevelItem::ShowPage(const GMBattlePatternInfo* data) {
  if (!data) {
    SetSprite("mImgBg", "HomeForm/JSAN_weikaifang_01");
    SetActive("mLogoTF", false);
    SetActive("mTitleTF", false);
    SetActive("mLevelBox", false);
    SetActive("mLockBox", false);
    SetText("mValText", "");
    return;
  }
  SetActive("mLogoTF", true);
  SetActive("mTitleTF", true);
  SetActive("mLockBox", true);
  SetActive("mLevelBox", false);
  SetText("mValText", LockedText(data->Condition));
  SetSprite("mImgBg", "HomeForm/ZJM_dikuang_05");
  SetSprite("mLogoTF", "HomeForm/" + data->ModelUrl1);
  SetSprite("mTitleTF", "HomeForm/" + data->TitleUrl1);
}

void LevelItem::Setparma(const GMBattlePatternInfo* data) {
  hasRow_ = data != nullptr;
  id_ = data ? data->Id() : 0;
  condition_ = data ? data->Condition : 0;
  isClick = false;
  ShowPage(data);
  if (!data) return;
  if (IsOpen()) {
    SetActive("mLockBox", false);
    SetActive("mLevelBox", true);
    // A mode never played answers level 0; nothing passed is 0, not -1.
    const int passed = std::max(0, GameService::Instance().GetGameLevel(static_cast<GameMode>(data->Id())) - 1);
    SetText("mPoint", std::to_string(passed) + "关");
    SetSprite("mImgBg", "HomeForm/" + data->BgImage);
    SetSprite("mLogoTF", "HomeForm/" + data->ModelUrl);
    SetSprite("mTitleTF", "HomeForm/" + data->TitleUrl);
  } else {
    SetActive("mLockBox", true);
    SetActive("mLevelBox", false);
    SetSprite("mImgBg", "HomeForm/ZJM_dikuang_05");
    SetSprite("mLogoTF", "HomeForm/" + data->ModelUrl1);
    SetSprite("mTitleTF", "HomeForm/" + data->TitleUrl1);
    SetText("mValText", LockedText(data->Condition));
  }
}

void LevelItem::OnPointerDown(const vk::engine::PointerEventData&) {
  if (auto* obj = Owner().FindDescendant("LevelItems")) obj->GetTransform().SetLocalScale({0.9f, 0.9f, 1});
}

void LevelItem::OnPointerUp(const vk::engine::PointerEventData&) {
  if (auto* obj = Owner().FindDescendant("LevelItems")) obj->GetTransform().SetLocalScale({1, 1, 1});
}

void LevelItem::OnItemClick() {
  if (isClick) return;
  UGuiForm::PlayClickSound();
  if (!hasRow_) {
    Message("敬请期待！");
    return;
  }
  if (!IsOpen()) {
    Message("未解锁！");
    return;
  }
  isClick = true;
  StartMode(id_);
}

void LevelItem::StartMode(int mode) {
  GameService::Instance().GameMode = static_cast<GameMode>(mode);
  if (mode == static_cast<int>(GameMode::MatchMode)) TalkingDataManager::Instance().OnEvent("first_start_run");
  TalkingDataManager::Instance().OnEvent("start_game");
#ifdef VASKEL_HOME_SHOWS_MAP
  if (mode == static_cast<int>(GameMode::MatchMode) || mode == static_cast<int>(GameMode::PursuiMode))
    if (auto* em = GameEntry::Entity())
      EntityExtension::ShowMapEntity<MapEntity>(*em, std::make_shared<MapEntityData>(901));
#endif
  auto* engine = vk::engine::Engine::Current();
  if (!engine) return;
  engine->Service<vk::engine::TimerQueue>().AddTimer(StartDelay, [mode] {
    if (auto* events = GameEntry::Event())
      events->Fire(nullptr, GameStateChangeEventArgs(GameState::StartGame, vk::engine::UserData(mode)));
  });
}

}  // namespace Vaskel
