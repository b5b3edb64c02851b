// PostgreSQL through libpqxx, for many players and several server processes on one database.
#include <memory>
#include <pqxx/pqxx>
#include <string>

#include "server/SqlConnection.h"

namespace vornak::server {

namespace {

// The statements are written with SQLite's '?'; PostgreSQL numbers its parameters. No statement
// of ours has a '?' inside a quoted literal.
std::string NumberPlaceholders(std::string_view sql) {
  // "a = ? AND b = ?" becomes "a = $1 AND b = $2", so parameters must be passed in the order of
  // their question marks.
  std::string out;
  out.reserve(sql.size() + 16);
  int n = 0;
  for (char c : sql) {
    if (c == '?') {
      out += '$';
      out += std::to_string(++n);
    } else {
      out += c;
    }
  }
  return out;
}

std::string AsText(const SqlValue& value) {
  if (const auto* n = std::get_if<int64_t>(&value)) return std::to_string(*n);
  if (const auto* d = std::get_if<double>(&value)) {
    // 17 significant digits are enough to read back the same double: 0.1 is sent as
    // 0.10000000000000001.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", *d);
    return buffer;
  }
  return std::get<std::string>(value);
}

// One database session with at most one open transaction. `work_` is set from Begin until Commit,
// Rollback or a lost connection ends it, and `broken_` makes the next Begin reconnect. The libpqxx
// errors caught here leave as SqlError.
class PostgresConnection final : public SqlConnection {
 public:
  explicit PostgresConnection(const std::string& url) : url_(url) { Connect(); }

  SqlResult Run(std::string_view sql, const SqlParams& params) override {
    try {
      std::vector<std::string> texts;
      texts.reserve(params.size());
      for (const SqlValue& value : params) texts.push_back(AsText(value));
      const std::string statement = NumberPlaceholders(sql);
      pqxx::result rows;
      if (work_) {
        rows = work_->exec_params(statement, pqxx::prepare::make_dynamic_params(texts));
      } else {
        // With no transaction open, the statement takes effect by itself. The inner scope ends
        // `once` straight away, since a pqxx connection allows one transaction object at a time.
        pqxx::nontransaction once(*connection_);
        rows = once.exec_params(statement, pqxx::prepare::make_dynamic_params(texts));
      }
      SqlResult result;
      result.affected = static_cast<int64_t>(rows.affected_rows());
      for (const auto& row : rows) {
        SqlRow out;
        for (const auto& field : row) {
          if (field.is_null()) {
            out.columns.emplace_back();
          } else {
            out.columns.emplace_back(std::string(field.c_str(), field.size()));
          }
        }
        result.rows.push_back(std::move(out));
      }
      return result;
    } catch (const pqxx::transaction_rollback& e) {
      // Deadlocks and serialization failures arrive here. Their class derives from sql_error, so
      // this handler must stay ahead of that one.
      throw SqlError(std::string("postgresql: ") + e.what(), true);
    } catch (const pqxx::broken_connection& e) {
      // The transaction died with the connection; dropping it here turns a following Rollback into
      // a no-op and lets Begin replace the connection.
      work_.reset();
      broken_ = true;
      throw SqlError(std::string("postgresql: the connection broke: ") + e.what(), true);
    } catch (const pqxx::sql_error& e) {
      throw SqlError(std::string("postgresql: ") + e.what(), false);
    }
  }

  void Begin() override {
    // Reconnecting waits for a new transaction: done in the middle of one, it would silently lose
    // the statements already run.
    if (broken_) Connect();
    try {
      work_ = std::make_unique<pqxx::work>(*connection_);
    } catch (const pqxx::broken_connection& e) {
      broken_ = true;
      throw SqlError(std::string("postgresql: the connection broke: ") + e.what(), true);
    }
  }
  void Commit() override {
    if (!work_) return;
    // Moved out first, so `work_` is empty however the commit ends and a Rollback after a failed
    // Commit does nothing.
    auto work = std::move(work_);
    try {
      work->commit();
    } catch (const pqxx::transaction_rollback& e) {
      throw SqlError(std::string("postgresql: ") + e.what(), true);
    } catch (const pqxx::broken_connection& e) {
      broken_ = true;
      // False here, though a connection lost in Run gives true: the server may have committed
      // before the link went, and repeating the work could apply it twice.
      throw SqlError(std::string("postgresql: the connection broke at commit: ") + e.what(), false);
    }
  }
  void Rollback() override {
    if (!work_) return;
    auto work = std::move(work_);
    try {
      work->abort();
    } catch (const std::exception&) {
      broken_ = true;  // the next transaction opens a fresh connection
    }
  }
  // Held until the transaction ends: two processes starting at once migrate one after the other.
  void LockSchema() override { Run("SELECT pg_advisory_xact_lock(7707170717)", {}); }
  std::string_view EngineName() const override { return "postgresql"; }

 private:
  void Connect() {
    try {
      // The new connection is made before the old one is let go; if that throws, `broken_` keeps
      // its value and the next Begin tries again.
      connection_ = std::make_unique<pqxx::connection>(url_);
      broken_ = false;
    } catch (const std::exception& e) {
      // The address may carry a password: it is never repeated in a message.
      throw SqlError(std::string("cannot connect to the PostgreSQL database: ") + e.what(), true);
    }
  }

  std::string url_;
  std::unique_ptr<pqxx::connection> connection_;
  // Declared after `connection_` so that it is destroyed first: a transaction must not outlive its
  // connection.
  std::unique_ptr<pqxx::work> work_;
  bool broken_ = false;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url) {
  return std::make_unique<PostgresConnection>(url);
}

}  // namespace vornak::server
