#include "server_store.h"

#include <sqlite3.h>

namespace pinyinrun_server {

namespace {

// Finalises a statement however its use ends.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
  ~Statement() { sqlite3_finalize(stmt); }
  explicit operator bool() const { return stmt != nullptr; }
};

std::string Column(sqlite3_stmt* stmt, int i) {
  const unsigned char* text = sqlite3_column_text(stmt, i);
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

ServerStore::ServerStore(const std::string& path) {
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    error_ = "cannot open the database '" + path + "': " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    return;
  }
  sqlite3_busy_timeout(db_, 2000);
  Exec("CREATE TABLE IF NOT EXISTS conditions (id INTEGER PRIMARY KEY, value INTEGER NOT NULL)");
  Exec("CREATE TABLE IF NOT EXISTS commands (id INTEGER PRIMARY KEY AUTOINCREMENT, received_at INTEGER, "
       "command TEXT, sequence TEXT, envelope TEXT)");
}

ServerStore::~ServerStore() { sqlite3_close(db_); }

bool ServerStore::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error_ = std::string("database: ") + (message ? message : "unknown error");
  sqlite3_free(message);
  return false;
}

bool ServerStore::SetCondition(int id, int value) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "INSERT OR REPLACE INTO conditions (id, value) VALUES (?, ?)");
  if (!s) return false;
  sqlite3_bind_int(s.stmt, 1, id);
  sqlite3_bind_int(s.stmt, 2, value);
  return sqlite3_step(s.stmt) == SQLITE_DONE;
}

std::vector<std::pair<int, int>> ServerStore::Conditions() {
  std::lock_guard lock(mutex_);
  std::vector<std::pair<int, int>> out;
  Statement s(db_, "SELECT id, value FROM conditions ORDER BY id");
  while (s && sqlite3_step(s.stmt) == SQLITE_ROW)
    out.emplace_back(sqlite3_column_int(s.stmt, 0), sqlite3_column_int(s.stmt, 1));
  return out;
}

bool ServerStore::LogCommand(const LoggedCommand& c) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "INSERT INTO commands (received_at, command, sequence, envelope) VALUES (?, ?, ?, ?)");
  if (!s) return false;
  sqlite3_bind_int64(s.stmt, 1, c.receivedAt);
  sqlite3_bind_text(s.stmt, 2, c.command.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(s.stmt, 3, c.sequence.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(s.stmt, 4, c.envelope.c_str(), -1, SQLITE_TRANSIENT);
  return sqlite3_step(s.stmt) == SQLITE_DONE;
}

std::vector<LoggedCommand> ServerStore::Commands() {
  std::lock_guard lock(mutex_);
  std::vector<LoggedCommand> out;
  Statement s(db_, "SELECT received_at, command, sequence, envelope FROM commands ORDER BY id");
  while (s && sqlite3_step(s.stmt) == SQLITE_ROW)
    out.push_back({sqlite3_column_int64(s.stmt, 0), Column(s.stmt, 1), Column(s.stmt, 2), Column(s.stmt, 3)});
  return out;
}

}  // namespace pinyinrun_server
