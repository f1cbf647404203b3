#pragma once
#include "util/instance_lifetime.h"

namespace Vaskel {

// One instance of T, made on the first Instance() and kept until the game shuts down
// (InstanceLifetime::TearDownAll).
template <class T>
class Singleton {
 public:
  static T& Instance() {
    if (!instance_) {
      instance_ = new T();
      InstanceLifetime::Register([] {
        T* dying = instance_;
        instance_ = nullptr;
        delete dying;
      });
    }
    return *instance_;
  }
  static bool HasInstance() { return instance_ != nullptr; }

 protected:
  Singleton() = default;
  ~Singleton() = default;

 private:
  inline static T* instance_ = nullptr;
};

class VKInstanceInterface {
 public:
  virtual ~VKInstanceInterface() = default;
  virtual void InitData() = 0;
};

// As Singleton, and the new instance's InitData runs once, right after it is made.
template <class T>
class VKInstance : public VKInstanceInterface {
 public:
  static T& Instance() {
    if (!instance_) {
      instance_ = new T();
      InstanceLifetime::Register([] {
        T* dying = instance_;
        instance_ = nullptr;
        delete dying;
      });
      // Set before InitData, so InitData reaching Instance() finds this one.
      instance_->InitData();
    }
    return *instance_;
  }
  static bool HasInstance() { return instance_ != nullptr; }

 protected:
  VKInstance() = default;

 private:
  inline static T* instance_ = nullptr;
};

}  // namespace Vaskel
