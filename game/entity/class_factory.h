#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/json_fields.h"
#include "engine/log.h"

namespace Vaskel {

// Objects made by class name. C++ has no run-time class lookup, so a class is made
// known once with Register; a name is looked up as "Vaskel." + name, and each
// registration fixes the base it is handed out as and the constructor's arguments.
class ClassFactory {
 public:
  static constexpr std::string_view NamespacePrefix = "Vaskel.";

  template <class T, class Base = T, class... Args>
  static void Register(std::string_view className) {
    static_assert(std::is_base_of_v<Base, T>, "a class is handed out as one of its bases");
    std::function<std::unique_ptr<Base>(Args...)> make = [](Args... args) {
      return std::unique_ptr<Base>(new T(std::forward<Args>(args)...));
    };
    auto& makers = Makers()[std::string(NamespacePrefix) + std::string(className)];
    const std::type_index signature(typeid(make));
    for (auto& maker : makers)
      if (maker.signature == signature) {
        maker.make = std::move(make);
        return;
      }
    makers.push_back({signature, std::move(make)});
  }

  // A new object of the class, made with the constructor taking `args`; nullptr
  // (logged) when no class of that name was registered as Base with those arguments.
  template <class Base, class... Args>
  static std::unique_ptr<Base> GetClassByName(std::string_view className, Args... args) {
    const std::string fullName = std::string(NamespacePrefix) + std::string(className);
    auto it = Makers().find(fullName);
    if (it != Makers().end())
      for (const auto& maker : it->second)
        if (const auto* make = std::any_cast<std::function<std::unique_ptr<Base>(Args...)>>(&maker.make))
          return (*make)(std::forward<Args>(args)...);
    vk::engine::Log::Error("ClassFactory: no class '" + fullName + "' made with these arguments is registered");
    return nullptr;
  }

  // An object filled from JSON text by member name (members the object does not have
  // are ignored, absent ones keep their defaults); nullopt with the reason in `error`
  // when the text is not JSON or a member has the wrong type.
  template <vk::engine::JsonRecord T>
  static std::optional<T> GetClassByJson(std::string_view text, std::string& error) {
    T out{};
    if (!vk::engine::FromJsonText(text, out, error)) return std::nullopt;
    return out;
  }

 private:
  struct Maker {
    std::type_index signature;
    std::any make;
  };
  static std::map<std::string, std::vector<Maker>, std::less<>>& Makers() {
    static std::map<std::string, std::vector<Maker>, std::less<>> makers;
    return makers;
  }
};

}  // namespace Vaskel
