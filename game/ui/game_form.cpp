#include "ui/game_form.h"

#include "audio/speech_service.h"
#include "learning/practice_race.h"
#include "learning/level_tones.h"
#include "learning/tone_display.h"
#include "learning/tone_marks.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "battle/battle_events.h"
#include "battle/game_base.h"
#include "battle/game_service.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/input_system.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "engine/ui_input_field.h"
#include "engine/ui_rect_transform.h"
#include "engine/ui_selectable.h"
#include "startup/game_entry.h"
#include "platform/talking_data_manager.h"
#include "startup/gm_config_component.h"
#include "ui/back_key.h"
#include "ui/game_rank_node.h"
#include "ui/guide_eunm.h"
#include "ui/guide_service.h"
#include "ui/ui_extension.h"
#include "util/gm_debug.h"
#include "learning/pinyin_display.h"
#include "util/string_utils.h"
#include "util/utf8.h"

namespace Vaskel {

namespace {
constexpr const char* VersePunctuation = "[\\，\\。\\？\\！\\,\\.\\?\\!]";

// A missing object or component is logged and gives null instead of stopping the form, so the
// members filled from here must be checked before use.
template <class T>
T* Find(vk::engine::SceneObject& root, std::string_view name) {
  auto* o = root.FindDescendant(name);
  if (!o) {
    GMDebug::LogError("GameForm: the form has no '" + std::string(name) + "'");
    return nullptr;
  }
  if constexpr (std::is_same_v<T, vk::engine::SceneObject>) {
    return o;
  } else {
    auto* c = o->GetComponent<T>();
    if (!c) GMDebug::LogError("GameForm: '" + std::string(name) + "' lacks its " + typeid(T).name());
    return c;
  }
}

void SetTextColor(vk::engine::SceneObject* cell, vk::engine::Color color) {
  if (!cell) return;
  if (auto* t = cell->GetComponent<vk::engine::Text>()) t->color = color;
}

// Splits at each bar and keeps empty parts: "ni|hao" gives "ni" and "hao", "ni|" gives "ni" and
// "", and an empty spelling gives one empty part.
std::vector<std::string> SplitSyllables(const std::string& spell) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t bar = spell.find('|', start);
    parts.push_back(spell.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return parts;
}

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // the bytes of a UTF-8 character can be where char is signed.
  for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}
}  // namespace

void GameForm::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  auto& root = Owner();
  showKeyboardInputField = Find<vk::engine::InputField>(root, "showKeyboardInputField");
  mInput = Find<vk::engine::Image>(root, "mInput");
  mLevelText = Find<vk::engine::Text>(root, "mLevelText");
  Placeholder = Find<vk::engine::Text>(root, "Placeholder");
  mInputText = Find<vk::engine::Text>(root, "mInputText");
  mkeysNode = Find<vk::engine::SceneObject>(root, "mkeysNode");
  BtnExit = Find<vk::engine::SceneObject>(root, "BtnExit");
  BtnPause = Find<vk::engine::SceneObject>(root, "BtnPause");
  EffectRribbon = Find<vk::engine::SceneObject>(root, "EffectRribbon");
  NodeLetter = Find<vk::engine::SceneObject>(root, "NodeLetter");
  NodeChinese = Find<vk::engine::SceneObject>(root, "NodeChinese");
  NodeVerse = Find<vk::engine::SceneObject>(root, "NodeVerse");
  NodeWords = Find<vk::engine::SceneObject>(root, "NodeWords");
  TopImg = Find<vk::engine::SceneObject>(root, "TopImg");
  if (mkeysNode) {
    mShowKeyBoard = mkeysNode->GetComponent<vk::engine::Animator>();
    for (auto* key : mkeysNode->Children()) {
      const std::string& name = key->Name();
      auto* button = key->GetComponent<vk::engine::Button>();
      const std::string_view prefix = KeyPrefix;
      if (!button || name.rfind(prefix, 0) != 0) continue;
      std::string str = name.substr(prefix.size());
      button->onClick.AddListener([this, str] { KeysClick(str); });
    }
  }
  if (BtnExit)
    if (auto* button = BtnExit->GetComponent<vk::engine::Button>()) button->onClick.AddListener([this] { OnExitGame(); });
  if (BtnPause)
    if (auto* button = BtnPause->GetComponent<vk::engine::Button>())
      button->onClick.AddListener([] {
        UGuiForm::PlayClickSound();
        BackKey::AskLeaveRace();
      });
  // A child who missed the level's text at the start hears it again by tapping it.
  for (const char* name : {"LevelPlate", "NodeVerse"})
    if (auto* obj = root.FindDescendant(name)) {
      auto* button = obj->GetComponent<vk::engine::Button>();
      if (!button) button = obj->AddComponent<vk::engine::Button>();
      if (auto* image = obj->GetComponent<vk::engine::Image>()) image->raycastTarget = true;
      button->onClick.AddListener([] { SpeechService::Instance().SayLevelAgain(); });
    }
  if (showKeyboardInputField)
    showKeyboardInputField->onValueChanged.AddListener([this](const std::string& text) { ChangedValue(text); });
  RankList.clear();
  std::vector<GameRankNode*> nodes;
  root.GetComponentsInChildren(nodes, true);
  RankList = nodes;
  mLettersDic.clear();
  mChineseDic.clear();
}

void GameForm::OnEnable() {
  UGuiForm::OnEnable();
  if (auto* engine = vk::engine::Engine::Current(); engine && !keyListener_)
    keyListener_ = engine->Service<vk::engine::InputSystem>().AddKeyListener(
        [this](const vk::engine::KeyEvent& e) { OnRealKey(e.key); });
  auto* events = GameEntry::Event();
  if (!events || subscription_) return;
  subscribedPool_ = events;
  subscription_ = events->Subscribe(GameUIChangeEventArgs::EventIdValue(),
                                    [this](const void* s, const vk::fw::GameEventArgs& e) { OnGameUIChange(s, e); });
}

void GameForm::OnDisable() {
  if (auto* engine = vk::engine::Engine::Current(); engine && keyListener_)
    engine->Service<vk::engine::InputSystem>().RemoveKeyListener(keyListener_);
  keyListener_ = 0;
  if (subscription_ && subscribedPool_ && subscribedPool_ == GameEntry::Event())
    subscribedPool_->Unsubscribe(subscription_);
  subscription_ = 0;
  subscribedPool_ = nullptr;
  UGuiForm::OnDisable();
}

void GameForm::ResetRankNodes() {
  for (auto* node : RankList) node->SetX(GameRankNode::HeadStartX);
}

void GameForm::ClearInputField() {
  if (!showKeyboardInputField) return;
  // The flag makes ChangedValue ignore a change notice raised by this SetText, which would
  // otherwise count as typing.
  _setValue = true;
  showKeyboardInputField->SetText("");
  _setValue = false;
}

void GameForm::FocusInputField() {
  if (!showKeyboardInputField || showKeyboardInputField->IsFocused()) return;
  if (!showKeyboardInputField->Owner().ActiveInHierarchy()) return;
  showKeyboardInputField->ActivateInputField();
}

void GameForm::OnOpen(const vk::engine::UserData& userData) {
  UGuiForm::OnOpen(userData);
  auto& service = GameService::Instance();
  GuideService::Instance().ResetInit();
  ResetRankNodes();
  for (auto* node : RankList) node->Owner().SetActive(false);
  ClearInputField();
  OnRefreshRankView();
  _opened = true;
  const bool hitBrick = service.GameMode == GameMode::HitBrickMode;
  if (mInput) mInput->Owner().SetActive(hitBrick);
  if (hitBrick && Placeholder && mInputText) {
    InputStr.clear();
    mInputText->text.clear();
    Placeholder->text = PlaceholderText;
  }
  if (mLevelText) {
    mLevelText->text = PracticeRace::Instance().Active()
                           ? std::string("复习")
                           : "第" + std::to_string(service.GetGameLevel(service.GameMode)) + "关";
    mLevelText->font = GMFont3;
  }
  if (mkeysNode) {
    mkeysNode->SetActive(false);
    // Submit and delete belong to the typed-word mode only.
    for (const char* typed : {EnterKey, DeleteKey})
      if (auto* key = KeyFor(typed)) key->SetActive(hitBrick);
  }
  auto* config = GameEntry::GmConfig();
  if (BtnExit) BtnExit->SetActive(config && config->IsDebugCheat);
  ShowPauseButton();
  if (EffectRribbon) EffectRribbon->SetActive(false);
  ShowVerseContent();
  FocusInputField();
}

void GameForm::OnRealKey(const std::string& key) {
  if (!_opened || GameService::Instance().GameMode != GameMode::HitBrickMode) return;
  if (key == "Return")
    KeysClick(EnterKey);
  else if (key == "Backspace")
    KeysClick(DeleteKey);
}

void GameForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  UGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
  // A tap on a key takes the focus away; the real keyboard keeps typing into the field.
  if (_opened) FocusInputField();
  ShowPauseButton();
}

void GameForm::ShowPauseButton() {
  if (!BtnPause) return;
  // Only while a tap on it can pause: not in the countdown, nor once the race is over.
  const GameState state = GameService::Instance().gameState;
  const bool running = _opened && (state == GameState::Resume || state == GameState::Reborn);
  if (BtnPause->ActiveSelf() != running) BtnPause->SetActive(running);
}

void GameForm::OnClose(bool isShutdown, const vk::engine::UserData& userData) {
  ResetRankNodes();
  ClearInputField();
  if (showKeyboardInputField && showKeyboardInputField->IsFocused()) showKeyboardInputField->DeactivateInputField();
  _opened = false;
  _setValue = false;
  if (wordsMove_) wordsMove_.Kill();
  if (auto* ui = GameEntry::UI(); ui && UIExtension::HasUIForm(*ui, UIFormId::GuideForm))
    UIExtension::CloseUIForm(*ui, UIFormId::GuideForm);
  UGuiForm::OnClose(isShutdown, userData);
}

void GameForm::OnGameUIChange(const void*, const vk::fw::GameEventArgs& e) {
  auto* args = dynamic_cast<const GameUIChangeEventArgs*>(&e);
  if (!args) return;
  switch (args->gameUIChangeType) {
    case GameUIChangeType::ShowKeyBoard:
      if (mkeysNode) mkeysNode->SetActive(true);
      if (mShowKeyBoard) mShowKeyBoard->Play(ShowKeyboardState);
      if (auto* engine = vk::engine::Engine::Current())
        engine->Service<vk::engine::TimerQueue>().AddTimer(GuideDelaySeconds, [] { GuideService::Instance().OpenGuide(); });
      // Play begins with "GO": a first race's robots wait from now, not from when the
      // guide has come up.
      if (GuideService::Instance().GuideDueInRace()) GameService::Instance().HoldRobotsForFirstLetter();
      break;
    case GameUIChangeType::HideKeyBoard:
      if (mShowKeyBoard) mShowKeyBoard->Play(HideKeyboardState);
      break;
    case GameUIChangeType::ShowWinRibbon:
      if (EffectRribbon) {
        EffectRribbon->SetActive(true);
        if (auto* label = EffectRribbon->FindDescendant("Text"))
          if (auto* text = label->GetComponent<vk::engine::Text>()) SpeechService::Instance().SayInstruction(text->text);
      }
      break;
    case GameUIChangeType::ShowVerse:
      if (const auto* data = std::any_cast<CubeSendData>(&args->UserData)) {
        SetVerseProgress(*data);
      } else if (const auto* shared = std::any_cast<std::shared_ptr<CubeSendData>>(&args->UserData)) {
        if (*shared) SetVerseProgress(**shared);
      } else {
        GMDebug::LogWarning("GameForm: a ShowVerse event without its cube record is ignored");
      }
      break;
    case GameUIChangeType::Rank:
    case GameUIChangeType::StepChange:
    case GameUIChangeType::GuideEnd:
      break;
  }
}

std::string GameForm::KeyName(const std::string& typed) {
  if (typed == EnterKey || typed == DeleteKey) return KeyPrefix + typed;
  return KeyPrefix + Lower(typed);
}

vk::engine::SceneObject* GameForm::KeyFor(const std::string& typed) const {
  return mkeysNode && !typed.empty() ? mkeysNode->FindChild(KeyName(typed)) : nullptr;
}

void GameForm::KeysClick(const std::string& str) {
  auto* events = GameEntry::Event();
  switch (GameService::Instance().GameMode) {
    case GameMode::MatchMode:
    case GameMode::PursuiMode:
      InputStr2 += str;
      if (events)
        events->Fire(this, GameKeyboardChangeEventArgs::Create(GameKeyboardChangeType::KeyboardInput, str));
      if (GuideService::Instance().GetCurGuideKey() == GuideEunm::GuideKey_1) {
        if (InputStr2.size() == 2) TalkingDataManager::Instance().OnEvent("first_input_2");
        if (InputStr2.size() == 5) TalkingDataManager::Instance().OnEvent("first_input_5");
      }
      break;
    case GameMode::HitBrickMode: {
      std::string word = HitBrickModeInput(str);
      if (word.empty()) return;
      if (events)
        events->Fire(this, NewStackGameEventArgs(NewStackGameType::InputWord, vk::engine::UserData(word)));
      break;
    }
    case GameMode::StackMode:
      if (events) events->Fire(this, NewStackGameEventArgs(NewStackGameType::InputWord, vk::engine::UserData(str)));
      break;
    case GameMode::Null:
      break;
  }
}

std::string GameForm::HitBrickModeInput(const std::string& str) {
  auto show = [this] {
    if (mInputText) mInputText->text = Lower(InputStr);
  };
  if (str == EnterKey || str == " ") {
    std::string result = InputStr;
    InputStr.clear();
    if (mInputText) mInputText->text.clear();
    if (Placeholder) Placeholder->text = PlaceholderText;
    GuideService::Instance().TestIngError("");
    return result;
  }
  if (str == DeleteKey || str == "-") {
    if (!InputStr.empty()) {
      auto chars = SplitUtf8(InputStr);
      InputStr.erase(InputStr.size() - chars.back().bytes.size());
      if (Placeholder) Placeholder->text.clear();
      show();
    }
    if (InputStr.empty() && Placeholder) Placeholder->text = PlaceholderText;
    return "";
  }
  InputStr += str;
  show();
  if (Placeholder) Placeholder->text.clear();
  // The first right letter of the word due sets a held race going.
  if (const std::string due = GuideService::DueWord(); !due.empty() && Lower(due).rfind(Lower(InputStr), 0) == 0)
    GameService::Instance().ReleaseRobots();
  GuideService::Instance().TestIngError(InputStr);
  return "";
}

// Takes only the last character of the field as the key pressed and then cuts the field down to
// it. With "a" in the field, typing "b" gives "ab", sends "b" and leaves "b". Empty text is turned
// away first because it has no last character.
void GameForm::ChangedValue(const std::string& text) {
  if (!_opened || _setValue || text.empty()) return;
  auto chars = SplitUtf8(text);
  std::string last(chars.back().bytes);
  // A shifted key is the same letter to a child.
  std::string key = Lower(last);
  KeysClick(key);
  // Writing the field back would call this handler again and send the key twice; the flag stops
  // that.
  _setValue = true;
  if (showKeyboardInputField) showKeyboardInputField->SetText(last);
  _setValue = false;
}

void GameForm::OnExitGame() {
  if (auto* events = GameEntry::Event()) events->Fire(this, GameStateChangeEventArgs(GameState::BackToMain));
}

// Pairs the records with the heads by position: record 0 goes to head 0, and so on. A destroyed
// head is skipped and its record is not moved on to the next one.
void GameForm::OnRefreshRankView() {
  const auto& list = GameService::Instance().RankDataList;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i >= RankList.size()) {
      GMDebug::LogWarning("GameForm: " + std::to_string(list.size()) + " runners but only " +
                          std::to_string(RankList.size()) + " heads; the rest are not shown");
      break;
    }
    auto* node = RankList[i];
    if (node->Owner().IsDestroyed()) continue;
    node->ResetGameRankData(list[i]);
    node->Owner().SetActive(true);
  }
}

// Cells are found by name under the parent and reused; the template is instantiated only when that
// name is not there yet. Returns null without a parent, or when a new cell is needed and can't be
// made.
vk::engine::SceneObject* GameForm::CreatLetterPrefer(const std::string& idx, const std::string& str,
                                                     vk::engine::SceneObject* parent, int size) {
  if (!parent) return nullptr;
  vk::engine::SceneObject* cell = parent->FindChild(idx);
  if (!cell) {
    if (!mGameLetter) {
      GMDebug::LogError("GameForm: no letter cell template; the verse shows no cell " + idx);
      return nullptr;
    }
    std::string error;
    cell = vk::engine::InstantiateTemplate(Owner().GetScene(), *mGameLetter, parent, error);
    if (!cell) {
      GMDebug::LogError("GameForm: the letter cell can not be made: " + error);
      return nullptr;
    }
  }
  cell->SetActive(true);
  if (auto* t = cell->GetComponent<vk::engine::Text>()) {
    t->text = str;
    t->fontSize = size;
    // A reused cell may still be green or red from an earlier verse, so it goes back to white.
    t->color = vk::engine::Color{1, 1, 1, 1};
  }
  // The name is what lets the next verse find this cell again.
  cell->SetName(idx);
  return cell;
}

void GameForm::ShowVerseContent() {
  auto& service = GameService::Instance();
  const bool stack = service.GameMode == GameMode::StackMode;
  if (NodeVerse) NodeVerse->SetActive(stack);
  if (!stack) return;
  mLettersDic.clear();
  mChineseDic.clear();
  if (wordsMove_) wordsMove_.Kill();
  if (NodeWords)
    if (auto* rt = NodeWords->GetComponent<vk::engine::RectTransform>()) rt->anchoredPosition = {0, 0};
  for (auto* row : {NodeLetter, NodeChinese})
    if (row)
      for (auto* cell : row->Children()) cell->SetActive(false);
  auto it = service.GameObjs.find(service.GameMode);
  GameBase* game = it == service.GameObjs.end() ? nullptr : it->second;
  if (!game || game->contentSpell.empty()) return;
  auto text = StringUtils::RemovePunctuation(game->contentText, VersePunctuation);
  auto characters = SplitUtf8(text);
  auto syllables = SplitSyllables(game->contentSpell);
  // The verse as school writes it when the setting says so.
  std::vector<std::string> toned;
  if (ToneDisplay::Enabled()) toned = SplitSyllables(LevelTones::Instance().Toned(game->contentText));
  if (toned.size() != syllables.size()) toned.clear();
  // The whole line fits the panel: a long verse gets narrower cells and smaller type
  // rather than running past the panel's edge.
  int totalLetters = 0;
  for (const auto& syllable : syllables) totalLetters += static_cast<int>(SplitUtf8(syllable).size());
  const float view = VerseViewWidth();
  const float cell = totalLetters > 0 && view > 0 ? std::min(CellWidth, view / static_cast<float>(totalLetters)) : CellWidth;
  const float scale = cell / CellWidth;
  verseWidth_ = cell * static_cast<float>(totalLetters);
  const int letterSize = static_cast<int>(std::lround(LetterFontSize * scale));
  const int chineseSize = static_cast<int>(std::lround(ChineseFontSize * scale));
  int c = 0;
  int letterCells = 0;
  int chineseCells = 0;
  for (size_t k = 0; k < syllables.size(); ++k) {
    auto letters = SplitUtf8(syllables[k]);
    const auto shown = DisplayLetters(syllables[k], toned.empty() ? std::string() : toned[k]);
    for (size_t j = 0; j < letters.size(); ++j) {
      auto* letterCell = CreatLetterPrefer(std::to_string(letterCells++),
                                     PinyinDisplay::ToDisplay(j < shown.size() ? shown[j] : std::string(letters[j].bytes)),
                                     NodeLetter, letterSize);
      if (letterCell) {
        if (auto* rt = letterCell->GetComponent<vk::engine::RectTransform>()) {
          rt->anchoredPosition = {cell * static_cast<float>(c + static_cast<int>(j)), 0};
          rt->sizeDelta.x = cell;
        }
        mLettersDic[c + static_cast<int>(j)] = letterCell;
      }
      // A spelling longer than its verse has no character to show for the extra syllables.
      if (j == 0 && k < characters.size()) {
        auto* ch = CreatLetterPrefer(std::to_string(chineseCells++), std::string(characters[k].bytes), NodeChinese,
                                     chineseSize);
        if (ch) {
          if (auto* rt = ch->GetComponent<vk::engine::RectTransform>()) {
            rt->anchoredPosition = {cell * static_cast<float>(c), 0};
            rt->sizeDelta.x = cell;
          }
          mChineseDic[c] = ch;
        }
      }
    }
    c += static_cast<int>(letters.size());
  }
}

float GameForm::VerseViewWidth() const {
  auto* view = NodeWords ? NodeWords->Parent() : nullptr;
  auto* rt = view ? view->GetComponent<vk::engine::RectTransform>() : nullptr;
  // The rows start a little in from the view's left edge; as much is kept free at the right.
  constexpr float kInset = 20;
  return rt ? std::max(0.0f, rt->GetRect().width - kInset) : 0.0f;
}

void GameForm::SetVerseProgress(const CubeSendData& data) {
  const vk::engine::Color color = data.WordResult ? vk::engine::Color{0, 1, 0, 1} : vk::engine::Color{1, 0, 0, 1};
  if (data.WordResult && NodeWords) {
    if (auto* rt = NodeWords->GetComponent<vk::engine::RectTransform>()) {
      // The strip follows the letters typed, but never past the line's end: a line that
      // fits the panel stays where it is, and none of it leaves the panel.
      const float overflow = std::max(0.0f, verseWidth_ - VerseViewWidth());
      const float target = std::clamp(-static_cast<float>((data.CubeIndex * 50 + 50) / 2), -overflow, 0.0f);
      if (wordsMove_) wordsMove_.Kill();
      if (auto* engine = vk::engine::Engine::Current())
        wordsMove_ = engine->Service<vk::engine::TweenManager>()
                         .To([rt] { return rt->anchoredPosition.x; }, [rt](float x) { rt->anchoredPosition.x = x; },
                             target, 1.0)
                         .SetEase(vk::engine::Ease::Linear)
                         .SetTarget(NodeWords);
    }
  }
  if (auto it = mLettersDic.find(data.CubeIndex); it != mLettersDic.end()) SetTextColor(it->second, color);
  if (auto it = mChineseDic.find(data.CubeIndex); it != mChineseDic.end()) SetTextColor(it->second, color);
}

}  // namespace Vaskel
