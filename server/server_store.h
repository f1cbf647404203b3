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
  int64_t receivedAt = 0;
  std::string command;
  std::string sequence;
  std::string envelope;
};

class ServerStore {
 public:
  // ":memory:" keeps nothing after the run.
  explicit ServerStore(const std::string& path);
  ~ServerStore();
  ServerStore(const ServerStore&) = delete;
  ServerStore& operator=(const ServerStore&) = delete;

  bool Ok() const { return db_ != nullptr && error_.empty(); }
  const std::string& Error() const { return error_; }

  bool SetCondition(int id, int value);
  std::vector<std::pair<int, int>> Conditions();
  bool LogCommand(const LoggedCommand& command);
  std::vector<LoggedCommand> Commands();

 private:
  bool Exec(const char* sql);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  std::string error_;
};

}  // namespace pinyinrun_server
