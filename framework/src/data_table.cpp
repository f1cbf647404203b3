/*
 * Holds data tables keyed by row type and name, and fills them from text or from loaded assets.
 * ReadData hands over to the owning component's Read, which asks the resource component for the
 * asset; the success callback calls ParseData, which lets the helper split the bytes and add rows
 * through AddDataRow. The outcome is sent as a success or failure event carrying the caller's user
 * data. A load may outlast its table, so the callbacks must not rely on the table still existing.
 */
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/log.h"
#include "fire_event.h"
#include "framework/data_table.h"
#include "framework/resource.h"

namespace vk::fw {

std::string DemangleTypeName(const std::type_info& type) {
  int status = 0;
  // The returned buffer comes from malloc and is the caller's to free. On failure the mangled name
  // is used instead, and freeing null is harmless.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : type.name();
  std::free(name);
  return out;
}

bool LineDataTableHelper::ParseData(DataTableBase& table, std::string_view /*assetName*/,
                                    std::span<const uint8_t> data, std::string& error) {
  std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  size_t pos = 0;
  int lineNumber = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    std::string rowError;
    if (!table.AddDataRow(line, rowError)) {
      error = "line " + std::to_string(lineNumber) + " \"" + std::string(line.substr(0, 80)) + "\": " + rowError;
      return false;
    }
  }
  return true;
}

DataTableBase::DataTableBase(std::string rowTypeName, std::string name)
    : rowTypeName_(std::move(rowTypeName)), name_(std::move(name)) {
  fullName_ = name_.empty() ? rowTypeName_ : rowTypeName_ + "." + name_;
}

bool DataTableBase::ParseData(std::span<const uint8_t> data, std::string& error, std::string_view assetName) {
  LineDataTableHelper lines;
  // A table without an owner falls back on the line format; `lines` must live as long as this
  // reference to it.
  DataTableHelper& helper = owner_ ? owner_->Helper() : static_cast<DataTableHelper&>(lines);
  // Old rows go first, so new data replaces them. The second call below drops rows added before a
  // failure, leaving an empty table rather than half of one.
  RemoveAllDataRows();
  std::string helperError;
  if (helper.ParseData(*this, assetName, data, helperError)) return true;
  RemoveAllDataRows();
  error = "Data table '" + fullName_ + "'";
  if (!assetName.empty()) error += " from '" + std::string(assetName) + "'";
  error += " failed to parse: " + (helperError.empty() ? std::string("the helper gave no reason") : helperError);
  return false;
}

bool DataTableBase::ParseData(std::string_view text, std::string& error, std::string_view assetName) {
  return ParseData(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error,
                   assetName);
}

void DataTableBase::ReadData(const std::string& assetName, int priority, engine::UserData userData) {
  if (!owner_) {
    engine::Log::Error("Data table '" + fullName_ + "' has no manager to read '" + assetName + "' through");
    return;
  }
  owner_->Read(*this, assetName, priority, std::move(userData));
}

DataTableComponent::DataTableComponent() : helper_(std::make_unique<LineDataTableHelper>()) {}
DataTableComponent::~DataTableComponent() = default;

void DataTableComponent::SetDataTableHelper(std::unique_ptr<DataTableHelper> helper) {
  // Null brings the line format back.
  helper_ = helper ? std::move(helper) : std::make_unique<LineDataTableHelper>();
}

// Takes ownership in either case: on a duplicate the passed table is destroyed and false returned.
// The same name may be used again with another row type.
bool DataTableComponent::Adopt(std::type_index type, std::unique_ptr<DataTableBase> table) {
  if (Find(type, table->Name())) {
    engine::Log::Error("Data table '" + table->FullName() + "' already exists");
    return false;
  }
  table->owner_ = this;
  tables_.push_back({type, std::move(table)});
  return true;
}

DataTableBase* DataTableComponent::Find(std::type_index type, std::string_view name) const {
  for (auto& e : tables_)
    if (e.type == type && e.table->Name() == name) return e.table.get();
  return nullptr;
}

bool DataTableComponent::Destroy(std::type_index type, std::string_view name) {
  auto it = std::find_if(tables_.begin(), tables_.end(),
                         [&](const Entry& e) { return e.type == type && e.table->Name() == name; });
  if (it == tables_.end()) return false;
  tables_.erase(it);
  return true;
}

DataTableBase* DataTableComponent::GetDataTable(std::string_view fullName) const {
  for (auto& e : tables_)
    if (e.table->FullName() == fullName) return e.table.get();
  return nullptr;
}

std::vector<DataTableBase*> DataTableComponent::GetAllDataTables() const {
  std::vector<DataTableBase*> out;
  for (auto& e : tables_) out.push_back(e.table.get());
  return out;
}

void DataTableComponent::FireFailure(const std::string& assetName, std::string message, engine::UserData userData) {
  // Logged before the message is moved into the event.
  engine::Log::Warning(message);
  LoadDataTableFailureEventArgs e;
  e.dataTableAssetName = assetName;
  e.errorMessage = std::move(message);
  e.userData = std::move(userData);
  FireEvent(this, std::move(e));
}

void DataTableComponent::Read(DataTableBase& table, const std::string& assetName, int priority,
                              engine::UserData userData) {
  // Without a resource component the caller still gets a failure event, as for a failed load.
  auto* resources = FrameworkRegistry::Get<ResourceComponent>();
  if (!resources) {
    FireFailure(assetName,
                "Data table '" + table.FullName() + "' can not read '" + assetName + "': there is no resource manager",
                std::move(userData));
    return;
  }
  // The load may finish after Destroy. This weak pointer tells the success callback whether the
  // raw target still points to a live table.
  std::weak_ptr<char> alive = table.alive_;
  DataTableBase* target = &table;
  LoadAssetCallbacks callbacks;
  callbacks.success = [this, alive, target](const std::string& name, const Asset& asset, float duration,
                                            const engine::UserData& data) {
    if (alive.expired()) {
      FireFailure(name, "Data table for '" + name + "' was destroyed while its asset loaded", data);
      return;
    }
    std::string error;
    if (!target->ParseData(asset.Bytes(), error, name)) {
      FireFailure(name, error, data);
      return;
    }
    LoadDataTableSuccessEventArgs e;
    e.dataTableAssetName = name;
    e.duration = duration;
    e.userData = data;
    FireEvent(this, std::move(e));
  };
  // The full name is copied now, because the table may be gone when the failure arrives.
  callbacks.failure = [this, fullName = table.FullName()](const std::string& name, LoadResourceStatus status,
                                                          const std::string& message, const engine::UserData& data) {
    FireFailure(name,
                "Data table '" + fullName + "' can not load asset '" + name + "' (" + LoadResourceStatusName(status) +
                    "): " + message,
                data);
  };
  resources->LoadAsset(assetName, std::move(callbacks), priority, std::move(userData));
}

}  // namespace vk::fw
