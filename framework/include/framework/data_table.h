#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/user_data.h"
#include "framework/event_pool.h"
#include "framework/framework_component.h"

namespace vk::fw {

class DataTableBase;

// Splits a table file into rows and hands each to the table. The file framing belongs
// to the game, so the game supplies the helper.
class DataTableHelper {
 public:
  virtual ~DataTableHelper() = default;
  virtual bool ParseData(DataTableBase& table, std::string_view assetName, std::span<const uint8_t> data,
                         std::string& error) = 0;
};

// Treats the file as UTF-8 text, one row per line; empty lines and lines starting with
// "#" are skipped. Line ends may be "\n", "\r" or "\r\n".
class LineDataTableHelper : public DataTableHelper {
 public:
  bool ParseData(DataTableBase& table, std::string_view assetName, std::span<const uint8_t> data,
                 std::string& error) override;
};

// The type-independent face of a table, for helpers and the manager.
class DataTableBase {
 public:
  virtual ~DataTableBase() = default;
  const std::string& Name() const { return name_; }
  const std::string& FullName() const { return fullName_; }
  const std::string& RowTypeName() const { return rowTypeName_; }
  virtual int Count() const = 0;
  // Parse one row and store it; false with `error` naming the row when it does not parse
  // or repeats an id. The table is left without the row.
  virtual bool AddDataRow(std::string_view rowText, std::string& error) = 0;
  virtual bool AddDataRow(std::span<const uint8_t> rowBytes, std::string& error) = 0;
  virtual void RemoveAllDataRows() = 0;

  // Parses a whole file synchronously through the manager's helper (or the line helper
  // when the table has no manager). On failure the rows are cleared and `error` names
  // the table, the asset and the row.
  bool ParseData(std::span<const uint8_t> data, std::string& error, std::string_view assetName = {});
  bool ParseData(std::string_view text, std::string& error, std::string_view assetName = {});

  // Reads the asset through the resource manager; the answer is a load-data-table event.
  void ReadData(const std::string& assetName, int priority = 0, engine::UserData userData = {});

 protected:
  DataTableBase(std::string rowTypeName, std::string name);

 private:
  friend class DataTableComponent;
  std::string rowTypeName_;
  std::string name_;
  std::string fullName_;
  class DataTableComponent* owner_ = nullptr;
  // Outlives the table in pending reads, so an answer for a destroyed table is dropped.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// The row type contract of DataTable<TRow>.
template <class T>
concept DataRow = std::default_initializable<T> && requires(T row, const T crow, std::string_view text,
                                                             std::span<const uint8_t> bytes, std::string& error) {
  { crow.Id() } -> std::convertible_to<int>;
  { row.ParseDataRow(text, error) } -> std::same_as<bool>;
  { row.ParseDataRow(bytes, error) } -> std::same_as<bool>;
};

// Readable type name of a row type; a row may pick its own by a static `TableTypeName`.
std::string DemangleTypeName(const std::type_info& type);
template <class TRow>
std::string DataRowTypeName() {
  if constexpr (requires { TRow::TableTypeName; })
    return std::string(TRow::TableTypeName);
  else
    return DemangleTypeName(typeid(TRow));
}

template <DataRow TRow>
class DataTable : public DataTableBase {
 public:
  DataTable(std::string name) : DataTableBase(DataRowTypeName<TRow>(), std::move(name)) {}

  const TRow* GetDataRow(int id) const {
    auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : &it->second;
  }
  bool HasDataRow(int id) const { return rows_.count(id) != 0; }
  int Count() const override { return static_cast<int>(rows_.size()); }
  // Every row in id order.
  std::vector<const TRow*> GetAllDataRows() const {
    std::vector<const TRow*> out;
    out.reserve(rows_.size());
    for (auto& [id, row] : rows_) out.push_back(&row);
    return out;
  }
  std::vector<const TRow*> GetDataRows(const std::function<bool(const TRow&)>& condition) const {
    std::vector<const TRow*> out;
    for (auto& [id, row] : rows_)
      if (condition(row)) out.push_back(&row);
    return out;
  }
  const TRow* MinIdDataRow() const { return rows_.empty() ? nullptr : &rows_.begin()->second; }
  const TRow* MaxIdDataRow() const { return rows_.empty() ? nullptr : &rows_.rbegin()->second; }

  bool AddDataRow(std::string_view rowText, std::string& error) override { return Add(rowText, error); }
  bool AddDataRow(std::span<const uint8_t> rowBytes, std::string& error) override { return Add(rowBytes, error); }
  void RemoveAllDataRows() override { rows_.clear(); }

 private:
  template <class Input>
  bool Add(Input input, std::string& error) {
    TRow row{};
    std::string rowError;
    if (!row.ParseDataRow(input, rowError)) {
      error = rowError.empty() ? "row does not parse" : rowError;
      return false;
    }
    int id = row.Id();
    if (rows_.count(id)) {
      error = "id " + std::to_string(id) + " is already in the table";
      return false;
    }
    rows_.emplace(id, std::move(row));
    return true;
  }
  std::map<int, TRow> rows_;
};

struct LoadDataTableSuccessEventArgs : GameEventArgs {
  VK_EVENT_ID()
  std::string dataTableAssetName;
  float duration = 0;
  engine::UserData userData;
};

struct LoadDataTableFailureEventArgs : GameEventArgs {
  VK_EVENT_ID()
  std::string dataTableAssetName;
  std::string errorMessage;
  engine::UserData userData;
};

// Owns the tables, one per row type and name.
class DataTableComponent : public FrameworkComponent {
 public:
  DataTableComponent();
  ~DataTableComponent() override;

  // nullptr when a table of that type and name already exists (logged).
  template <DataRow TRow>
  DataTable<TRow>* CreateDataTable(std::string name = "") {
    auto table = std::make_unique<DataTable<TRow>>(std::move(name));
    auto* raw = table.get();
    if (!Adopt(std::type_index(typeid(TRow)), std::move(table))) return nullptr;
    return raw;
  }
  template <DataRow TRow>
  DataTable<TRow>* GetDataTable(std::string_view name = "") const {
    return static_cast<DataTable<TRow>*>(Find(std::type_index(typeid(TRow)), name));
  }
  template <DataRow TRow>
  bool HasDataTable(std::string_view name = "") const {
    return Find(std::type_index(typeid(TRow)), name) != nullptr;
  }
  template <DataRow TRow>
  bool DestroyDataTable(std::string_view name = "") {
    return Destroy(std::type_index(typeid(TRow)), name);
  }
  DataTableBase* GetDataTable(std::string_view fullName) const;
  std::vector<DataTableBase*> GetAllDataTables() const;
  int Count() const { return static_cast<int>(tables_.size()); }

  // The helper that frames the files; the line helper until the game sets its own.
  void SetDataTableHelper(std::unique_ptr<DataTableHelper> helper);
  DataTableHelper& Helper() { return *helper_; }

 private:
  friend class DataTableBase;
  struct Entry {
    std::type_index type;
    std::unique_ptr<DataTableBase> table;
  };
  bool Adopt(std::type_index type, std::unique_ptr<DataTableBase> table);
  DataTableBase* Find(std::type_index type, std::string_view name) const;
  bool Destroy(std::type_index type, std::string_view name);
  void Read(DataTableBase& table, const std::string& assetName, int priority, engine::UserData userData);
  void FireFailure(const std::string& assetName, std::string message, engine::UserData userData);

  std::vector<Entry> tables_;
  std::unique_ptr<DataTableHelper> helper_;
  std::shared_ptr<bool> alive_;
};

}  // namespace vk::fw
