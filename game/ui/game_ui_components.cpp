#include "engine/component_factory.h"
#include "engine/scene_object.h"
#include "ui/checkin_from.h"
#include "ui/currency_ui_node.h"
#include "ui/gift_form.h"
#include "ui/gm_form.h"
#include "ui/growth/drag_hero_3d.h"
#include "ui/growth/register_growth_components.h"
#include "ui/guide_form.h"
#include "ui/shop_form.h"
#include "ui/shop_item.h"
#include "ui/hint_form.h"
#include "ui/home_form.h"
#include "ui/lesson_form.h"
#include "ui/lesson_path_form.h"
#include "ui/level_item.h"
#include "ui/loading_form.h"
#include "ui/parents/parent_corner_form.h"
#include "ui/parents/parent_gate_form.h"
#include "ui/parents/rest_form.h"
#include "ui/pause_form.h"
#include "ui/player_head.h"
#include "ui/scroll_list.h"
#include "ui/small_forms.h"
#include "ui/u_gui_form.h"

namespace Vaskel {

namespace {
// For components without settings: the properties and the error string are ignored.
template <class T>
void RegisterPlain(const char* typeName) {
  vk::engine::ComponentFactory::Register(
      typeName, [](vk::engine::SceneObject& owner, const nlohmann::json&, std::string&) -> vk::engine::Component* {
        return owner.AddComponent<T>();
      });
}
}  // namespace

void RegisterGameUIComponents() {
  RegisterPlain<UGuiForm>("UGuiForm");
  RegisterPlain<HomeForm>("HomeForm");
  RegisterPlain<LevelItem>("LevelItem");
  RegisterPlain<PlayerHead>("PlayerHead");
  RegisterPlain<CurrencyUINode>("CurrencyUINode");
  RegisterPlain<HintForm>("HintForm");
  RegisterPlain<MsgDialog>("MsgDialog");
  RegisterPlain<LevelUpForm>("LevelUpForm");
  RegisterPlain<PauseForm>("PauseForm");
  RegisterPlain<SettingForm>("SettingForm");
  RegisterPlain<LoadingForm>("LoadingForm");
  RegisterPlain<CheckinFrom>("CheckinFrom");
  RegisterPlain<GiftForm>("GiftForm");
  RegisterPlain<GiftItem>("GiftItem");
  RegisterPlain<ShopForm>("ShopForm");
  RegisterPlain<ShopItem>("ShopItem");
  RegisterPlain<DragHero3D>("DragHero3D");
  RegisterPlain<GuideForm>("GuideForm");
  RegisterPlain<ParentGateForm>("ParentGateForm");
  RegisterPlain<ParentCornerForm>("ParentCornerForm");
  RegisterPlain<RestForm>("RestForm");
  RegisterPlain<LessonPathForm>("LessonPathForm");
  RegisterPlain<LessonForm>("LessonForm");
  RegisterPlain<GMForm>("GMForm");
  RegisterScrollListComponent();
  RegisterGrowthComponents();
  vk::engine::ComponentFactory::Register(
      "PlainForm",
      [](vk::engine::SceneObject& owner, const nlohmann::json& props, std::string&) -> vk::engine::Component* {
        auto* form = owner.AddComponent<PlainForm>();
        form->reopenHome = props.value("reopenHome", false);
        return form;
      });
  vk::engine::ComponentFactory::Register(
      "SettingCell",
      [](vk::engine::SceneObject& owner, const nlohmann::json& props, std::string& error) -> vk::engine::Component* {
        const int tag = props.value("mCellTag", -1);
        if (tag < 0 || tag > SettingCell::LastTag) {
          error = "SettingCell: \"mCellTag\" must be 0 (sound), 1 (music), 2 (vibration), 3 (speech) or 4 (tones)";
          return nullptr;
        }
        auto* cell = owner.AddComponent<SettingCell>();
        cell->mCellTag = tag;
        return cell;
      });
}

}  // namespace Vaskel
