#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/json_fields.h"
#include "profile/stored_record.h"
#include "util/instance_lifetime.h"

namespace Vaskel {

class IData {
 public:
  virtual ~IData() = default;
  virtual void Save() = 0;
};

// Every self-saving record loaded so far; the pause hook saves them all.
class DataManager {
 public:
  static DataManager& Instance();
  static bool HasInstance();
  std::vector<IData*> datas;
  void Remove(IData* data) { datas.erase(std::remove(datas.begin(), datas.end(), data), datas.end()); }
};

// Base of a self-saving record T (T derives from Data<T> and declares its stored
// Fields). The record lives in the setting store under name(), like every other piece
// of player data, so it is as durable as they are.
template <class T>
class Data : public IData {
 public:
  static T& Instance() {
    if (!instance_) {
      auto record = std::make_unique<T>();
      LoadStoredRecord(record->name(), *record);
      instance_ = record.release();
      DataManager::Instance().datas.push_back(instance_);
      InstanceLifetime::Register([] { Reset(); });
    }
    return *instance_;
  }
  static bool HasInstance() { return instance_ != nullptr; }
  // Drops the instance; the next Instance() reads it from the store again.
  static void Reset() {
    if (!instance_) return;
    if (DataManager::HasInstance()) DataManager::Instance().Remove(instance_);
    delete instance_;
    instance_ = nullptr;
  }
  virtual std::string name() const = 0;
  void Save() override { SaveStoredRecord(name(), static_cast<const T&>(*this)); }

 private:
  inline static T* instance_ = nullptr;
};

}  // namespace Vaskel
