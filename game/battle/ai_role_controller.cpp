/*
 * Turns the template's object paths into references once, then uses them to switch models on and
 * off as the hero changes. ResolveLists has to succeed before SetRole can show anything, since
 * SetRole works only on the stored lists.
 */
#include "battle/ai_role_controller.h"

#include "data/gm_hero_info.h"
#include "engine/scene_object.h"
#include "profile/gm_hero_manager.h"

namespace Vaskel {

namespace {
constexpr int kRoleModels = 1;
constexpr int kPoliceModels = 2;
constexpr int kThiefModels = 3;

void ShowAll(std::vector<vk::engine::ObjectRef>& list, bool show) {
  for (auto& ref : list)
    if (auto* obj = ref.Get()) obj->SetActive(show);
}
}  // namespace

bool AiRoleController::ResolveLists(const std::vector<std::string>& roles, const std::vector<std::string>& thieves,
                                    const std::vector<std::string>& police, std::string& error) {
  auto resolve = [&](const std::vector<std::string>& paths, std::vector<vk::engine::ObjectRef>& into,
                     const char* listName) {
    into.clear();
    for (const auto& path : paths) {
      auto* obj = Owner().FindChild(path);
      if (!obj) {
        error = std::string("AiRoleController ") + listName + ": no object '" + path + "' under '" + Owner().Path() +
                "'";
        return false;
      }
      into.emplace_back(obj);
    }
    return true;
  };
  // Stops at the first list that fails, so error keeps the message about that path.
  return resolve(roles, RoleLsit, "RoleLsit") && resolve(thieves, ThiefList, "ThiefList") &&
         resolve(police, PoliceList, "PoliceList");
}

void AiRoleController::SetRole(int roleID) {
  const GMHeroInfo* info = GMHeroManager::GetHeroInfo(roleID);
  // An unknown hero id is treated as an ordinary role model.
  const int heroType = info ? info->HeroType : kRoleModels;
  // Everything is hidden first, so a pooled figure does not keep its previous hero's model.
  ShowAll(RoleLsit, false);
  ShowAll(ThiefList, false);
  ShowAll(PoliceList, false);
  switch (heroType) {
    case kRoleModels:
      // Ids start at 1, so id 3 shows entry 2; an id outside the list leaves all models hidden.
      if (roleID >= 1 && roleID <= static_cast<int>(RoleLsit.size()))
        if (auto* obj = RoleLsit[roleID - 1].Get()) obj->SetActive(true);
      break;
    case kThiefModels: ShowAll(ThiefList, true); break;
    case kPoliceModels: ShowAll(PoliceList, true); break;
    default: break;
  }
}

}  // namespace Vaskel
