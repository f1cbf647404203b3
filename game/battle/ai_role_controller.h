#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/scene.h"

namespace Vaskel {

// Shows the model of one hero among those the figure carries.
//
// Template properties: RoleLsit, ThiefList, PoliceList: lists of object paths
// relative to the figure ("Models/Hero_01"); RoleLsit in hero id order.
class AiRoleController : public vk::engine::Component {
 public:
  const char* TypeName() const override { return "AiRoleController"; }

  void SetRole(int roleID);

  std::vector<vk::engine::ObjectRef> RoleLsit, ThiefList, PoliceList;

  // Resolves the template's paths; an unknown path is an error naming it.
  bool ResolveLists(const std::vector<std::string>& roles, const std::vector<std::string>& thieves,
                    const std::vector<std::string>& police, std::string& error);
};

}  // namespace Vaskel
