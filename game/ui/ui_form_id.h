#pragma once
#include <optional>
#include <string_view>

namespace Vaskel {

// The one list of forms. A member's number is the key of its row in the form table;
// 114 and 115 are not used.
enum class UIFormId {
  HomeForm = 100,
  GameForm = 101,
  SettingForm = 102,
  ShopForm = 103,
  ShopItem = 104,
  GainForm = 105,
  CountingForm = 106,
  LoadingForm = 107,
  HintForm = 108,
  UsualTaskItem = 109,
  RebornForm = 110,
  GrowForm = 111,
  CheckinForm = 112,
  PauseForm = 113,
  TryOnForm = 116,
  MarkdownForm = 117,
  BuyStaminaForm = 118,
  BGForm = 119,
  EffectForm = 120,
  FashionForm = 121,
  FashionItem = 122,
  MatchForm = 123,
  ChampionshipForm = 124,
  SkillForm = 125,
  SkillItem = 126,
  AttributeIntroForm = 127,
  BattleForm = 128,
  ResultForm = 129,
  GainDiamondForm = 130,
  GameRankNode = 131,
  MsgDialog = 132,
  SettlementForm = 133,
  LevelUpForm = 134,
  GuideForm = 135,
  GiftForm = 136,
  ParentGateForm = 137,
  ParentCornerForm = 138,
  RestForm = 139,
  LessonPathForm = 150,
  LessonForm = 151,
  GMForm = 1000,
};

// The member's name as written above; the number in decimal for a value that is no
// member, so a log line still says which form was asked for.
std::string_view UIFormIdName(UIFormId id);
std::optional<UIFormId> UIFormIdFromName(std::string_view name);

}  // namespace Vaskel
