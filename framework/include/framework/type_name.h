#pragma once
#include <string>
#include <typeinfo>

namespace vk::fw {

// The unqualified, demangled name of a type ("Vaskel::ProcedureLaunch" gives
// "ProcedureLaunch"), so logs and observers print the names the game's code uses.
std::string ShortTypeName(const std::type_info& type);

}  // namespace vk::fw
