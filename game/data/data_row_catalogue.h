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

namespace Vaskel {

// Calls fn.template operator()<Row>() for every row class a table of the start-up uses.
template <class Fn>
void ForEachDataRowClass(Fn&& fn) {
  fn.template operator()<GMAEnergyInfo>();
  fn.template operator()<GMAIntelligenceInfo>();
  fn.template operator()<GMAMoralityInfo>();
  fn.template operator()<GMAwardInfo>();
  fn.template operator()<GMBattlePatternInfo>();
  fn.template operator()<GMBlockInfo>();
  fn.template operator()<GMCharacterInfo>();
  fn.template operator()<GMCheckinInfo>();
  fn.template operator()<GMEntityInfo>();
  fn.template operator()<GMFashionInfo>();
  fn.template operator()<GMGiftInfo>();
  fn.template operator()<GMHeroInfo>();
  fn.template operator()<GMInitInfo>();
  fn.template operator()<GMLearningPointInfo>();
  fn.template operator()<GMLevelInfo>();
  fn.template operator()<GMLevelInfo1>();
  fn.template operator()<GMLevelInfo2>();
  fn.template operator()<GMLevelInfo3>();
  fn.template operator()<GMLevelInfo4>();
  fn.template operator()<GMMatchInfo>();
  fn.template operator()<GMNameInfo>();
  fn.template operator()<GMOnLineRewardInfo>();
  fn.template operator()<GMParamInfo>();
  fn.template operator()<GMPlayerExpInfo>();
  fn.template operator()<GMRankInfo>();
  fn.template operator()<GMRewardInfo>();
  fn.template operator()<GMSkillInfo>();
  fn.template operator()<GMSoundInfo>();
  fn.template operator()<GMUIFormInfo>();
  fn.template operator()<GMUISoundInfo>();
  fn.template operator()<GMWeaponInfo>();
  fn.template operator()<GMZJAdvertisingInfo>();
  fn.template operator()<GMZJDictionaryInfo>();
  fn.template operator()<GMZJEffectInfo>();
  fn.template operator()<GMZJStatisticsInfo>();
}

}  // namespace Vaskel
