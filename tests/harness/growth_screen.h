#pragma once
#include <functional>
#include <string>

#include "engine/scene_object.h"
#include "engine/ui_graphic.h"
#include "framework/entity.h"
#include "harness/game_harness.h"
#include "profile/player_service.h"
#include "startup/game_entry.h"
#include "ui/growth/grow_form.h"
#include "ui/growth/scene_entity.h"
#include "ui/ui_extension.h"

namespace Vaskel::test {

// The growth screen as a child reaches it: through the loading screen, then the home
// screen's growth button. Paths are those a tap names.
class GrowthScreen {
 public:
  static constexpr const char* kHome = "Builtin/UI/UI Form Instances/UI Group - First/HomeForm(Clone)";
  static constexpr const char* kForm = "Builtin/UI/UI Form Instances/UI Group - First/GrowForm(Clone)";

  explicit GrowthScreen(GameHarness& game) : game_(game) {}

  // Boots to the home screen and collects the day's check-in the home screen opens
  // over it; false when either never shows.
  bool ReachHome() {
    if (!game_.StepUntilProcedure("ProcedureOnceAgain", 1200)) return false;
    return game_.PassLoadingScreen() && WaitFor([&] { return Shown(std::string(kHome) + "/Content/BtnGrow"); }, 120) &&
           game_.CollectDailyCheckin() >= 0;
  }
  // Taps the home screen's growth button and waits for the form and its scene.
  bool Open() {
    if (!game_.Tap(std::string(kHome) + "/Content/BtnGrow")) return false;
    return WaitFor([&] { return Form() && Scene(); }, 120);
  }

  bool WaitFor(const std::function<bool()>& ready, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (ready()) return true;
      game_.Step();
    }
    return ready();
  }
  bool Shown(const std::string& path) const {
    auto* o = game_.GetEngine().GetScene().Find(path);
    return o && o->ActiveInHierarchy();
  }
  // The form's control by its path below the form ("OperationLayer/Button1").
  std::string Path(const std::string& below) const { return std::string(kForm) + "/" + below; }
  bool Tap(const std::string& below) {
    if (!game_.Tap(Path(below))) return false;
    game_.Step();
    return true;
  }

  GrowForm* Form() const {
    auto* ui = GameEntry::UI();
    return ui ? dynamic_cast<GrowForm*>(UIExtension::GetUIForm(*ui, UIFormId::GrowForm)) : nullptr;
  }
  SceneEntity* Scene() const {
    auto* form = Form();
    auto* em = GameEntry::Entity();
    auto* entity = form && em && form->SceneEntityID != -1 ? em->GetEntity(form->SceneEntityID) : nullptr;
    return entity ? dynamic_cast<SceneEntity*>(entity->Logic()) : nullptr;
  }
  std::string Text(const std::string& name) const {
    auto* form = Form();
    auto* o = form ? form->GetObject(name) : nullptr;
    auto* t = o ? o->GetComponent<vk::engine::Text>() : nullptr;
    return t ? t->text : std::string();
  }
  // Whether the scene shows the setting of that place ("Childern", "SmallSchool", ...).
  bool SceneShows(const std::string& place) const {
    auto* scene = Scene();
    auto* o = scene ? scene->Owner().FindChild("Scene/" + place) : nullptr;
    return o && o->ActiveInHierarchy();
  }
  static GMUserData& Profile() { return *PlayerService::Instance().UserData(); }

 private:
  GameHarness& game_;
};

}  // namespace Vaskel::test
