// One connection to the services' database, whichever engine holds it. Statements are written once
// with '?' placeholders and run on SQLite and PostgreSQL alike; every value outside the statement
// text travels as a bound parameter.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vornak::server {

using SqlValue = std::variant<int64_t, double, std::string>;
using SqlParams = std::vector<SqlValue>;

// A result row: every column as text (NULL as nullopt), read back through the helpers.
struct SqlRow {
  std::vector<std::optional<std::string>> columns;
  bool IsNull(size_t i) const { return !columns.at(i).has_value(); }
  std::string Text(size_t i) const { return columns.at(i).value_or(""); }
  int64_t Int(size_t i) const;
  double Real(size_t i) const;
};

struct SqlResult {
  std::vector<SqlRow> rows;
  int64_t affected = 0;
};

// Raised by a connection when the statement failed; `retry` when running the whole transaction
// again may succeed (a busy SQLite file, a PostgreSQL serialisation failure or deadlock).
class SqlError : public std::runtime_error {
 public:
  SqlError(const std::string& what, bool retry) : std::runtime_error(what), retry_(retry) {}
  bool Retry() const { return retry_; }

 private:
  bool retry_;
};

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual SqlResult Run(std::string_view sql, const SqlParams& params = {}) = 0;
  // A transaction that will write: SQLite takes its write lock at once, so two writers never
  // deadlock on a lock upgrade.
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  // Inside a transaction: keeps other processes out of the schema while migrations run.
  virtual void LockSchema() = 0;
  virtual std::string_view EngineName() const = 0;
};

// A SQLite file (created when missing) or a PostgreSQL server at a postgresql:// address.
std::unique_ptr<SqlConnection> OpenSqlite(const std::string& file);
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url);

}  // namespace vornak::server
