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

ServerStore::ServerStore(const std::string& path, LogBounds bounds) : bounds_(bounds) {
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    error_ = "cannot open the database '" + path + "': " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    return;
  }
  sqlite3_busy_timeout(db_, 2000);
  // A file log is written ahead: a command costs an append, not a rewrite and two
  // flushes, and a crash still loses at most the last commands.
  Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=NORMAL");
  Exec("CREATE TABLE IF NOT EXISTS conditions (id INTEGER PRIMARY KEY, value INTEGER NOT NULL)");
  Exec("CREATE TABLE IF NOT EXISTS commands (id INTEGER PRIMARY KEY AUTOINCREMENT, received_at INTEGER, "
       "command TEXT, sequence TEXT, envelope TEXT)");
  Statement s(db_, "SELECT COUNT(*), COALESCE(SUM(LENGTH(CAST(envelope AS BLOB))), 0) FROM commands");
  if (s && sqlite3_step(s.stmt) == SQLITE_ROW) {
    rows_ = sqlite3_column_int64(s.stmt, 0);
    bytes_ = sqlite3_column_int64(s.stmt, 1);
  }
  std::lock_guard lock(mutex_);
  DropOldestPastBounds();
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
  sqlite3_bind_text(s.stmt, 4, c.envelope.data(), static_cast<int>(c.envelope.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(s.stmt) != SQLITE_DONE) return false;
  ++rows_;
  bytes_ += static_cast<int64_t>(c.envelope.size());
  DropOldestPastBounds();
  return true;
}

void ServerStore::DropOldestPastBounds() {
  while (rows_ > 1 && (rows_ > bounds_.maxRows || bytes_ > bounds_.maxBytes)) {
    Statement oldest(db_, "SELECT id, LENGTH(CAST(envelope AS BLOB)) FROM commands ORDER BY id LIMIT 1");
    if (!oldest || sqlite3_step(oldest.stmt) != SQLITE_ROW) return;
    const int64_t id = sqlite3_column_int64(oldest.stmt, 0);
    const int64_t bytes = sqlite3_column_int64(oldest.stmt, 1);
    Statement drop(db_, "DELETE FROM commands WHERE id = ?");
    if (!drop) return;
    sqlite3_bind_int64(drop.stmt, 1, id);
    if (sqlite3_step(drop.stmt) != SQLITE_DONE) return;
    --rows_;
    bytes_ -= bytes;
  }
}

std::vector<LoggedCommand> ServerStore::Commands(int64_t afterId, int limit) {
  std::lock_guard lock(mutex_);
  std::vector<LoggedCommand> out;
  Statement s(db_,
              "SELECT id, received_at, command, sequence, envelope FROM commands WHERE id > ? ORDER BY id LIMIT ?");
  if (!s) return out;
  sqlite3_bind_int64(s.stmt, 1, afterId);
  sqlite3_bind_int(s.stmt, 2, limit);
  while (sqlite3_step(s.stmt) == SQLITE_ROW)
    out.push_back({sqlite3_column_int64(s.stmt, 0), sqlite3_column_int64(s.stmt, 1), Column(s.stmt, 2),
                   Column(s.stmt, 3), Column(s.stmt, 4)});
  return out;
}

int64_t ServerStore::LoggedRows() {
  std::lock_guard lock(mutex_);
  return rows_;
}

int64_t ServerStore::LoggedBytes() {
  std::lock_guard lock(mutex_);
  return bytes_;
}

}  // namespace pinyinrun_server
