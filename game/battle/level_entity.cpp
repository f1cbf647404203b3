#include "battle/level_entity.h"

#include <algorithm>
#include <cctype>

#include "battle/arrival_entity.h"
#include "battle/battle_events.h"
#include "battle/game_base.h"
#include "battle/game_service.h"
#include "battle/map_entity.h"
#include "battle/player_entity.h"
#include "learning/practice_race.h"
#include "learning/word_list_race.h"
#include "data/gm_level_info1.h"
#include "data/gm_level_info2.h"
#include "learning/level_tones.h"
#include "learning/voice_pinyin.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "entity/entity_extension.h"
#include "framework/data_table.h"
#include "learning/mistake_book.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "audio/sound_extension.h"
#include "audio/speech_service.h"
#include "learning/tone_display.h"
#include "learning/tone_marks.h"
#include "util/gm_debug.h"
#include "util/string_utils.h"

namespace Vaskel {

namespace {

constexpr int kRoadCount = 5;
// Letters returns this by reference for an unknown road, so it has to outlive the call.
const std::vector<std::string> kNoLetters;

// Code points of UTF-8 text, each as its own string; a stray byte stands alone.
std::vector<std::string> SplitCharacters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte alone gives the length: 0xE4 >> 4 is 0xE, so three bytes are taken.
    // Continuation bytes are not checked, and a sequence cut off by the end of the text falls back
    // to single bytes.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + len > text.size()) len = 1;
    out.push_back(text.substr(i, len));
    i += len;
  }
  return out;
}

// Empty parts are kept, so syllable k stays paired with character k: "a||b" gives three entries,
// and an empty spell gives one empty entry.
std::vector<std::string> SplitSyllables(const std::string& spell) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t bar = spell.find('|', start);
    out.push_back(spell.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}

// Works byte by byte; the cast to unsigned char is needed because std::tolower is undefined for
// negative values, which the bytes of a multi-byte letter can be.
std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsMark(const std::string& letter) { return StringUtils::IsPunctuation(letter, LevelEntity::Punctuation); }

// Drops entities that are gone or not available, so a position in the result need not match the
// position in the list it came from.
template <class T>
std::vector<T*> Live(const std::vector<vk::engine::Ref<T>>& refs) {
  std::vector<T*> out;
  for (const auto& r : refs)
    if (auto* p = r.Get(); p && p->Available()) out.push_back(p);
  return out;
}

}  // namespace

GameMode LevelEntity::Mode() const { return GameService::Instance().GameMode; }

void LevelEntity::OnShow(const vk::engine::UserData& userData) {
  Entity::OnShow(userData);
  levelEntityData = GetEntityData<LevelEntityData>();
  roads.Reset(nullptr);
  if (auto* roadsObj = Owner().FindChild("Roads")) roads.Reset(roadsObj->GetComponent<LevelRoadData>());
  AiEntitys.clear();
  curPlayerEntity_.Reset(nullptr);
  RoadCubes.clear();
  RoadABCs.clear();
  mRoadABCLetters.clear();
  Props.clear();
  TargetIndexs.clear();
  shownIds_.clear();
  nextIndex_.clear();
  unshown_.clear();
  isRecordError = false;
  caught_ = false;
  tally_ = {};
  toned_.clear();
  spoken_.clear();
  mistakesRecorded_ = false;
  ErrorKeyCount = TotalABC = TotalStepCount = 0;
  if (!levelEntityData || levelEntityData->IsPreload) return;

  if (auto* events = GameEntry::Event()) {
    subscribedPool_ = events;
    showSubscription_ = events->Subscribe(vk::fw::ShowEntitySuccessEventArgs::EventIdValue(),
                                          [this](const void* s, const vk::fw::GameEventArgs& e) {
                                            OnShowEntitySuccess(s, e);
                                          });
    keySubscription_ = events->Subscribe(GameKeyboardChangeEventArgs::EventIdValue(),
                                         [this](const void* s, const vk::fw::GameEventArgs& e) {
                                           OnKeyBoardEvent(s, e);
                                         });
  }

  s_instance = this;
  vk::engine::Ref<LevelEntity> self(this);
  GameBase::RoadRunnerPosition = [self]() -> std::optional<vk::engine::Vec3> {
    if (auto* level = self.Get())
      if (auto* player = level->CurPlayerEntity()) return player->CachedTransform().Position();
    return std::nullopt;
  };

  std::string text, spell;
  if (!ChooseLevelText(text, spell, toned_)) return;
  // Said by the toned spelling whether or not the tiles show it.
  const SpokenText spoken = SpokenLevel(text, toned_);
  spoken_ = spoken.parts;
  SpeechService::Instance().SayLevel(spoken);
  vk::engine::SceneObject* strips = Owner().FindChild("Roads");
  auto strip = [strips](int child) -> vk::engine::SceneObject* {
    if (!strips || child >= static_cast<int>(strips->Children().size())) return nullptr;
    return strips->Children()[child];
  };
  if (Mode() == GameMode::PursuiMode) {
    AddAI(1, text, spell, false, -1);
    AddAI(2, text, spell, true, ChaserStartX);
    for (int child = 1; child < kRoadCount; ++child)
      if (auto* s = strip(child)) s->SetActive(false);
  } else {
    AddAI(1, text, spell, false, -1);
    for (int road = 2; road <= kRoadCount; ++road) {
      if (auto* s = strip(road - 1)) s->SetActive(true);
      AddAI(road, text, spell, true, -1);
    }
  }
}

bool LevelEntity::ChooseLevelText(std::string& text, std::string& spell, std::string& toned) const {
  auto* tables = GameEntry::DataTable();
  int id = GameService::Instance().GetGameLevel(Mode());
  auto pick = [&](const auto* table, const char* name) {
    if (!table) {
      GMDebug::Error(std::string("LevelEntity: the level table ") + name + " is not loaded");
      return false;
    }
    int rows = table->Count();
    // Past the last level the text is drawn again, never from the last row; a table of
    // one row has nothing else to draw from.
    if (rows < id) id = rows <= 1 ? 1 : vk::engine::Random::Range(1, rows);
    const auto* row = table->GetDataRow(id);
    if (!row) {
      GMDebug::Error(std::string("LevelEntity: ") + name + " has no row " + std::to_string(id));
      return false;
    }
    text = row->Text;
    spell = row->Spell;
    toned = LevelTones::Instance().Toned(text);
    return true;
  };
  if (!tables) {
    GMDebug::Error("LevelEntity: no data table manager");
    return false;
  }
  if (auto& words = WordListRace::Instance(); words.Active() && Mode() == GameMode::MatchMode) {
    if (words.CurrentText(text, spell, toned)) return true;
    GMDebug::Error("LevelEntity: the word list of this race is gone");
    return false;
  }
  if (auto& practice = PracticeRace::Instance(); practice.Active() && Mode() == GameMode::MatchMode) {
    text = practice.Text().text;
    spell = practice.Text().spell;
    toned = practice.Text().toned;
    return true;
  }
  if (Mode() == GameMode::PursuiMode) return pick(tables->GetDataTable<GMLevelInfo2>(), "LevelInfo2");
  return pick(tables->GetDataTable<GMLevelInfo1>(), "LevelInfo1");
}

void LevelEntity::AddAI(int roadType, const std::string& text, const std::string& spell, bool isAi, float offectX) {
  // The first character stays even when it is a mark, so a text is never emptied.
  std::vector<std::string> characters = SplitCharacters(text);
  for (size_t i = characters.size(); i-- > 1;)
    if (IsMark(characters[i])) characters.erase(characters.begin() + static_cast<long>(i));

  auto& letters = mRoadABCLetters[roadType];
  letters.clear();
  int n = 0;
  std::vector<std::string> syllables = SplitSyllables(spell);
  // The tiles show pinyin as school writes it when the setting says so; the keys stay
  // the letters of the spelling.
  std::vector<std::string> toned;
  if (!isAi && ToneDisplay::Enabled()) {
    if (!toned_.empty()) toned = SplitSyllables(toned_);
    if (toned.size() != syllables.size()) toned.clear();
  }
  if (!isAi) tally_.Reset(syllables, Punctuation, characters, toned_.empty() ? std::vector<std::string>{} : SplitSyllables(toned_));
  for (size_t k = 0; k < syllables.size(); ++k) {
    std::vector<std::string> syllable = SplitCharacters(syllables[k]);
    const std::vector<std::string> shown = toned.empty() ? syllable : DisplayLetters(syllables[k], toned[k]);
    for (size_t j = 0; j < syllable.size(); ++j) {
      std::string down = j == 0 && k < characters.size() ? characters[k] : std::string();
      if (!isAi) AddRoadABC(n + static_cast<int>(j) + 1, roadType, shown[j], down, false, true);
      letters.push_back(syllable[j]);
    }
    n += static_cast<int>(syllable.size());
  }
  if (characters.size() < syllables.size())
    GMDebug::Error("LevelEntity: the text \"" + text + "\" has fewer characters than \"" + spell + "\" has syllables");
  TotalStepCount = n;
  TargetIndexs[roadType] = n;

  auto* em = GameEntry::Entity();
  if (!em) return;
  auto data = std::make_shared<AiEntityData>(0);
  data->RoadType = roadType;
  data->OffectX = offectX;
  if (isAi) {
    if (int id = EntityExtension::ShowAIEntity<AiEneity>(*em, data)) shownIds_.push_back(id);
    return;
  }
  if (int id = EntityExtension::ShowPlayerEntity<PlayerEntity>(*em, data)) shownIds_.push_back(id);
  auto arrival = std::make_shared<ArrivalEntityData>(1004);
  arrival->mPos = {n - 0.5f, 0, Mode() == GameMode::PursuiMode ? -5.0f : -2.0f};
  if (int id = EntityExtension::ShowArrivalEntity<ArrivalEntity>(*em, arrival)) shownIds_.push_back(id);
}

void LevelEntity::AddRoadABC(int index, int roadType, const std::string& Up, const std::string& Down, bool IsAIRoad,
                             bool IsChinese) {
  auto* em = GameEntry::Entity();
  if (!em) return;
  auto data = std::make_shared<RoadABCEntityData>(3001);
  data->Index = index;
  data->RoadType = roadType;
  data->Up = Up;
  data->Down = Down;
  data->IsAiRoadType = IsAIRoad;
  data->IsChinese = IsChinese;
  if (int id = EntityExtension::ShowABCEntity<RoadABCEntity>(*em, data)) shownIds_.push_back(id);
}

// Asks for the next cube on a road and returns true only when the request got an id. In pursuit
// mode roads 1 and 2 both build on road 1, and IsTrggerByAi keeps which of the two raised the
// cube.
bool LevelEntity::AddRoadCube(int roadType, bool isAiRoad) {
  auto state = MapEntity::CurrentState();
  if (!state || !MapEntity::RaisesCubes(*state)) return false;
  int target = TargetIndex(roadType);
  AiEneity* runner = FindRunner(roadType);
  if (!runner || runner->StepIndex() >= target) return false;

  int cubeRoad = roadType;
  bool byRobot = false;
  if (Mode() == GameMode::PursuiMode) {
    if (roadType != 1 && roadType != 2) {
      if (!isAiRoad) ++TotalABC;
      return false;
    }
    cubeRoad = 1;
    byRobot = roadType == 2;
  }
  // Cube indexes start at 1 while letters start at 0: nextIndex_ 3 means cubes 1 … 3 were asked
  // for, and cube 4 belongs to letters[3].
  int index = nextIndex_[cubeRoad] + 1;
  // One cube per letter: a road never grows past its text, whatever asks for a cube.
  if (index > TargetIndex(cubeRoad)) return false;
  auto* em = GameEntry::Entity();
  if (!em) return false;
  auto data = std::make_shared<RoadCubeEntityData>(2001);
  data->RoadType = cubeRoad;
  data->Index = index;
  data->IsAIRoad = isAiRoad;
  data->IsTrggerByAi = byRobot;
  int id = EntityExtension::ShowCubeEntity<RoadCubeEntity>(*em, data);
  if (!id) return false;
  shownIds_.push_back(id);
  // Counted after the show succeeded, so a failed request leaves no gap and the next call tries
  // the same index again.
  nextIndex_[cubeRoad] = index;
  ++unshown_[cubeRoad];
  if (!isAiRoad) ++TotalABC;
  return true;
}

// Balances the increment in AddRoadCube. The floor at 0 matters because a negative count would
// pull the due letter in pursuit mode backwards.
void LevelEntity::OnCubeShown(int cubeRoad) {
  if (unshown_[cubeRoad] > 0) --unshown_[cubeRoad];
}

// Raises the cube of a mark, which nobody has to type. With letters n, i and a comma, nextIndex_
// is 2 once the cube of i was asked for, so letters[2] is the comma and cube 3 follows. False
// means that the next letter is no mark or that the cube was refused.
bool LevelEntity::FillPunctuation(int raiseRoad, bool isAiRoad) {
  int cubeRoad = Mode() == GameMode::PursuiMode ? 1 : raiseRoad;
  const auto& letters = Letters(cubeRoad);
  int i = nextIndex_[cubeRoad];
  if (i >= static_cast<int>(letters.size()) || !IsMark(letters[i])) return false;
  if (!isAiRoad)
    if (auto* tile = GetRoadABCEntity(cubeRoad, i)) tile->SetColor(false);
  return AddRoadCube(raiseRoad, isAiRoad);
}

// In pursuit mode the cube's road is 1 whoever raised it, so the raiser is read from the last
// registered cube. RegisterCube must therefore append its cube before it calls this.
int LevelEntity::FillRoadFor(int cubeRoad) const {
  if (Mode() != GameMode::PursuiMode) return cubeRoad;
  auto it = RoadCubes.find(1);
  if (it == RoadCubes.end() || it->second.empty()) return 1;
  auto* last = it->second.back().Get();
  return last && last->roadCubeEntityData && last->roadCubeEntityData->IsTrggerByAi ? 2 : 1;
}

void LevelEntity::RegisterCube(RoadCubeEntity& cube) {
  if (!cube.roadCubeEntityData) return;
  const auto& data = *cube.roadCubeEntityData;
  RoadCubes[data.RoadType].emplace_back(&cube);
  // Cube i belongs to the tile at position i - 1. The link is how key presses and the robot find
  // the cube of a letter in pursuit mode.
  if (Mode() == GameMode::PursuiMode)
    if (auto* tile = GetRoadABCEntity(1, data.Index - 1)) tile->SetRoadCubeEntity(&cube);
  // One fill per registered cube: a second mark in a row is filled when this fill's
  // own cube registers, so indexes stay unique and no letter gets two cubes.
  FillPunctuation(FillRoadFor(data.RoadType), data.IsAIRoad);
}

void LevelEntity::OnShowEntitySuccess(const void*, const vk::fw::GameEventArgs& e) {
  const auto* args = dynamic_cast<const vk::fw::ShowEntitySuccessEventArgs*>(&e);
  // Show events of entities that this level did not ask for are dropped by their id.
  if (!args || std::find(shownIds_.begin(), shownIds_.end(), args->entityId) == shownIds_.end()) return;
  auto* logic = args->Logic();
  if (auto* cube = dynamic_cast<RoadCubeEntity*>(logic)) {
    RegisterCube(*cube);
  } else if (auto* tile = dynamic_cast<RoadABCEntity*>(logic)) {
    if (tile->roadABCEntityData) RoadABCs[tile->roadABCEntityData->RoadType].emplace_back(tile);
  } else if (auto* runner = dynamic_cast<AiEneity*>(logic)) {
    // The player is kept in AiEntitys too, so code that wants robots has to test IsAi. The check
    // keeps one runner object from being listed twice.
    bool known = std::any_of(AiEntitys.begin(), AiEntitys.end(), [runner](const auto& r) { return r.Get() == runner; });
    if (!known) AiEntitys.emplace_back(runner);
    if (!runner->IsAi()) curPlayerEntity_.Reset(runner);
  } else if (auto* prop = dynamic_cast<PropEntity*>(logic)) {
    if (prop->propEntityData) Props[prop->propEntityData->RoadType].emplace_back(prop);
  }
}

void LevelEntity::OnKeyBoardEvent(const void*, const vk::fw::GameEventArgs& e) {
  const auto* args = dynamic_cast<const GameKeyboardChangeEventArgs*>(&e);
  if (!args) return;
  auto state = MapEntity::CurrentState();
  if (!state || !MapEntity::AcceptsPlay(*state)) return;
  AiEneity* player = nullptr;
  for (auto* runner : Runners())
    if (!runner->IsAi()) {
      player = runner;
      break;
    }
  if (!player) return;
  const bool pursuit = Mode() == GameMode::PursuiMode;
  const int road = pursuit ? 1 : player->RoadType();
  auto due = [&] { return pursuit ? player->StepIndex() + unshown_[1] : nextIndex_[road]; };
  const auto& letters = Letters(road);
  // A mark whose fill has not been asked for yet (its letter's cube is still on the
  // way) is filled now, so the key is compared with the letter the player sees next.
  while (due() < static_cast<int>(letters.size()) && IsMark(letters[due()]))
    if (!FillPunctuation(road, false)) break;
  int step = due();
  if (step >= static_cast<int>(letters.size())) return;

  const std::string& letter = letters[step];
  const std::string& key = args->KeyboardOutValue;
  RoadABCEntity* tile = GetRoadABCEntity(road, step);
  bool right = Lower(letter) == Lower(key);
  if (!right && !isRecordError) {
    isRecordError = true;
    ++ErrorKeyCount;
  } else if (right) {
    isRecordError = false;
  }
  tally_.OnKey(step, key, right);
  if (int k = right ? tally_.SyllableEndingAt(step) : -1; k >= 0 && k < static_cast<int>(spoken_.size()))
    SpeechService::Instance().Say(spoken_[k]);
  GameService::Instance().PlaySound(letter, key);
  if (!right) {
    SoundExtension::PlaySoundById(1002);
    if (tile) {
      tile->SetColor(true);
      tile->SetError();
    }
    return;
  }
  SoundExtension::PlaySoundById(1001);
  GameService::Instance().ReleaseRobots();
  if (tile) tile->SetColor(false);
  if (!pursuit) {
    AddRoadCube(road, false);
    return;
  }
  auto* cube = tile ? tile->GetRoadCubeEntity() : nullptr;
  if (cube && cube->roadCubeEntityData) {
    ++TotalABC;
    player->SetNext({static_cast<float>(cube->roadCubeEntityData->Index - 1), 0.5f, cube->CachedTransform().Position().z});
  } else {
    AddRoadCube(1, false);
  }
}

void LevelEntity::RecordMistakes() {
  if (mistakesRecorded_ || tally_.Empty()) return;
  mistakesRecorded_ = true;
  MistakeBook::Instance().RecordBattle(tally_.Attempts(), MistakeBook::Today());
}

void LevelEntity::OnUpdate(float, float) {
  auto state = MapEntity::CurrentState();
  if (!state || !MapEntity::RaisesCubes(*state)) return;
  auto* engine = vk::engine::Engine::Current();
  if (!engine || engine->GetClock().frameCount % RobotFrameInterval != 0) return;
  if (GameService::Instance().RobotsHeld()) return;
  RobotSteps();
  if (Mode() == GameMode::PursuiMode) CheckCatch();
}

void LevelEntity::RobotSteps() {
  auto& service = GameService::Instance();
  const GameMode mode = Mode();
  for (auto* runner : Runners()) {
    if (!runner->IsAi()) continue;
    if (!service.GetAiIsCorrect(mode)) continue;
    if (mode != GameMode::PursuiMode) {
      AddRoadCube(runner->RoadType(), true);
      continue;
    }
    // One unit a step from its start behind the player, never past the last cube the
    // player raised: a chaser that leapt to the first cube (four units at once) caught a
    // slow child on the first letter, before any race had begun.
    const float next = ChaserStartX + static_cast<float>(runner->StepIndex() + 1);
    const int raised = LastRaisedCube(1);
    if (raised > 0 && next <= static_cast<float>(raised - 1)) runner->SetNext({next, 0.5f, 0});
  }
}

int LevelEntity::LastRaisedCube(int roadType) const {
  int last = 0;
  auto it = RoadCubes.find(roadType);
  if (it == RoadCubes.end()) return last;
  for (const auto& ref : it->second)
    if (auto* cube = ref.Get(); cube && cube->roadCubeEntityData) last = std::max(last, cube->roadCubeEntityData->Index);
  return last;
}

void LevelEntity::CheckCatch() {
  if (caught_) return;
  AiEneity* player = CurPlayerEntity();
  AiEneity* robot = FindRobot();
  if (!player || !player->Available() || !robot) return;
  // Strictly greater is needed for a catch: a robot exactly CatchDistance behind the player has
  // not caught it yet.
  if (robot->CachedTransform().Position().x <= player->CachedTransform().Position().x - CatchDistance) return;
  // Caught once: the loss is fired a single time even though the check runs on.
  caught_ = true;
  // Both runners are stopped before the loss is fired, so its handlers find them halted.
  player->SetIsCanMove(false);
  robot->SetIsCanMove(false);
  if (auto* events = GameEntry::Event())
    events->Fire(this, std::make_shared<GameStateChangeEventArgs>(GameState::CompleteFail));
}

// The step is a position in the list, which is filled in show order, so the lookup relies on tiles
// appearing in the order they were asked for. A hidden tile gives nullptr.
RoadABCEntity* LevelEntity::GetRoadABCEntity(int roadType, int stepIndex) const {
  auto it = RoadABCs.find(roadType);
  if (it == RoadABCs.end() || stepIndex < 0 || stepIndex >= static_cast<int>(it->second.size())) return nullptr;
  auto* tile = it->second[stepIndex].Get();
  return tile && tile->Available() ? tile : nullptr;
}

// Next is zero-based; a null runner or a position outside the letters gives an empty string.
std::string LevelEntity::GetAbc(const AiEneity* ai, int next) const {
  if (!ai) return {};
  const auto& letters = Letters(ai->RoadType());
  return next >= 0 && next < static_cast<int>(letters.size()) ? letters[next] : std::string();
}

// The prop enters Props with its show event; until then RemoveProp does not find it and pays
// nothing.
void LevelEntity::AddProp(int index, int roadType, int propType, bool isAIRoad, int count) {
  auto* em = GameEntry::Entity();
  if (!em) return;
  auto data = std::make_shared<PropEntityData>(4001);
  data->Index = index;
  data->RoadType = roadType;
  data->PropType = propType;
  data->IsAiRoad = isAIRoad;
  data->Count = count;
  if (int id = EntityExtension::ShowPropEntity<PropEntity>(*em, data)) shownIds_.push_back(id);
}

// Being in the list is what allows the payment, and the entry is erased at the end, so a second
// call for the same prop pays no gold. The gold count is read before the entity is hidden.
void LevelEntity::RemoveProp(int roadID, PropEntity* prop) {
  if (!prop) return;
  auto it = Props.find(roadID);
  if (it == Props.end()) return;
  auto& list = it->second;
  int id = prop->Id();
  auto found = std::find_if(list.begin(), list.end(), [id](const auto& p) { return p.Get() && p->Id() == id; });
  if (found == list.end()) return;
  SoundExtension::PlaySoundById(1005);
  if (prop->propEntityData) PlayerService::Instance().AddGold(prop->propEntityData->Count, true);
  if (auto* em = GameEntry::Entity(); em && em->HasEntity(id)) em->HideEntity(id);
  list.erase(found);
}

namespace {
// The list is emptied even when there is no entity manager to hide its members.
template <class T>
void HideAll(std::vector<vk::engine::Ref<T>>& list) {
  auto* em = GameEntry::Entity();
  for (auto& ref : list)
    if (auto* e = ref.Get(); em && e && e->Available() && em->HasEntity(e->Id())) em->HideEntity(e->Id());
  list.clear();
}
}  // namespace

void LevelEntity::RemoveAllAi() {
  HideAll(AiEntitys);
  curPlayerEntity_.Reset(nullptr);
}
// Hides registered cubes but leaves nextIndex_ and unshown_ as they are, so on its own it does not
// restart a road; OnHide clears those as well.
void LevelEntity::RemoveAllRoadCube() {
  for (auto& [road, cubes] : RoadCubes) HideAll(cubes);
  RoadCubes.clear();
}
void LevelEntity::RemoveAllRoadABC() {
  for (auto& [road, tiles] : RoadABCs) HideAll(tiles);
  RoadABCs.clear();
}
// Clears props without the sound and gold of RemoveProp.
void LevelEntity::RemoveAllProp() {
  for (auto& [road, props] : Props) HideAll(props);
  Props.clear();
}

void LevelEntity::OnHide(bool isShutdown, const vk::engine::UserData& userData) {
  RemoveAllAi();
  RemoveAllRoadCube();
  RemoveAllRoadABC();
  RemoveAllProp();
  // What was asked for and has not appeared yet, and the finish line, go as well, so a
  // new level starts on an empty road.
  if (auto* em = GameEntry::Entity())
    for (int id : shownIds_)
      if (em->HasEntity(id) || em->IsLoadingEntity(id)) em->HideEntity(id);
  shownIds_.clear();
  nextIndex_.clear();
  unshown_.clear();
  Entity::OnHide(isShutdown, userData);
  if (!levelEntityData || !levelEntityData->IsPreload) {
    // Subscription ids mean something only in the pool that gave them, so they are returned only
    // while that same pool is still the current one.
    if (subscribedPool_ && GameEntry::Event() == subscribedPool_) {
      if (showSubscription_) subscribedPool_->Unsubscribe(showSubscription_);
      if (keySubscription_) subscribedPool_->Unsubscribe(keySubscription_);
    }
    showSubscription_ = keySubscription_ = 0;
    subscribedPool_ = nullptr;
  }
  // A newer level may have taken over s_instance and the callback by now; the test leaves them to
  // it.
  if (s_instance == this) {
    s_instance = nullptr;
    GameBase::RoadRunnerPosition = nullptr;
  }
}

// Covers a destroy without a preceding hide; after OnHide it finds nothing left to do.
void LevelEntity::OnDestroy() {
  if (s_instance == this) {
    s_instance = nullptr;
    GameBase::RoadRunnerPosition = nullptr;
  }
}

// Returns a fresh vector, so callers can walk it while AiEntitys changes.
std::vector<AiEneity*> LevelEntity::Runners() const { return Live(AiEntitys); }

std::vector<RoadCubeEntity*> LevelEntity::Cubes(int roadType) const {
  auto it = RoadCubes.find(roadType);
  return it == RoadCubes.end() ? std::vector<RoadCubeEntity*>{} : Live(it->second);
}

std::vector<RoadABCEntity*> LevelEntity::Tiles(int roadType) const {
  auto it = RoadABCs.find(roadType);
  return it == RoadABCs.end() ? std::vector<RoadABCEntity*>{} : Live(it->second);
}

// An unknown road gives 0, which makes AddRoadCube refuse every cube for it.
int LevelEntity::TargetIndex(int roadType) const {
  auto it = TargetIndexs.find(roadType);
  return it == TargetIndexs.end() ? 0 : it->second;
}

const std::vector<std::string>& LevelEntity::Letters(int roadType) const {
  auto it = mRoadABCLetters.find(roadType);
  return it == mRoadABCLetters.end() ? kNoLetters : it->second;
}

// Hidden runners are not found, and AddRoadCube then raises no cube for their road.
AiEneity* LevelEntity::FindRunner(int roadType) const {
  for (auto* runner : Runners())
    if (runner->RoadType() == roadType) return runner;
  return nullptr;
}

// Gives the first available robot in show order, which is enough for CheckCatch, as pursuit mode
// has a single robot.
AiEneity* LevelEntity::FindRobot() const {
  for (auto* runner : Runners())
    if (runner->IsAi()) return runner;
  return nullptr;
}

}  // namespace Vaskel
