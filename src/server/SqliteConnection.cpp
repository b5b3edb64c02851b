// The embedded default: one SQLite file in WAL mode, shared by every connection of the process
// (and by other processes on the same machine, through SQLite's own locks).
#include <sqlite3.h>

#include <string>

#include "server/SqlConnection.h"

namespace vornak::server {

namespace {

// One database handle per object. NOMUTEX turns off SQLite's own locking of the handle, so two
// threads must not use the same connection at once.
class SqliteConnection final : public SqlConnection {
 public:
  explicit SqliteConnection(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      // SQLite normally returns a handle even when opening fails, so the reason is read from it
      // before it is closed. The destructor does not run when a constructor throws, hence the
      // close here.
      std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw SqlError("cannot open the database file " + file + ": " + why, false);
    }
    sqlite3_busy_timeout(db_, 10000);
    Run("PRAGMA journal_mode=WAL", {});
    Run("PRAGMA synchronous=NORMAL", {});
    // SQLite keeps this setting per connection, so it has to be switched on for each one opened.
    Run("PRAGMA foreign_keys=ON", {});
  }
  ~SqliteConnection() override { sqlite3_close(db_); }

  SqlResult Run(std::string_view sql, const SqlParams& params) override {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
      Fail("prepare");
    }
    // Frees the statement on every way out, including when Fail throws halfway through the rows.
    struct Finalizer {
      sqlite3_stmt* s;
      ~Finalizer() { sqlite3_finalize(s); }
    } finalizer{statement};
    for (size_t i = 0; i < params.size(); ++i) {
      const int index = static_cast<int>(i + 1);
      if (const auto* n = std::get_if<int64_t>(&params[i])) {
        sqlite3_bind_int64(statement, index, *n);
      } else if (const auto* d = std::get_if<double>(&params[i])) {
        sqlite3_bind_double(statement, index, *d);
      } else {
        const std::string& text = std::get<std::string>(params[i]);
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
    }
    SqlResult result;
    for (;;) {
      const int step = sqlite3_step(statement);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) Fail("run");
      SqlRow row;
      const int count = sqlite3_column_count(statement);
      for (int c = 0; c < count; ++c) {
        if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
          row.columns.emplace_back();
        } else {
          // The text is fetched before its length because the fetch may convert the value: an
          // integer 42 becomes "42", 2 bytes.
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
          row.columns.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, c))));
        }
      }
      result.rows.push_back(std::move(row));
    }
    // sqlite3_changes still holds the count of the last write, so a SELECT would otherwise report
    // an earlier statement's rows.
    result.affected = sqlite3_stmt_readonly(statement) ? 0 : sqlite3_changes(db_);
    return result;
  }

  void Begin() override { Run("BEGIN IMMEDIATE", {}); }
  void Commit() override { Run("COMMIT", {}); }
  void Rollback() override {
    // Some errors make SQLite roll back by itself; autocommit is then on again and a second
    // ROLLBACK would fail.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  // BEGIN IMMEDIATE already holds the file's write lock.
  void LockSchema() override {}
  std::string_view EngineName() const override { return "sqlite"; }

 private:
  [[noreturn]] void Fail(const char* what) {
    // The low byte is the primary code, so extended busy codes also count as retryable: 517 & 0xff
    // is 5, SQLITE_BUSY.
    const int code = sqlite3_extended_errcode(db_) & 0xff;
    throw SqlError(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db_),
                   code == SQLITE_BUSY || code == SQLITE_LOCKED);
  }

  sqlite3* db_ = nullptr;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& file) { return std::make_unique<SqliteConnection>(file); }

}  // namespace vornak::server
