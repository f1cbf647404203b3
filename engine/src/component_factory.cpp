/*
 * Maps component type names to the functions that build them; registering a name again replaces
 * its function.
 */
#include "engine/component_factory.h"

#include <map>

namespace vk::engine {

namespace {
// A function-local static is built on first use, so registration may run during static
// initialisation.
std::map<std::string, ComponentFactoryFn, std::less<>>& Table() {
  static std::map<std::string, ComponentFactoryFn, std::less<>> t;
  return t;
}
}  // namespace

void ComponentFactory::Register(std::string typeName, ComponentFactoryFn fn) {
  Table()[std::move(typeName)] = std::move(fn);
}

const ComponentFactoryFn* ComponentFactory::Find(std::string_view typeName) {
  auto& t = Table();
  auto it = t.find(typeName);
  return it == t.end() ? nullptr : &it->second;
}

}  // namespace vk::engine
