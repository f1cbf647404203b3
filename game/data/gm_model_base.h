#pragma once

namespace Vaskel {

// Common base of data rows and server messages.
class GMModelBase {
 public:
  int ErrorCode = 0;
};

// Base of every GM...Info row: the row's key within its table. Rows are handed out
// as const by their tables, so the public columns are read-only to the game.
class GMDataRowBase : public GMModelBase {
 public:
  int Id() const { return m_Id; }
  int m_Id = 0;
};

}  // namespace Vaskel
