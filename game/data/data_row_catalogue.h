#pragma once

// Every row class of the game, so that tools and tests can walk them by name.

#include "data/gm_a_energy_info.h"
#include "data/gm_a_intelligence_info.h"
#include "data/gm_a_morality_info.h"
#include "data/gm_award_info.h"
#include "data/gm_battle_pattern_info.h"
#include "data/gm_block_info.h"
#include "data/gm_character_info.h"
#include "data/gm_checkin_info.h"
#include "data/gm_entity_info.h"
#include "data/gm_fashion_info.h"
#include "data/gm_gift_info.h"
#include "data/gm_hero_info.h"
#include "data/gm_init_info.h"
#include "data/gm_learning_point_info.h"
#include "data/gm_level_info.h"
#include "data/gm_level_info1.h"
#include "data/gm_level_info2.h"
#include "data/gm_level_info3.h"
#include "data/gm_level_info4.h"
#include "data/gm_match_info.h"
#include "data/gm_name_info.h"
#include "data/gm_on_line_reward_info.h"
#include "data/gm_param_info.h"
#include "data/gm_player_exp_info.h"
#include "data/gm_rank_info.h"
#include "data/gm_reward_info.h"
#include "data/gm_skill_info.h"
#include "data/gm_sound_info.h"
#include "data/gm_ui_form_info.h"
#include "data/gm_ui_sound_info.h"
#include "data/gm_weapon_info.h"
#include "data/gm_zj_advertising_info.h"
#include "data/gm_zj_dictionary_info.h"
#include "data/gm_zj_effect_info.h"
#include "data/gm_zj_statistics_info.h"
#include "data/gm_music_info.h"
#include "data/gm_lesson_info.h"

namespace Vaskel {

// The row classes a table of the start-up uses, once; GMMusicInfo (read by nothing at
// start-up) and GMLessonInfo (read when the lesson path opens) are kept apart.
#define VASKEL_DATA_ROW_CLASSES(X) \
  X(GMAEnergyInfo) \
  X(GMAIntelligenceInfo) \
  X(GMAMoralityInfo) \
  X(GMAwardInfo) \
  X(GMBattlePatternInfo) \
  X(GMBlockInfo) \
  X(GMCharacterInfo) \
  X(GMCheckinInfo) \
  X(GMEntityInfo) \
  X(GMFashionInfo) \
  X(GMGiftInfo) \
  X(GMHeroInfo) \
  X(GMInitInfo) \
  X(GMLearningPointInfo) \
  X(GMLevelInfo) \
  X(GMLevelInfo1) \
  X(GMLevelInfo2) \
  X(GMLevelInfo3) \
  X(GMLevelInfo4) \
  X(GMMatchInfo) \
  X(GMNameInfo) \
  X(GMOnLineRewardInfo) \
  X(GMParamInfo) \
  X(GMPlayerExpInfo) \
  X(GMRankInfo) \
  X(GMRewardInfo) \
  X(GMSkillInfo) \
  X(GMSoundInfo) \
  X(GMUIFormInfo) \
  X(GMUISoundInfo) \
  X(GMWeaponInfo) \
  X(GMZJAdvertisingInfo) \
  X(GMZJDictionaryInfo) \
  X(GMZJEffectInfo) \
  X(GMZJStatisticsInfo)

// Calls fn.template operator()<Row>() for every row class a table of the start-up uses.
template <class Fn>
void ForEachDataRowClass(Fn&& fn) {
#define VASKEL_VISIT_ROW(Row) fn.template operator()<Row>();
  VASKEL_DATA_ROW_CLASSES(VASKEL_VISIT_ROW)
#undef VASKEL_VISIT_ROW
}

// Each row class's column walks are compiled once, in data_row_instances_*.cpp: the
// tools and tests that visit every class would otherwise each expand all of them.
#define VASKEL_EXTERN_ROW(Row)                                                          \
  extern template bool ParseTextRow<Row>(Row&, std::string_view, std::string&);        \
  extern template bool ParseBinaryRow<Row>(Row&, std::span<const uint8_t>, std::string&); \
  extern template void WriteBinaryRecord<Row>(const Row&, BinaryWriter&);
VASKEL_DATA_ROW_CLASSES(VASKEL_EXTERN_ROW)
VASKEL_EXTERN_ROW(GMMusicInfo)
VASKEL_EXTERN_ROW(GMLessonInfo)
#undef VASKEL_EXTERN_ROW

}  // namespace Vaskel
