#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "battle/stack_game.h"
#include "engine/engine.h"
#include "engine/input_system.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "engine/ui_input_field.h"
#include "engine/ui_rect_transform.h"
#include "harness/game_harness.h"
#include "profile/gm_dictionary_data.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/gain_form.h"
#include "ui/game_form.h"
#include "ui/game_rank_node.h"
#include "learning/tone_display.h"
#include "ui/settlement_form.h"
#include "ui/small_forms.h"
#include "data/gm_player_exp_info.h"
#include "framework/data_table.h"
#include "ui/ui_extension.h"

namespace Vaskel {
namespace {

TEST(RankHead, PlaceOnTheLineIsAFloatingShareHeldToTheLine) {
  struct Case {
    int step, total;
    float x;
  };
  // The line runs from 145 to 925, a length of 780. Half way gives 145 + 0.5 * 780 = 535, and one
  // step of three gives 145 + 260 = 405. A total of zero or less, or a negative step, leaves the
  // head at the start.
  const Case cases[] = {
      {5, 10, 535},   // half way
      {10, 10, 925},  // the last step
      {12, 10, 925},  // never past the line's end
      {1, 3, 405},    // a share an integer division would drop to 0
      {3, 0, 145},    // a one-letter level has no steps
      {2, -4, 145},
      {-1, 10, 145},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.step) + "/" + std::to_string(c.total));
    EXPECT_FLOAT_EQ(GameRankNode::HeadX(c.step, c.total), c.x);
  }
}

TEST(SettlementRules, WinPlaceSuffixAndAccuracy) {
  // A known place outranks the game state: first place wins even with CompleteFail, and second
  // place loses even with CompleteSuccess.
  EXPECT_TRUE(SettlementForm::IsWin(1, GameState::CompleteFail));
  EXPECT_FALSE(SettlementForm::IsWin(2, GameState::CompleteSuccess));
  // Place 0: no report carried the last step, so the battle's outcome decides.
  EXPECT_TRUE(SettlementForm::IsWin(0, GameState::CompleteSuccess));
  EXPECT_FALSE(SettlementForm::IsWin(0, GameState::CompleteFail));

  EXPECT_EQ(SettlementForm::RankText(1), "1st");
  EXPECT_EQ(SettlementForm::RankText(2), "2nd");
  EXPECT_EQ(SettlementForm::RankText(3), "3rd");
  EXPECT_EQ(SettlementForm::RankText(5), "5th");
  EXPECT_EQ(SettlementForm::RankText(7), "7st");

  // The accuracy is rounded up to a whole percent, and the font is chosen from that shown number:
  // 50.2 becomes 51 with BMFont1, while 49.6 becomes 50 and gets BMFont2.
  EXPECT_EQ(SettlementForm::ShownAccuracy(50.2), 51);
  EXPECT_STREQ(SettlementForm::AccuracyFont(51), "BMFont1");
  EXPECT_EQ(SettlementForm::ShownAccuracy(49.6), 50);
  EXPECT_STREQ(SettlementForm::AccuracyFont(50), "BMFont2");
}

// The whole game booted to the home screen; screens are opened as the battle opens them.
class BattleScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.PassToHome());
    auto* events = GameEntry::Event();
    subs.push_back(events->Subscribe<GameKeyboardChangeEventArgs>(
        [this](const void*, const GameKeyboardChangeEventArgs& e) { keys.push_back(e.KeyboardOutValue); }));
    subs.push_back(events->Subscribe<NewStackGameEventArgs>([this](const void*, const NewStackGameEventArgs& e) {
      if (e.EventType != NewStackGameType::InputWord) return;
      if (const auto* w = std::any_cast<std::string>(&e.UserData)) words.push_back(*w);
    }));
    subs.push_back(events->Subscribe<GameStateChangeEventArgs>(
        [this](const void*, const GameStateChangeEventArgs& e) { states.push_back(e.gameState); }));
  }
  void TearDown() override {
    if (auto* events = GameEntry::Event())
      for (auto id : subs) events->Unsubscribe(id);
    GameService::Instance().GameMode = GameMode::MatchMode;
    GameService::Instance().RankDataList.clear();
  }

  // Opens a form and runs five frames before looking it up. The result is null when the form is
  // not there or is not a T, so callers assert on it first.
  template <class T>
  T* Open(UIFormId id, vk::engine::UserData data = {}) {
    UIExtension::OpenUIForm(*GameEntry::UI(), id, std::move(data));
    game.Step(5);
    return dynamic_cast<T*>(UIExtension::GetUIForm(*GameEntry::UI(), id));
  }
  GameForm* OpenGameForm(GameMode mode) {
    // The mode is set before the form opens, because the form lays itself out for the mode it
    // finds. The ShowKeyBoard event and the 30 frames after it bring the keys into a state where
    // they can be tapped.
    GameService::Instance().GameMode = mode;
    auto* form = Open<GameForm>(UIFormId::GameForm);
    if (form) {
      GameEntry::Event()->Fire(nullptr, GameUIChangeEventArgs(GameUIChangeType::ShowKeyBoard));
      game.Step(30);
    }
    return form;
  }
  bool TapIn(vk::fw::UIFormLogic* form, const std::string& child) {
    // The child path is relative to the form's own object. The two frames let the tap reach the
    // button and its handler before the caller checks anything.
    bool ok = game.Tap(form->Owner().Path() + "/" + child);
    game.Step(2);
    return ok;
  }
  vk::engine::Text* TextOf(vk::fw::UIFormLogic* form, const std::string& name) {
    auto* o = form->Owner().FindDescendant(name);
    return o ? o->GetComponent<vk::engine::Text>() : nullptr;
  }
  std::string ButtonText(vk::fw::UIFormLogic* form, const std::string& button) {
    auto* o = form->Owner().FindDescendant(button);
    auto* label = o ? o->FindChild("Text") : nullptr;
    auto* text = label ? label->GetComponent<vk::engine::Text>() : nullptr;
    // A missing label gives a text that no expected value matches, so the comparison fails with a
    // readable message.
    return text ? text->text : "(no label)";
  }
  bool Shown(vk::fw::UIFormLogic* form, const std::string& name) {
    auto* o = form->Owner().FindDescendant(name);
    return o && o->ActiveInHierarchy();
  }
  int Diamonds() { return PlayerService::Instance().UserData()->Diamond(); }
  int Exp() { return PlayerService::Instance().UserData()->Exp(); }
  // Builds the result that the settlement form receives as user data. It travels as a shared_ptr,
  // so the std::any must be read back as exactly that type.
  std::shared_ptr<SettlementData> Result(int rank, int exp, int reward, double standard) {
    auto d = std::make_shared<SettlementData>();
    d->Rank = rank;
    d->Exp = exp;
    d->Reward = reward;
    d->Standard = standard;
    return d;
  }

  test::GameHarness game;
  std::vector<vk::fw::SubscriptionId> subs;
  std::vector<std::string> keys;
  std::vector<std::string> words;
  std::vector<GameState> states;
};

TEST_F(BattleScreens, KeyboardSendsEachModesInputEvent) {
  // Road races send every key as it comes.
  for (GameMode mode : {GameMode::MatchMode, GameMode::PursuiMode}) {
    keys.clear();
    auto* form = OpenGameForm(mode);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(TapIn(form, "mkeysNode/Key_s"));
    ASSERT_TRUE(TapIn(form, "mkeysNode/Key_h"));
    EXPECT_EQ(keys, (std::vector<std::string>{"s", "h"}));
    EXPECT_FALSE(Shown(form, "Key_Enter")) << "submit belongs to the typed-word mode";
    // The form is closed before the next pass so that it opens anew under the next mode.
    UIExtension::CloseUIForm(*GameEntry::UI(), UIFormId::GameForm);
    game.Step(5);
  }
  // The stack mode sends each letter as its own word at once.
  auto* stack = OpenGameForm(GameMode::StackMode);
  ASSERT_NE(stack, nullptr);
  ASSERT_TRUE(TapIn(stack, "mkeysNode/Key_b"));
  EXPECT_EQ(words, std::vector<std::string>{"b"});
  // keys still holds the letters of the last road race pass, so this checks that the stack tap
  // added none to them.
  EXPECT_TRUE(keys.empty() || keys == (std::vector<std::string>{"s", "h"}));
}

TEST_F(BattleScreens, TypedWordModeSubmitsTheWordOnceAndClearsTheBox) {
  auto* form = OpenGameForm(GameMode::HitBrickMode);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(Shown(form, "mInput"));
  auto* placeholder = TextOf(form, "Placeholder");
  auto* typed = TextOf(form, "mInputText");
  ASSERT_TRUE(placeholder && typed);
  EXPECT_EQ(placeholder->text, "请输入...");
  ASSERT_TRUE(TapIn(form, "mkeysNode/Key_Enter"));  // nothing typed: nothing sent
  // The box goes from "c" to "ca", back to "c" by Delete, and to "ca" again. No word may be sent
  // before Enter.
  for (const char* key : {"Key_c", "Key_a", "Key_Delete", "Key_a"}) ASSERT_TRUE(TapIn(form, std::string("mkeysNode/") + key));
  EXPECT_TRUE(words.empty());
  EXPECT_EQ(typed->text, "ca");
  EXPECT_EQ(placeholder->text, "");
  ASSERT_TRUE(TapIn(form, "mkeysNode/Key_Enter"));
  EXPECT_EQ(words, std::vector<std::string>{"ca"});
  EXPECT_EQ(typed->text, "");
  EXPECT_EQ(placeholder->text, "请输入...");
  // Deleting down to nothing brings the hint back.
  form->HitBrickModeInput("x");
  // The delete key arrives as the word "Delete" through the same function as the letters, so it
  // must not be added as text.
  form->HitBrickModeInput("Delete");
  EXPECT_EQ(placeholder->text, "请输入...");
  EXPECT_TRUE(form->InputStr.empty());
}

TEST_F(BattleScreens, RealKeyboardTypesDeletesAndSubmitsInTheTypedWordMode) {
  auto* form = OpenGameForm(GameMode::HitBrickMode);
  ASSERT_NE(form, nullptr);
  auto& input = game.GetEngine().Service<vk::engine::InputSystem>();
  for (const char* key : {"h", "a", "x", "Backspace", "o"}) {
    input.KeyPress(key);
    game.Step(2);
  }
  EXPECT_EQ(form->InputStr, "hao");
  EXPECT_TRUE(words.empty());
  input.KeyPress("Return");
  game.Step(2);
  EXPECT_EQ(words, std::vector<std::string>{"hao"});
  EXPECT_TRUE(form->InputStr.empty());
  // The field has its focus back for the next word.
  game.TypeKeys("n");
  game.Step(2);
  EXPECT_EQ(form->InputStr, "n");
}

TEST_F(BattleScreens, RealKeyboardTypesThroughTheHiddenFieldOneLetterAtATime) {
  auto* form = OpenGameForm(GameMode::MatchMode);
  ASSERT_NE(form, nullptr);
  auto* field = form->showKeyboardInputField;
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->IsFocused());
  // Typed keys go to the focused input field, not to the drawn buttons, yet they must end up as
  // the same keyboard events.
  game.TypeKeys("y");
  game.Step(2);
  game.TypeKeys("I");  // a shifted key is the same letter
  game.Step(2);
  EXPECT_EQ(keys, (std::vector<std::string>{"y", "i"}));
  // The field keeps only the last letter, so the next one is again a growth by one.
  EXPECT_EQ(field->GetText(), "I");
  // A tap on a key takes the focus; the form gives it back.
  ASSERT_TRUE(TapIn(form, "mkeysNode/Key_a"));
  game.Step(2);
  EXPECT_TRUE(field->IsFocused());
  game.TypeKeys("n");
  game.Step(2);
  EXPECT_EQ(keys, (std::vector<std::string>{"y", "i", "a", "n"}));
}

TEST_F(BattleScreens, RankingHeadsShowOneNodePerRunnerAndFollowTheirReports) {
  auto& service = GameService::Instance();
  service.GameMode = GameMode::MatchMode;
  // StartGame fills RankDataList, from which the form makes its heads, so it has to run before the
  // form opens.
  service.StartGame();
  ASSERT_GE(service.RankDataList.size(), 2u);
  auto* form = OpenGameForm(GameMode::MatchMode);
  ASSERT_NE(form, nullptr);
  int active = 0;
  // The form may hold more nodes than there are runners; the spare ones must be inactive, so only
  // active nodes are counted.
  for (auto* node : form->RankList) active += node->Owner().ActiveSelf() ? 1 : 0;
  EXPECT_EQ(active, static_cast<int>(service.RankDataList.size()));
  GameRankNode* second = nullptr;
  GameRankNode* first = nullptr;
  for (auto* node : form->RankList) {
    if (node->RandData.PlayerId == 2) second = node;
    if (node->RandData.PlayerId == 1) first = node;
  }
  ASSERT_TRUE(first && second);
  GameRankData report;
  report.PlayerId = 2;
  report.StepIndex = 5;
  report.TotalSteps = 10;
  // The hero id is kept as it was, so that only the progress differs in this report.
  report.HeroId = second->RandData.HeroId;
  GameEntry::Event()->Fire(nullptr, GameUIChangeEventArgs::Create(GameUIChangeType::Rank, report));
  game.Step(30);
  // Step 5 of 10 is half of the line, 145 + 390 = 535. The report names runner 2, so the head of
  // runner 1 stays at the start.
  EXPECT_FLOAT_EQ(second->X(), 535);
  EXPECT_FLOAT_EQ(first->X(), 145);
  // The same report must also reach the service's list, not only the drawn head.
  const GameRankData* stored = service.FindRankData(2);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->StepIndex, 5);
  // Closing puts every head back at the start for the next battle.
  UIExtension::CloseUIForm(*GameEntry::UI(), UIFormId::GameForm);
  game.Step(5);
  EXPECT_FLOAT_EQ(second->X(), 145);
}

// The longest verses of the stack table (24 letters and a mark) stay wholly inside the panel, from
// the first letter to the last and from the characters' tops to the letters' tails,
// before and after the child types; each character still stands over its syllable.
TEST_F(BattleScreens, ALongVerseLineFitsItsPanel) {
  StackGame stack;
  stack.contentSpell = "liang|ge|huang|li|ming|cui|liu，";
  stack.contentText = "两个黄鹂鸣翠柳，";
  auto& service = GameService::Instance();
  service.GameObjs[GameMode::StackMode] = &stack;
  auto* form = OpenGameForm(GameMode::StackMode);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->mLettersDic.size(), 25u) << "24 letters and the comma";
  auto* view = form->NodeWords->Parent()->GetComponent<vk::engine::RectTransform>();
  auto inside = [&](const char* when) {
    SCOPED_TRACE(when);
    const auto panel = view->GetScreenRect();
    for (auto* dic : {&form->mLettersDic, &form->mChineseDic})
      for (auto& [index, cell] : *dic) {
        const auto r = cell->GetComponent<vk::engine::RectTransform>()->GetScreenRect();
        const auto* text = cell->GetComponent<vk::engine::Text>();
        // The glyphs' line, centred in the cell, is what must show.
        const float line = static_cast<float>(text->fontSize) *
                           cell->GetComponent<vk::engine::RectTransform>()->PixelScale().y;
        const float top = r.y + r.height / 2 - line / 2;
        EXPECT_GE(r.x, panel.x - 0.5f) << text->text << " at " << index;
        EXPECT_LE(r.x + r.width, panel.x + panel.width + 0.5f) << text->text << " at " << index;
        EXPECT_GE(top, panel.y - 0.5f) << text->text;
        EXPECT_LE(top + line, panel.y + panel.height + 0.5f) << text->text;
      }
  };
  inside("at the start");
  auto x = [&](int index) { return form->mLettersDic[index]->GetComponent<vk::engine::RectTransform>()->GetScreenRect().x; };
  auto cx = [&](int index) { return form->mChineseDic[index]->GetComponent<vk::engine::RectTransform>()->GetScreenRect().x; };
  EXPECT_FLOAT_EQ(cx(5), x(5)) << "黄 over the h of huang";
  EXPECT_FLOAT_EQ(cx(21), x(21)) << "柳 over the l of liu";
  for (int i = 0; i < 25; ++i) form->SetVerseProgress({1, i, true});
  game.Step(70);
  inside("at the end");
  UIExtension::CloseUIForm(*GameEntry::UI(), UIFormId::GameForm);
  game.Step(5);
  service.GameObjs.erase(GameMode::StackMode);
}

TEST_F(BattleScreens, VerseCellsStandOverTheirSyllablesAndTurnOnAnswers) {
  StackGame stack;
  stack.contentSpell = "chuang|qian|ming";
  stack.contentText = "床前，";  // one character short of the spelling
  auto& service = GameService::Instance();
  service.GameObjs[GameMode::StackMode] = &stack;
  auto* form = OpenGameForm(GameMode::StackMode);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(Shown(form, "NodeVerse"));
  EXPECT_EQ(form->mLettersDic.size(), 14u);
  ASSERT_EQ(form->mChineseDic.size(), 2u) << "no character is read past the stripped verse";
  ASSERT_TRUE(form->mChineseDic.count(0) && form->mChineseDic.count(6));
  auto cellText = [](vk::engine::SceneObject* cell) { return cell->GetComponent<vk::engine::Text>(); };
  EXPECT_EQ(cellText(form->mChineseDic[6])->text, "前");
  EXPECT_EQ(cellText(form->mLettersDic[6])->text, "q");

  CubeSendData right{1, 6, true};
  GameEntry::Event()->Fire(nullptr, GameUIChangeEventArgs(GameUIChangeType::ShowVerse, vk::engine::UserData(right)));
  game.Step(70);
  const vk::engine::Color green{0, 1, 0, 1}, red{1, 0, 0, 1};
  EXPECT_EQ(cellText(form->mLettersDic[6])->color, green);
  EXPECT_EQ(cellText(form->mChineseDic[6])->color, green);
  // The whole line fits the panel, so the strip has nowhere to move.
  EXPECT_FLOAT_EQ(form->NodeWords->GetComponent<vk::engine::RectTransform>()->anchoredPosition.x, 0);
  // A wrong answer colours; an index without a cell changes nothing.
  form->SetVerseProgress({1, 7, false});
  form->SetVerseProgress({1, 99, false});
  game.Step(70);
  EXPECT_EQ(cellText(form->mLettersDic[7])->color, red);
  EXPECT_FLOAT_EQ(form->NodeWords->GetComponent<vk::engine::RectTransform>()->anchoredPosition.x, 0);
  UIExtension::CloseUIForm(*GameEntry::UI(), UIFormId::GameForm);
  game.Step(5);
  service.GameObjs.erase(GameMode::StackMode);
}

TEST_F(BattleScreens, TheVerseLineShowsTheTonedSpellingWhileTheSettingIsOn) {
  StackGame stack;
  stack.contentSpell = "chuang|qian|ming|yue|guang，";
  stack.contentText = "床前明月光，";  // written chuáng|qián|míng|yuè|guāng，
  auto& service = GameService::Instance();
  service.GameObjs[GameMode::StackMode] = &stack;
  auto letters = [&] {
    std::string line;
    auto* form = OpenGameForm(GameMode::StackMode);
    if (!form) return std::string("<no form>");
    for (const auto& [index, cell] : form->mLettersDic) line += cell->GetComponent<vk::engine::Text>()->text;
    UIExtension::CloseUIForm(*GameEntry::UI(), UIFormId::GameForm);
    game.Step(5);
    return line;
  };
  EXPECT_EQ(letters(), "chuángqiánmíngyuèguāng，");
  GMDictionaryData::Instance().SetValue(ToneDisplay::SwitchKey, 0, false);
  EXPECT_EQ(letters(), "chuangqianmingyueguang，");
  GMDictionaryData::Instance().SetValue(ToneDisplay::SwitchKey, 1, false);
  service.GameObjs.erase(GameMode::StackMode);
}

TEST_F(BattleScreens, WinShowsPlaceAndPaysNextLevelOnceHoweverOftenTapped) {
  const int before = Diamonds();
  auto* form = Open<SettlementForm>(UIFormId::SettlementForm, vk::engine::UserData(Result(1, 8, 20, 50.2)));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(TextOf(form, "mRankText")->text, "1st");
  EXPECT_EQ(TextOf(form, "mStandard")->text, "51%");
  EXPECT_EQ(TextOf(form, "mRewText")->text, "+20");
  EXPECT_TRUE(Shown(form, "BtnVideo"));
  EXPECT_FALSE(Shown(form, "BtnAgain"));
  // Every way on shows at once, beside the video.
  ASSERT_TRUE(Shown(form, "mClose"));
  EXPECT_TRUE(Shown(form, "mBackBtn"));
  EXPECT_EQ(ButtonText(form, "mClose"), "下一关");
  const std::string close = form->Owner().Path() + "/Buttons/mClose";
  ASSERT_TRUE(game.Tap(close));
  game.Step(1);
  game.Tap(close);
  game.Tap(form->Owner().Path() + "/Buttons/mBackBtn");
  game.Step(30);
  EXPECT_EQ(Diamonds(), before + 20);
  EXPECT_EQ(std::count(states.begin(), states.end(), GameState::StartGame), 1);
  // Tapping again once it has gone pays nothing either.
  form->NextOrToMain();
  form->CloseToMain();
  EXPECT_EQ(Diamonds(), before + 20);
}

// The accuracy's result colour must read on its row whichever way the battle went: the
// row's plate is a white picture tinted by its colour.
TEST_F(BattleScreens, AccuracyReadsOnItsRowAfterAWinAndALoss) {
  auto luminance = [](vk::engine::Color c) {
    auto channel = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
  };
  auto contrast = [&](vk::engine::Color a, vk::engine::Color b) {
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
  };
  for (int rank : {1, 4}) {
    SCOPED_TRACE(rank == 1 ? "win" : "loss");
    auto* form = Open<SettlementForm>(UIFormId::SettlementForm, vk::engine::UserData(Result(rank, 2, 10, 80)));
    ASSERT_NE(form, nullptr);
    auto* row = form->Owner().FindDescendant("StdRow");
    auto* plate = row ? row->GetComponent<vk::engine::Image>() : nullptr;
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(TextOf(form, "mEndTXT")->color, vk::engine::Color::FromHex(rank == 1 ? "#C89F3C" : "#6761b3"));
    for (const char* name : {"mEndTXT", "mStandard"})
      EXPECT_GE(contrast(TextOf(form, name)->color, plate->color), 4.5f) << name;
    UIExtension::CloseUIForm(*GameEntry::UI(), UIFormId::SettlementForm);
    game.Step(2);
  }
}

// Every way out of the settlement that levels the player up shows the level-up form
// with the player head, and the way goes on only when the child closes it.
TEST_F(BattleScreens, EveryLevelUpPathOpensTheLevelUpFormAndGoesOnWhenItCloses) {
  enum class Way { Next, Home, Again, NoThanks };
  struct Case {
    Way way;
    int rank;
    GameState then;
  };
  // The next level last: it starts a battle.
  const Case cases[] = {{Way::Home, 1, GameState::BackToMain},
                        {Way::Again, 3, GameState::BackToMain},
                        {Way::NoThanks, 3, GameState::BackToMain},
                        {Way::Next, 1, GameState::StartGame}};
  auto* user = PlayerService::Instance().UserData();
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.way));
    user->SetPlayerLevel(0);
    user->SetExp(0);
    states.clear();
    // The experience of level 0's row, so this settlement is the first level-up.
    auto* form = Open<SettlementForm>(UIFormId::SettlementForm, vk::engine::UserData(Result(c.rank, 10, 20, 90)));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(TextOf(form, "mLevelTF")->text, "Lv:0") << "the settlement shows the player head";
    game.Step(185);
    switch (c.way) {
      case Way::Next:
      case Way::NoThanks: form->NextOrToMain(); break;
      case Way::Home: ASSERT_TRUE(TapIn(form, "Buttons/mBackBtn")); break;
      case Way::Again: form->OnBtnClick(); break;
    }
    game.Step(30);
    auto* levelUp = dynamic_cast<LevelUpForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::LevelUpForm));
    ASSERT_NE(levelUp, nullptr);
    EXPECT_EQ(user->PlayerLevel(), 1);
    EXPECT_TRUE(states.empty()) << "the flow waits for the level-up form";
    auto* head = levelUp->Owner().FindChild("Content/Panel/mHead");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->FindDescendant("mLevelTF")->GetComponent<vk::engine::Text>()->text, "Lv:1");
    EXPECT_EQ(head->FindDescendant("mProTF")->GetComponent<vk::engine::Text>()->text,
              "0/" + std::to_string(GameEntry::DataTable()->GetDataTable<GMPlayerExpInfo>()->GetDataRow(1)->Exp));
    levelUp->OnCloseClick();
    game.Step(30);
    EXPECT_FALSE(UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::LevelUpForm));
    EXPECT_EQ(std::count(states.begin(), states.end(), c.then), 1);
    EXPECT_FALSE(UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::SettlementForm));
  }
}

TEST_F(BattleScreens, LossPaysThePlainRewardOnceAndGoesHome) {
  const int before = Diamonds();
  auto* form = Open<SettlementForm>(UIFormId::SettlementForm, vk::engine::UserData(Result(3, 2, 10, 49.6)));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(TextOf(form, "mRankText")->text, "3rd");
  // 49.6 is shown as 50, which is still on the BMFont2 side.
  EXPECT_EQ(TextOf(form, "mStandard")->font, "BMFont2");
  EXPECT_TRUE(Shown(form, "BtnAgain"));
  game.Step(185);
  EXPECT_FALSE(Shown(form, "mBackBtn"));
  EXPECT_EQ(ButtonText(form, "mClose"), "不了，谢谢");
  // Three calls in a row stand for impatient tapping. Only the first may act, so the balance grows
  // by 10 once and a single BackToMain is recorded.
  form->NextOrToMain();
  form->NextOrToMain();
  form->OnBtnClick();
  game.Step(5);
  EXPECT_EQ(Diamonds(), before + 10);
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0], GameState::BackToMain);
}

TEST_F(BattleScreens, PlaceZeroIsDecidedByTheBattlesOutcome) {
  auto& service = GameService::Instance();
  // The outcome is set before the form opens because place 0 gives the form nothing else to decide
  // by.
  service.gameState = GameState::CompleteFail;
  auto* form = Open<SettlementForm>(UIFormId::SettlementForm, vk::engine::UserData(Result(0, 2, 10, 60)));
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->Win());
  EXPECT_TRUE(Shown(form, "BtnAgain"));
  UIExtension::CloseUIForm(*GameEntry::UI(), UIFormId::SettlementForm);
  game.Step(5);
  service.gameState = GameState::CompleteSuccess;
  form = Open<SettlementForm>(UIFormId::SettlementForm, vk::engine::UserData(Result(0, 2, 10, 60)));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->Win());
  EXPECT_TRUE(Shown(form, "BtnVideo"));
  // The service outlives this test, so the outcome is put back for the tests after it.
  service.gameState = GameState::None;
}

// The five-fold reward of a video is paid exactly once, whichever way the gain
// form is left, and never together with the plain reward. Only the diamonds are
// multiplied, as the button says; the experience is the battle's own.
TEST_F(BattleScreens, VideoRewardIsMultipliedAndPaidOnceOnEveryWayOut) {
  enum class Leave { Confirm, Close, ConfirmThenClose };
  // Far from a level-up, so the way home is not held by the level-up form.
  PlayerService::Instance().UserData()->SetPlayerLevel(5);
  for (Leave leave : {Leave::Confirm, Leave::Close, Leave::ConfirmThenClose}) {
    SCOPED_TRACE(static_cast<int>(leave));
    states.clear();
    const int diamonds = Diamonds();
    const int exp = Exp();
    auto* form = Open<SettlementForm>(UIFormId::SettlementForm, vk::engine::UserData(Result(1, 2, 20, 90)));
    ASSERT_NE(form, nullptr);
    form->OnVideoClick();
    form->OnVideoResult(CallBackStatus::CALL_AD_SHOW);
    form->OnVideoResult(CallBackStatus::CALL_SUCCESS);
    form->OnVideoResult(CallBackStatus::CALL_SUCCESS);  // a repeated answer grants nothing more
    game.Step(5);
    auto* gain = dynamic_cast<GainForm*>(UIExtension::GetUIForm(*GameEntry::UI(), UIFormId::GainForm));
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->Data().ItemNum, 100);
    EXPECT_EQ(TextOf(gain, "Text_GainName")->text, "钻石+100");
    game.Step(150);  // the flying diamonds come and go
    EXPECT_EQ(gain->PieceCount(), 0);
    EXPECT_EQ(Diamonds(), diamonds) << "nothing is paid before the gain form is left";
    if (leave != Leave::Close) gain->OnBtnConfirm();
    if (leave != Leave::Confirm) gain->OnCloseButton();
    gain->OnBtnConfirm();
    game.Step(5);
    EXPECT_EQ(Diamonds(), diamonds + 100);
    EXPECT_EQ(Exp(), exp + 2);
    game.Step(600);  // the desktop video's own late answers change nothing
    // The settlement left for home and stays busy: its buttons pay nothing more.
    EXPECT_EQ(std::count(states.begin(), states.end(), GameState::BackToMain), 1);
    EXPECT_FALSE(UIExtension::HasUIForm(*GameEntry::UI(), UIFormId::SettlementForm));
    form->NextOrToMain();
    form->OnVideoClick();
    game.Step(600);
    EXPECT_EQ(Diamonds(), diamonds + 100);
    EXPECT_EQ(Exp(), exp + 2);
  }
}

TEST_F(BattleScreens, FailedVideoPaysNothingAndLetsThePlayerChooseAgain) {
  const int before = Diamonds();
  auto* form = Open<SettlementForm>(UIFormId::SettlementForm, vk::engine::UserData(Result(1, 8, 20, 90)));
  ASSERT_NE(form, nullptr);
  form->OnVideoClick();
  // IsClose is true while a video is under way and blocks the other ways out. A failed video has
  // to release it, or the player could no longer leave the form.
  EXPECT_TRUE(form->IsClose());
  form->OnVideoResult(CallBackStatus::CALL_FALIED);
  EXPECT_FALSE(form->IsClose());
  EXPECT_EQ(Diamonds(), before);
  game.Step(185);
  form->NextOrToMain();
  game.Step(30);
  // After the failure the normal way out still pays the plain 20, not the fivefold 100.
  EXPECT_EQ(Diamonds(), before + 20);
}

}  // namespace
}  // namespace Vaskel
