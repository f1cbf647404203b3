#include "ui/growth/grow_form.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_events.h"
#include "battle/game_service.h"
#include "battle/map_entity.h"
#include "data/gm_a_energy_info.h"
#include "data/gm_a_intelligence_info.h"
#include "data/gm_a_morality_info.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/timer.h"
#include "engine/ui_canvas.h"
#include "engine/ui_graphic.h"
#include "engine/ui_slider.h"
#include "entity/entity_extension.h"
#include "framework/data_table.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/currency_ui_node.h"
#include "ui/growth/grow_stage_change_event_args.h"
#include "ui/growth/long_click_button.h"
#include "ui/growth/scene_entity.h"
#include "battle/hint_data.h"
#include "audio/sound_extension.h"
#include "ui/ui_extension.h"
#include "util/gm_debug.h"

namespace Vaskel {

namespace {

// The cost of the next level of a paid training: its table's row at the current level.
template <class Row>
std::optional<int> CostAt(int level) {
  auto* tables = GameEntry::DataTable();
  auto* table = tables ? tables->GetDataTable<Row>() : nullptr;
  const Row* row = table ? table->GetDataRow(level) : nullptr;
  if (!row) return std::nullopt;
  return row->Coin;
}

// The five trainings, declared once: the button each sits on, the level it raises and,
// for the paid ones, its level text and cost table.
struct Training {
  const char* button;
  const char* log;
  int32_t GMUserData::*level;
  void (PlayerService::*raise)(int32_t);
  const char* levelText;             // nullptr for the free trainings
  std::optional<int> (*cost)(int);  // nullptr for the free trainings
};

constexpr Training kTrainings[] = {
    {"OperationLayer/Button1", "喂奶长按", &GMUserData::mNurseLevel, &PlayerService::AddNurseLevel, nullptr, nullptr},
    {"OperationLayer/Button2", "喂饭长按", &GMUserData::mFeedingLevel, &PlayerService::AddFeedingLevel, nullptr,
     nullptr},
    {"OperationLayer/Button3", "智力长按", &GMUserData::mIntelligenceLevel, &PlayerService::AddIntelligenceLevel, "T3",
     &CostAt<GMAIntelligenceInfo>},
    {"OperationLayer/Button4", "体力长按", &GMUserData::mEnergyLevel, &PlayerService::AddEnergyLevel, "T4",
     &CostAt<GMAEnergyInfo>},
    {"OperationLayer/Button5", "品德长按", &GMUserData::mMoralityLevel, &PlayerService::AddMoralityLevel, "T5",
     &CostAt<GMAMoralityInfo>},
};

// A stored stage outside 1..5 (a damaged profile) reads as the nearest real stage.
int ProfileStage(const GMUserData& p) {
  return std::clamp(static_cast<int>(p.mGrowStage), 1, static_cast<int>(GrowForm::LastStage));
}

vk::engine::TimerQueue* Timers() {
  auto* engine = vk::engine::Engine::Current();
  return engine ? &engine->Service<vk::engine::TimerQueue>() : nullptr;
}

}  // namespace

void GrowForm::OnInit(const vk::engine::UserData& userData) {
  UGuiForm::OnInit(userData);
  for (int i = 0; i < static_cast<int>(std::size(kTrainings)); ++i) {
    auto* obj = Owner().FindChild(kTrainings[i].button);
    auto* button = obj ? obj->GetComponent<LongClickButton>() : nullptr;
    if (!button) {
      GMDebug::Error(std::string("GrowForm: no training button '") + kTrainings[i].button + "'");
      continue;
    }
    vk::engine::Ref<GrowForm> self(this);
    auto train = [self, i] {
      if (auto* form = self.Get(); form && !form->IsLeave()) form->Train(i);
    };
    button->OnLongButtonClick.AddListener(train);
    button->onClick.AddListener(train);
  }
  if (auto* start = GetObject("StartGame"))
    if (auto* button = start->GetComponent<vk::engine::Button>()) {
      vk::engine::Ref<GrowForm> self(this);
      button->onClick.AddListener([self] {
        if (auto* form = self.Get(); form && !form->IsLeave()) form->OnPlayClick();
      });
    }
  if (Owner().FindChild("BtnClose"))
    BindButton("BtnClose", [this] {
      Close(true);
      if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::HomeForm, false);
    });
  ShowLevels();
}

void GrowForm::OnOpen(const vk::engine::UserData& userData) {
  UGuiForm::OnOpen(userData);
  isClick_ = true;
  HideObject("m_Mask");
  UpdateProgress(true);
  ShowLevels();
  if (auto* currency = GetObject("Currency"))
    if (auto* node = currency->GetComponent<CurrencyUINode>()) node->ShowCurrencyCount();
  ShowScene();
}

void GrowForm::OnClose(bool isShutdown, const vk::engine::UserData& userData) {
  HideScene();
  UGuiForm::OnClose(isShutdown, userData);
}

void GrowForm::ShowScene() {
  auto* em = GameEntry::Entity();
  auto* p = PlayerService::Instance().UserData();
  if (!em || !p) return;
  auto data = std::make_shared<SceneEntityData>(SceneEntityTypeId);
  data->stage = ProfileStage(*p);
  SceneEntityID = EntityExtension::ShowSceneEntity<SceneEntity>(*em, data);
  if (SceneEntityID == 0) SceneEntityID = -1;
}

void GrowForm::HideScene() {
  if (SceneEntityID == -1) return;
  if (auto* em = GameEntry::Entity(); em && em->HasEntity(SceneEntityID)) em->HideEntity(SceneEntityID);
  SceneEntityID = -1;
}

std::optional<GMLearningPointInfo> GrowForm::StageRow(int stage) const {
  auto* tables = GameEntry::DataTable();
  auto* table = tables ? tables->GetDataTable<GMLearningPointInfo>() : nullptr;
  const GMLearningPointInfo* row = table ? table->GetDataRow(stage) : nullptr;
  if (!row) {
    GMDebug::Error("GrowForm: the stage table has no row " + std::to_string(stage));
    return std::nullopt;
  }
  return *row;
}

void GrowForm::ShowBar(float value) {
  if (auto* obj = GetObject("StageExp_Slider"))
    if (auto* slider = obj->GetComponent<vk::engine::Slider>()) slider->SetValueWithoutNotify(value);
  SetText("StageExp_Text", std::to_string(static_cast<int>(std::lround(value * 100))) + "%");
}

void GrowForm::ShowLevels() {
  auto* p = PlayerService::Instance().UserData();
  if (!p) return;
  for (const auto& t : kTrainings)
    if (t.levelText) SetText(t.levelText, "LV." + std::to_string(p->*t.level));
}

void GrowForm::ShowHint(const std::string& text) {
  if (auto* ui = GameEntry::UI()) UIExtension::OpenUIForm(*ui, UIFormId::HintForm, HintData(HintType::Info, text, {}, false));
}

void GrowForm::UpdateProgress(bool isFirst) {
  auto* p = PlayerService::Instance().UserData();
  if (!p) return;
  const int stage = ProfileStage(*p);
  auto row = StageRow(stage);
  if (!row) return;
  learningPointInfo = *row;
  int have = p->mLearningPoint;
  const int need = PointsNeeded(learningPointInfo);
  if (isFirst) {
    // What is stored shows at once: the bar only animates what the child just earned.
    if (progress_)
      if (auto* engine = vk::engine::Engine::Current()) engine->Service<vk::engine::RoutineScheduler>().Stop(progress_);
    progress_ = {};
    SetText("StageName_Text", learningPointInfo.Name);
    ShowBar(std::clamp(static_cast<float>(have) / static_cast<float>(need), 0.0f, 1.0f));
    GrowStageChange(stage);
    return;
  }
  if (have >= need) {
    int next = stage + 1;
    if (stage >= LastStage) {
      next = LastStage;
      GMDebug::Log("已经到达最大学识点");
      have = need;
    }
    PlayerService::Instance().SetLearningPoint(have - need);
    PlayerService::Instance().SetGrowStage(static_cast<GrowStage>(next));
    targetValue = have - need;
    targetStage = next;
    Flash();
    // The event goes out before any further stage-up of the same call, so the scene's
    // last change is to the newest stage.
    if (auto* events = GameEntry::Event()) events->Fire(this, GrowStageChangeEventArgs(next));
    if (stage < LastStage) {
      UpdateProgress(false);
    } else {
      StartProgressAnimation();
      GrowStageChange(next);
    }
    return;
  }
  targetValue = have;
  targetStage = stage;
  StartProgressAnimation();
  GrowStageChange(stage);
}

void GrowForm::GrowStageChange(int stage) {
  const bool kindergarten = stage <= 1;
  for (const char* free : {"OperationLayer/Button1", "OperationLayer/Button2"})
    if (auto* o = Owner().FindChild(free)) o->SetActive(kindergarten);
  for (const char* paid : {"OperationLayer/Button3", "OperationLayer/Button4", "OperationLayer/Button5"})
    if (auto* o = Owner().FindChild(paid)) o->SetActive(!kindergarten);
  if (auto* start = GetObject("StartGame")) start->SetActive(!kindergarten);
}

void GrowForm::OnPlayClick() {
  PlayClickSound();
  if (!isClick_) return;
  isClick_ = false;
  // The start button names no mode; it starts the match race, the first mode a child
  // knows, as a mode card of the home screen does.
  const int mode = static_cast<int>(GameMode::MatchMode);
  GameService::Instance().GameMode = GameMode::MatchMode;
  if (auto* em = GameEntry::Entity()) EntityExtension::ShowMapEntity<MapEntity>(*em, std::make_shared<MapEntityData>(901));
  if (auto* events = GameEntry::Event())
    events->Fire(nullptr, GameStateChangeEventArgs(GameState::StartGame, vk::engine::UserData(mode)));
  if (auto* timers = Timers()) {
    vk::engine::Ref<GrowForm> self(this);
    timers->AddTimer(StartRearm, [self] {
      if (auto* form = self.Get()) form->isClick_ = true;
    });
  }
  // The race covers the whole screen; the growth screen and its scene leave for it.
  Close(true);
}

void GrowForm::Train(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kTrainings))) return;
  auto* p = PlayerService::Instance().UserData();
  if (!p) return;
  const Training& t = kTrainings[index];
  auto& players = PlayerService::Instance();
  GMDebug::Log(t.log);
  if (!t.cost) {
    SoundExtension::PlayUISound(ClickSoundId);
    players.AddLearningPoint(1);
    (players.*t.raise)(1);
    UpdateProgress(false);
    return;
  }
  const int level = p->*t.level;
  if (level >= MaxPaidLevel) {
    SoundExtension::PlayUISound(ClickSoundId);
    ShowHint(MaxLevelHint);
    return;
  }
  SoundExtension::PlayUISound(TrainSoundId);
  const std::optional<int> cost = t.cost(level);
  if (!cost) {
    GMDebug::Error(std::string("GrowForm: no cost row for level ") + std::to_string(level) + " of " + t.log);
    return;
  }
  // The screen and the hint speak of diamonds, and AddGold moves gold and diamonds
  // together: the diamonds are what the child sees, so they decide.
  if (p->mDiamond < *cost) {
    GMDebug::Log("金币不足");
    ShowHint(NotEnoughHint);
    return;
  }
  players.AddGold(-*cost, true);
  players.AddLearningPoint(1);
  (players.*t.raise)(1);
  SetText(t.levelText, "LV." + std::to_string(p->*t.level));
  UpdateProgress(false);
}

int GrowForm::ShownStage() const {
  auto* obj = GetObject("StageName_Text");
  auto* text = obj ? obj->GetComponent<vk::engine::Text>() : nullptr;
  if (!text) return 1;
  auto* tables = GameEntry::DataTable();
  auto* table = tables ? tables->GetDataTable<GMLearningPointInfo>() : nullptr;
  if (table)
    for (const auto* row : table->GetAllDataRows())
      if (row->Name == text->text) return row->Id();
  return 1;
}

bool GrowForm::IsProgressAnimating() const {
  auto* engine = vk::engine::Engine::Current();
  return progress_ && engine && engine->Service<vk::engine::RoutineScheduler>().IsRunning(progress_);
}

void GrowForm::Restart(vk::engine::RoutineHandle& handle, vk::engine::Routine routine) {
  auto* engine = vk::engine::Engine::Current();
  if (!engine) return;
  auto& routines = engine->Service<vk::engine::RoutineScheduler>();
  if (handle) routines.Stop(handle);
  handle = routines.Start(*this, std::move(routine));
}

void GrowForm::StartProgressAnimation() { Restart(progress_, ProgressCo()); }

vk::engine::Routine GrowForm::ProgressCo() {
  auto* sliderObj = GetObject("StageExp_Slider");
  auto* slider = sliderObj ? sliderObj->GetComponent<vk::engine::Slider>() : nullptr;
  if (!slider) co_return;
  while (true) {
    const int shown = ShownStage();
    auto row = StageRow(shown);
    if (!row) co_return;
    float bar = slider->Value();
    if (shown < targetStage) {
      bar = std::min(1.0f, bar + BarStep);
      ShowBar(bar);
      if (bar >= 1.0f) {
        if (auto next = StageRow(shown + 1)) SetText("StageName_Text", next->Name);
        ShowBar(0);
      }
      co_await vk::engine::WaitForEndOfFrame{};
      continue;
    }
    targetSliderValue = static_cast<float>(targetValue) / static_cast<float>(PointsNeeded(*row));
    if (targetValue == 0) {
      SetText("StageName_Text", row->Name);
      ShowBar(0);
      progress_ = {};
      co_return;
    }
    bar += BarStep;
    if (bar >= targetSliderValue) {
      ShowBar(targetSliderValue);
      GMDebug::Log("到达目标进度");
      progress_ = {};
      co_return;
    }
    ShowBar(bar);
    co_await vk::engine::WaitForEndOfFrame{};
  }
}

void GrowForm::Flash() { Restart(flash_, FlashCo()); }

vk::engine::Routine GrowForm::FlashCo() {
  auto* mask = GetObject("m_Mask");
  auto* group = mask ? mask->GetComponent<vk::engine::CanvasGroup>() : nullptr;
  if (!group) co_return;
  group->alpha = 0;
  mask->SetActive(true);
  co_await UIExtension::FadeToAlpha(*this, *group, 1, FlashSeconds);
  co_await UIExtension::FadeToAlpha(*this, *group, 0, FlashSeconds);
  mask->SetActive(false);
}

}  // namespace Vaskel
