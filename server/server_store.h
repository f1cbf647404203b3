#pragma once
// What the server keeps: the commands it received and the conditions it answers,
// in SQLite. Every statement binds its values; none is built from received text.
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace pinyinrun_server {

struct LoggedCommand {
  int64_t id = 0;  // the row's id, given by the store
  int64_t receivedAt = 0;
  std::string command;
  std::string sequence;
  std::string envelope;
};

// The command log is bounded by rows and by the bytes of its envelopes; past either,
// the oldest commands are dropped (the newest is always kept).
struct LogBounds {
  int64_t maxRows = 10000;
  int64_t maxBytes = int64_t{64} << 20;
};

class ServerStore {
 public:
  // ":memory:" keeps nothing after the run.
  explicit ServerStore(const std::string& path, LogBounds bounds = {});
  ~ServerStore();
  ServerStore(const ServerStore&) = delete;
  ServerStore& operator=(const ServerStore&) = delete;

  bool Ok() const { return db_ != nullptr && error_.empty(); }
  const std::string& Error() const { return error_; }

  bool SetCondition(int id, int value);
  std::vector<std::pair<int, int>> Conditions();
  bool LogCommand(const LoggedCommand& command);
  // At most `limit` commands with ids above `afterId`, oldest first.
  std::vector<LoggedCommand> Commands(int64_t afterId, int limit);
  int64_t LoggedRows();
  int64_t LoggedBytes();

 private:
  bool Exec(const char* sql);

  void DropOldestPastBounds();

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  LogBounds bounds_;
  int64_t rows_ = 0;
  int64_t bytes_ = 0;
  std::string error_;
};

}  // namespace pinyinrun_server
