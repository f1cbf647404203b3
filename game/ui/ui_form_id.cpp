#include "ui/ui_form_id.h"

#include <array>
#include <string>
#include <utility>

namespace Vaskel {

namespace {
constexpr std::array kNames = {
    std::pair{UIFormId::HomeForm, "HomeForm"},
    std::pair{UIFormId::GameForm, "GameForm"},
    std::pair{UIFormId::SettingForm, "SettingForm"},
    std::pair{UIFormId::ShopForm, "ShopForm"},
    std::pair{UIFormId::ShopItem, "ShopItem"},
    std::pair{UIFormId::GainForm, "GainForm"},
    std::pair{UIFormId::CountingForm, "CountingForm"},
    std::pair{UIFormId::LoadingForm, "LoadingForm"},
    std::pair{UIFormId::HintForm, "HintForm"},
    std::pair{UIFormId::UsualTaskItem, "UsualTaskItem"},
    std::pair{UIFormId::RebornForm, "RebornForm"},
    std::pair{UIFormId::GrowForm, "GrowForm"},
    std::pair{UIFormId::CheckinForm, "CheckinForm"},
    std::pair{UIFormId::PauseForm, "PauseForm"},
    std::pair{UIFormId::TryOnForm, "TryOnForm"},
    std::pair{UIFormId::MarkdownForm, "MarkdownForm"},
    std::pair{UIFormId::BuyStaminaForm, "BuyStaminaForm"},
    std::pair{UIFormId::BGForm, "BGForm"},
    std::pair{UIFormId::EffectForm, "EffectForm"},
    std::pair{UIFormId::FashionForm, "FashionForm"},
    std::pair{UIFormId::FashionItem, "FashionItem"},
    std::pair{UIFormId::MatchForm, "MatchForm"},
    std::pair{UIFormId::ChampionshipForm, "ChampionshipForm"},
    std::pair{UIFormId::SkillForm, "SkillForm"},
    std::pair{UIFormId::SkillItem, "SkillItem"},
    std::pair{UIFormId::AttributeIntroForm, "AttributeIntroForm"},
    std::pair{UIFormId::BattleForm, "BattleForm"},
    std::pair{UIFormId::ResultForm, "ResultForm"},
    std::pair{UIFormId::GainDiamondForm, "GainDiamondForm"},
    std::pair{UIFormId::GameRankNode, "GameRankNode"},
    std::pair{UIFormId::MsgDialog, "MsgDialog"},
    std::pair{UIFormId::SettlementForm, "SettlementForm"},
    std::pair{UIFormId::LevelUpForm, "LevelUpForm"},
    std::pair{UIFormId::GuideForm, "GuideForm"},
    std::pair{UIFormId::GiftForm, "GiftForm"},
    std::pair{UIFormId::ParentGateForm, "ParentGateForm"},
    std::pair{UIFormId::ParentCornerForm, "ParentCornerForm"},
    std::pair{UIFormId::RestForm, "RestForm"},
    std::pair{UIFormId::LessonPathForm, "LessonPathForm"},
    std::pair{UIFormId::LessonForm, "LessonForm"},
    std::pair{UIFormId::GMForm, "GMForm"},
};
}  // namespace

std::string_view UIFormIdName(UIFormId id) {
  for (auto& [value, name] : kNames)
    if (value == id) return name;
  // Out-of-list numbers are rare (a bad table id); one buffer per thread is enough
  // for the log line that names them.
  thread_local std::string number;
  // The returned view points into this buffer, so the next unlisted id named on the same thread
  // overwrites it; copy the text to keep it longer. Listed names are literals and stay valid. For
  // example, 114 has no pair and yields "114".
  number = std::to_string(static_cast<int>(id));
  return number;
}

std::optional<UIFormId> UIFormIdFromName(std::string_view name) {
  for (auto& [value, n] : kNames)
    if (name == n) return value;
  // The match is exact and case-sensitive, and numbers are not read back: "114" ends here.
  return std::nullopt;
}

}  // namespace Vaskel
