#pragma once
#include <any>

namespace vk::engine {

// User data travels with asynchronous requests and events. Requesters that want to
// recognise their own answers pass their identity as `const void*` (see Identity).
using UserData = std::any;

inline UserData Identity(const void* self) { return UserData(self); }

// True when `data` carries `self` as identity (const void* or the same pointer type).
template <class T>
bool IsIdentity(const UserData& data, const T* self) {
  if (auto p = std::any_cast<const void*>(&data)) return *p == static_cast<const void*>(self);
  if (auto p = std::any_cast<T*>(&data)) return *p == self;
  if (auto p = std::any_cast<const T*>(&data)) return *p == self;
  return false;
}

}  // namespace vk::engine
