/*
 * Keeps the schema as an ordered list of migrations and walks a database through it. For each one,
 * the check whether it was applied, its statements and the row recording it share a transaction,
 * so a failure leaves neither half a migration nor a false record. A last check refuses a database
 * that is ahead of the list.
 */
#include "server/Schema.h"

#include <string>
#include <vector>

#include "server/SqlConnection.h"

namespace vornak::server {

namespace {

// Statements run one by one in the order listed, so a table must come before its indexes and
// before the tables that reference it: saved_games precedes saved_game_versions.
struct Migration {
  int64_t version;
  std::vector<const char*> statements;
};

// Never edit a migration once released: add the next one. The types are those both engines know
// alike (TEXT, BIGINT, DOUBLE PRECISION); saved-game bytes are kept as Base64 text for that reason.
// A score's rank_key is its negation, so "ranked before" is one ascending row comparison that both
// engines answer from the index.
const std::vector<Migration>& Migrations() {
  static const std::vector<Migration> migrations = {
      {1,
       {
           "CREATE TABLE accounts (name TEXT PRIMARY KEY, password_hash TEXT NOT NULL, created_at BIGINT NOT NULL, "
           "inbox_seq BIGINT NOT NULL DEFAULT 0)",
           "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, player TEXT NOT NULL REFERENCES accounts(name) "
           "ON DELETE CASCADE, expires_at BIGINT NOT NULL)",
           "CREATE INDEX sessions_expiry ON sessions (expires_at)",
           "CREATE TABLE signin_failures (subject TEXT PRIMARY KEY, failures BIGINT NOT NULL, "
           "last_failure BIGINT NOT NULL)",
           "CREATE TABLE achievements (player TEXT NOT NULL REFERENCES accounts(name) ON DELETE CASCADE, "
           "achievement TEXT NOT NULL, progress DOUBLE PRECISION NOT NULL, PRIMARY KEY (player, achievement))",
           "CREATE TABLE scores (board TEXT NOT NULL, player TEXT NOT NULL REFERENCES accounts(name) ON DELETE "
           "CASCADE, score BIGINT NOT NULL, rank_key BIGINT NOT NULL, reached BIGINT NOT NULL, "
           "PRIMARY KEY (board, player))",
           "CREATE INDEX scores_rank ON scores (board, rank_key, reached, player)",
           "CREATE INDEX scores_player ON scores (player)",
           "CREATE TABLE saved_games (player TEXT NOT NULL REFERENCES accounts(name) ON DELETE CASCADE, "
           "game TEXT NOT NULL, head BIGINT NOT NULL, PRIMARY KEY (player, game))",
           "CREATE TABLE saved_game_versions (player TEXT NOT NULL, game TEXT NOT NULL, version BIGINT NOT NULL, "
           "data TEXT NOT NULL, played DOUBLE PRECISION NOT NULL, saved_at BIGINT NOT NULL, "
           "PRIMARY KEY (player, game, version), "
           "FOREIGN KEY (player, game) REFERENCES saved_games(player, game) ON DELETE CASCADE)",
           "CREATE TABLE inbox (player TEXT NOT NULL REFERENCES accounts(name) ON DELETE CASCADE, "
           "seq BIGINT NOT NULL, sender TEXT NOT NULL, body TEXT NOT NULL, sent_at BIGINT NOT NULL, "
           "PRIMARY KEY (player, seq))",
       }},
  };
  return migrations;
}

}  // namespace

// Reads the last entry, so the list must stay in ascending order of version.
int64_t LatestSchemaVersion() { return Migrations().back().version; }

int64_t Migrate(SqlConnection& connection) {
  int64_t current = 0;
  for (const Migration& migration : Migrations()) {
    connection.Begin();
    try {
      // Taken before looking at schema_migrations: otherwise two processes could both find the
      // migration missing and both run its CREATE TABLE statements. The lock goes with the
      // transaction, so each round takes it again.
      connection.LockSchema();
      connection.Run("CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, applied_at BIGINT)");
      // COUNT(*) returns a row even when nothing matches, so at(0) finds one; the primary key
      // limits the count to 0 or 1.
      SqlResult seen = connection.Run("SELECT COUNT(*) FROM schema_migrations WHERE version = ?", {migration.version});
      if (seen.rows.at(0).Int(0) == 0) {
        for (const char* statement : migration.statements) connection.Run(statement);
        connection.Run("INSERT INTO schema_migrations (version, applied_at) VALUES (?, 0)", {migration.version});
      }
      connection.Commit();
    } catch (...) {
      // Undoes only this migration. Earlier ones are already committed, so the next start skips
      // them and resumes with the one that failed.
      connection.Rollback();
      throw;
    }
    // Set whether the migration was just applied or found in place, so it ends as the last version
    // in the list.
    current = migration.version;
  }
  SqlResult newest = connection.Run("SELECT MAX(version) FROM schema_migrations");
  // MAX over an empty table gives one row holding NULL, hence the null test. With a list ending at
  // 1, a database that records version 2 is refused.
  if (!newest.rows.empty() && !newest.rows[0].IsNull(0) && newest.rows[0].Int(0) > current) {
    throw SqlError("the database has schema version " + newest.rows[0].Text(0) + ", newer than this server's " +
                       std::to_string(current) + ": run a newer vornak-services",
                   false);
  }
  return current;
}

}  // namespace vornak::server
