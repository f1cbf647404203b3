#include "ui/level_item.h"

#include "engine/ui_rect_transform.h"

#include <algorithm>
#include <memory>

#include "learning/spoken_sentences.h"
#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "learning/lesson_catalogue.h"
#include "learning/lesson_progress.h"
#include "learning/practice_race.h"
#include "learning/word_list_race.h"
#include "learning/word_list_store.h"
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
// Defined only when the map header is present; without it OnItemClick starts the mode without
// showing a map.
#define VASKEL_HOME_SHOWS_MAP 1
#endif

namespace Vaskel {

namespace {
// Level 0 stands in when no profile is loaded, so modes with a condition of 1 or more stay locked.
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

// A condition of 5 gives "等级5解锁该模式", which tells the player that level 5 unlocks the mode.
std::string LevelItem::LockedText(int condition) { return "等级" + std::to_string(condition) + "解锁该模式"; }

void LevelItem::SetSprite(const char* child, const std::string& sprite) {
  if (auto* obj = Owner().FindDescendant(child))
    if (auto* image = obj->GetComponent<vk::engine::Image>()) image->sprite = sprite;
}

void LevelItem::SetActive(const char* child, bool active) {
  if (auto* obj = Owner().FindDescendant(child)) obj->SetActive(active);
}

void LevelItem::PlaceCaption(bool besidePadlock) {
  // The lock strip's padlock takes its left end; the word list's strip has none.
  auto* obj = Owner().FindDescendant("mValText");
  if (auto* rect = obj ? obj->GetComponent<vk::engine::RectTransform>() : nullptr) {
    rect->anchoredPosition.x = besidePadlock ? 45 : 0;
    rect->sizeDelta.x = besidePadlock ? 320 : 400;
  }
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
  // Switched back on explicitly, because the same card may have been drawn as "coming soon"
  // before, which hides these children.
  SetActive("mLogoTF", true);
  SetActive("mTitleTF", true);
  SetActive("mLockBox", true);
  SetActive("mLevelBox", false);
  SetText("mValText", LockedText(data->Condition));
  SetSprite("mImgBg", "HomeForm/ZJM_dikuang_05");
  SetSprite("mLogoTF", "HomeForm/" + data->ModelUrl1);
  SetSprite("mTitleTF", "HomeForm/" + data->TitleUrl1);
}

std::string LevelItem::SpokenName() const {
  // Ids 5 and 6 of the sentences' mode names are the review and the word lists.
  const int id = practice_ ? 5 : wordList_ ? 6 : hasRow_ ? id_ : 0;
  return id ? SpokenSentences::Instance().Text("Mode", id) : std::string();
}

void LevelItem::ShowPractice(const PracticeCard& card) {
  lessons_ = false;
  hasRow_ = false;
  wordList_ = false;
  SetSprite("mLockBox", "HomeForm/lock_box");
  PlaceCaption(true);
  practice_ = true;
  practiceOpen_ = card.open;
  practiceCaption_ = card.caption;
  isClick = false;
  const std::string look = card.open ? "" : "_locked";
  SetSprite("mImgBg", card.open ? "HomeForm/mode_bg_practice" : "HomeForm/ZJM_dikuang_05");
  SetSprite("mLogoTF", "HomeForm/mode_model_practice" + look);
  SetSprite("mTitleTF", "HomeForm/mode_title_practice" + look);
  SetActive("mLogoTF", true);
  SetActive("mTitleTF", true);
  SetActive("mLevelBox", card.open);
  SetActive("mLockBox", !card.open);
  SetText("mPoint", card.open ? card.caption : "");
  SetText("mValText", card.open ? "" : card.caption);
}

void LevelItem::ShowLessons() {
  hasRow_ = false;
  practice_ = false;
  wordList_ = false;
  lessons_ = true;
  isClick = false;
  const auto& lessons = LessonCatalogue::Instance().Lessons();
  int passed = 0;
  for (const auto& l : lessons) passed += LessonProgress::Instance().Passed(l.id) ? 1 : 0;
  SetSprite("mImgBg", "HomeForm/mode_bg_lessons");
  SetSprite("mLogoTF", "HomeForm/mode_model_lessons");
  SetSprite("mTitleTF", "HomeForm/mode_title_lessons");
  SetActive("mLogoTF", true);
  SetActive("mTitleTF", true);
  SetActive("mLockBox", false);
  SetActive("mLevelBox", true);
  SetText("mPoint", std::to_string(passed) + "/" + std::to_string(lessons.size()) + "课");
}

void LevelItem::ShowWordList(size_t listIndex) {
  lessons_ = false;
  hasRow_ = false;
  practice_ = false;
  wordList_ = true;
  listIndex_ = listIndex;
  isClick = false;
  auto& store = WordListStore::Instance();
  const auto& lists = store.Lists();
  const std::string name = listIndex < lists.size() ? lists[listIndex].name : std::string();
  SetSprite("mImgBg", "HomeForm/mode_bg_words");
  SetSprite("mLogoTF", "HomeForm/mode_model_words");
  SetSprite("mTitleTF", "HomeForm/mode_title_words");
  SetActive("mLogoTF", true);
  SetActive("mTitleTF", true);
  // The wider strip of the lock box, without its padlock, carries the list's name and
  // how far it has come; the card is always open.
  SetActive("mLevelBox", false);
  SetActive("mLockBox", true);
  SetSprite("mLockBox", "HomeForm/words_box");
  PlaceCaption(false);
  SetText("mValText", name + " · 第" + std::to_string(store.Level(listIndex)) + "个");
}

void LevelItem::Setparma(const GMBattlePatternInfo* data) {
  wordList_ = false;
  lessons_ = false;
  SetSprite("mLockBox", "HomeForm/lock_box");
  PlaceCaption(true);
  practice_ = false;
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
  if (lessons_) {
    // The path is a screen of its own over the home screen's place, as the shop is.
    if (auto* ui = GameEntry::UI()) {
      UIExtension::OpenUIForm(*ui, UIFormId::LessonPathForm);
      if (auto* home = UIExtension::GetUIForm(*ui, UIFormId::HomeForm)) home->Close(true);
    }
    return;
  }
  if (wordList_) {
    if (!WordListRace::Instance().Begin(listIndex_)) {
      Message("这个词表已经删掉了");
      return;
    }
    isClick = true;
    PracticeRace::Instance().End();
    GameService::Instance().GameMode = GameMode::MatchMode;
    TalkingDataManager::Instance().OnEvent("start_game");
    StartMode(static_cast<int>(GameMode::MatchMode));
    return;
  }
  if (practice_) {
    WordListRace::Instance().End();
    if (!practiceOpen_) {
      Message(practiceCaption_);
      return;
    }
    if (!PracticeRace::Instance().Begin()) {
      Message("没有可以复习的字");
      return;
    }
    isClick = true;
    GameService::Instance().GameMode = GameMode::MatchMode;
    TalkingDataManager::Instance().OnEvent("start_game");
    StartMode(static_cast<int>(GameMode::MatchMode));
    return;
  }
  if (!hasRow_) {
    Message("敬请期待！");
    return;
  }
  if (!IsOpen()) {
    Message("未解锁！");
    return;
  }
  isClick = true;
  PlayMode(id_);
}

void LevelItem::PlayMode(int mode) {
  PracticeRace::Instance().End();
  WordListRace::Instance().End();
  GameService::Instance().GameMode = static_cast<GameMode>(mode);
  if (mode == static_cast<int>(GameMode::MatchMode)) TalkingDataManager::Instance().OnEvent("first_start_run");
  TalkingDataManager::Instance().OnEvent("start_game");
  StartMode(mode);
}

void LevelItem::StartMode(int mode) {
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
