/*
 * Keeps the server's accounts, sessions, sign-in failures, achievements, scores, saved games and
 * inboxes in an SQL database, with the same statements for SQLite and PostgreSQL. Writes go
 * through Transaction and reads through Query; both borrow a pooled connection and repeat the work
 * after a passing database error. The lambdas given to them can therefore run more than once and
 * must have no lasting effect outside the database. Nothing is cached between calls, so several
 * processes can share the data. Where writers may race, the code relies on upserts and on a first
 * UPDATE that locks the row.
 */
#include "server/ServicesStore.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace vornak::server {

namespace {

// Counts the first try too. The pauses between tries add up to 2 + 4 + ... + 22 = 132 ms before
// the error reaches the caller.
constexpr int kAttempts = 12;

}  // namespace

// Runs `body` in a write transaction; a busy file or a serialisation failure runs it again.
template <typename F>
auto ServicesStore::Transaction(F&& body) {
  for (int attempt = 1;; ++attempt) {
    auto connection = pool_.Acquire();
    try {
      connection->Begin();
      // Held back until the commit has succeeded, so the caller never sees a result that was
      // rolled back. The variable also means that a body must return something, even where nobody
      // uses it.
      auto result = body(*connection);
      // A body that returns early with a refusal is committed like any other: only an exception
      // rolls back. Commit stands inside the try because a serialisation failure may show up only
      // here.
      connection->Commit();
      return result;
    } catch (const SqlError& e) {
      connection->Rollback();
      if (!e.Retry() || attempt == kAttempts) throw;
    } catch (...) {
      connection->Rollback();
      throw;
    }
    // Each pause is 2 ms longer than the one before, which gives the other writer time to finish.
    // The connection stays borrowed meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * attempt));
  }
}

// Statements that only read run on their own, outside a transaction.
template <typename F>
auto ServicesStore::Query(F&& body) {
  for (int attempt = 1;; ++attempt) {
    auto connection = pool_.Acquire();
    try {
      // With no transaction around it, a body of several statements may see another writer's
      // commit between two of them.
      return body(*connection);
    } catch (const SqlError& e) {
      if (!e.Retry() || attempt == kAttempts) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * attempt));
  }
}

// The insert and the test for a free name are one statement. A name that exists gives 0 affected
// rows, so false, and its stored hash stays untouched.
bool ServicesStore::CreateAccount(const std::string& name, const std::string& passwordHash, int64_t now) {
  return Transaction([&](SqlConnection& c) {
    return c.Run(
                "INSERT INTO accounts (name, password_hash, created_at) VALUES (?, ?, ?) "
                "ON CONFLICT (name) DO NOTHING",
                {name, passwordHash, now})
               .affected == 1;
  });
}

std::optional<std::string> ServicesStore::PasswordHash(const std::string& name) {
  return Query([&](SqlConnection& c) -> std::optional<std::string> {
    SqlResult r = c.Run("SELECT password_hash FROM accounts WHERE name = ?", {name});
    if (r.rows.empty()) return std::nullopt;
    return r.rows[0].Text(0);
  });
}

void ServicesStore::CreateSession(const std::string& tokenHash, const std::string& player, int64_t expiresAt) {
  Transaction([&](SqlConnection& c) {
    c.Run("INSERT INTO sessions (token_hash, player, expires_at) VALUES (?, ?, ?)", {tokenHash, player, expiresAt});
    // Transaction needs a value to keep; nobody reads this one.
    return 0;
  });
}

std::optional<std::string> ServicesStore::SessionPlayer(const std::string& tokenHash, int64_t now) {
  return Query([&](SqlConnection& c) -> std::optional<std::string> {
    // A session that ends exactly now has expired, which fits the <= in DeleteExpiredSessions: a
    // row is either valid here or removable there. Expired rows still in the table are ignored.
    SqlResult r = c.Run("SELECT player FROM sessions WHERE token_hash = ? AND expires_at > ?", {tokenHash, now});
    if (r.rows.empty()) return std::nullopt;
    return r.rows[0].Text(0);
  });
}

// A digest without a row deletes nothing and is no error.
void ServicesStore::DeleteSession(const std::string& tokenHash) {
  Transaction(
      [&](SqlConnection& c) { return c.Run("DELETE FROM sessions WHERE token_hash = ?", {tokenHash}).affected; });
}

int64_t ServicesStore::DeleteExpiredSessions(int64_t now) {
  return Transaction(
      [&](SqlConnection& c) { return c.Run("DELETE FROM sessions WHERE expires_at <= ?", {now}).affected; });
}

// A row whose last failure is older than the window is passed over but stays in the table;
// RecordFailure restarts its count later.
ServicesStore::Failures ServicesStore::FailuresOf(const std::string& subject, int64_t now, int64_t window) {
  return Query([&](SqlConnection& c) {
    SqlResult r = c.Run("SELECT failures, last_failure FROM signin_failures WHERE subject = ? AND last_failure > ?",
                        {subject, now - window});
    if (r.rows.empty()) return Failures{};
    return Failures{r.rows[0].Int(0), r.rows[0].Int(1)};
  });
}

// Counting happens inside one upsert, so two failures at the same moment are both counted. The
// table name reads the old row and excluded the new values: with a window of an hour, a count of 6
// becomes 7 when the last failure was ten minutes ago, and 1 when it was two hours ago.
void ServicesStore::RecordFailure(const std::string& subject, int64_t now, int64_t window) {
  Transaction([&](SqlConnection& c) {
    c.Run(
        "INSERT INTO signin_failures (subject, failures, last_failure) VALUES (?, 1, ?) "
        "ON CONFLICT (subject) DO UPDATE SET failures = CASE WHEN signin_failures.last_failure > ? "
        "THEN signin_failures.failures + 1 ELSE 1 END, last_failure = excluded.last_failure",
        {subject, now, now - window});
    return 0;
  });
}

void ServicesStore::ClearFailures(const std::string& subject) {
  Transaction(
      [&](SqlConnection& c) { return c.Run("DELETE FROM signin_failures WHERE subject = ?", {subject}).affected; });
}

std::optional<double> ServicesStore::ReportProgress(const std::string& player, const std::string& achievement,
                                                    double progress) {
  return Transaction([&](SqlConnection& c) -> std::optional<double> {
    SqlResult kept =
        c.Run("SELECT progress FROM achievements WHERE player = ? AND achievement = ?", {player, achievement});
    // The limit applies only to an achievement the player does not have yet; at the limit the
    // existing ones can still advance.
    if (kept.rows.empty()) {
      SqlResult count = c.Run("SELECT COUNT(*) FROM achievements WHERE player = ?", {player});
      if (count.rows[0].Int(0) >= limits_.maxAchievements) return std::nullopt;
    }
    // One statement decides, so two reports racing from two processes still keep the larger.
    c.Run(
        "INSERT INTO achievements (player, achievement, progress) VALUES (?, ?, ?) "
        "ON CONFLICT (player, achievement) DO UPDATE SET progress = excluded.progress "
        "WHERE achievements.progress < excluded.progress",
        {player, achievement, progress});
    // Read back because the upsert may have changed nothing: with 70 stored and 30 reported its
    // WHERE fails, and the answer must be 70.
    SqlResult now =
        c.Run("SELECT progress FROM achievements WHERE player = ? AND achievement = ?", {player, achievement});
    return now.rows[0].Real(0);
  });
}

std::map<std::string, double> ServicesStore::Achievements(const std::string& player) {
  return Query([&](SqlConnection& c) {
    std::map<std::string, double> result;
    for (const SqlRow& row : c.Run("SELECT achievement, progress FROM achievements WHERE player = ?", {player}).rows)
      result[row.Text(0)] = row.Real(1);
    return result;
  });
}

std::optional<ServicesStore::Best> ServicesStore::ReportScore(const std::string& board, const std::string& player,
                                                              int64_t score, int64_t now) {
  return Transaction([&](SqlConnection& c) -> std::optional<Best> {
    SqlResult kept = c.Run("SELECT score FROM scores WHERE board = ? AND player = ?", {board, player});
    // As with achievements, a player at the limit can still improve on boards they are already on.
    if (kept.rows.empty()) {
      SqlResult count = c.Run("SELECT COUNT(*) FROM scores WHERE player = ?", {player});
      if (count.rows[0].Int(0) >= limits_.maxLeaderboards) return std::nullopt;
    }
    // One row is affected by a first score or a higher one, none by a lower or equal one. An equal
    // score thus keeps its earlier time and its place among ties. rank_key is the negated score,
    // so that one ascending order over all three columns puts 900 (-900) ahead of 500 (-500).
    const int64_t changed =
        c.Run(
             "INSERT INTO scores (board, player, score, rank_key, reached) VALUES (?, ?, ?, ?, ?) "
             "ON CONFLICT (board, player) DO UPDATE SET score = excluded.score, rank_key = excluded.rank_key, "
             "reached = excluded.reached WHERE scores.score < excluded.score",
             {board, player, score, -score, now})
            .affected;
    SqlResult best = c.Run("SELECT score FROM scores WHERE board = ? AND player = ?", {board, player});
    return Best{best.rows[0].Int(0), changed == 1};
  });
}

std::map<std::string, int64_t> ServicesStore::Scores(const std::string& player) {
  return Query([&](SqlConnection& c) {
    std::map<std::string, int64_t> result;
    for (const SqlRow& row : c.Run("SELECT board, score FROM scores WHERE player = ?", {player}).rows)
      result[row.Text(0)] = row.Int(1);
    return result;
  });
}

// Expects the player in column 0 and the score in column 1; each query whose rows come here must
// select them in that order.
ServicesStore::Entry ServicesStore::EntryOf(const SqlRow& row, int64_t rank) const {
  return Entry{rank, row.Text(0), row.Int(1)};
}

// The board's order: the higher score first, then whoever reached it first, then the name.
std::vector<ServicesStore::Entry> ServicesStore::Top(const std::string& board, int64_t count) {
  return Query([&](SqlConnection& c) {
    std::vector<Entry> result;
    SqlResult r = c.Run("SELECT player, score FROM scores WHERE board = ? ORDER BY rank_key, reached, player LIMIT ?",
                        {board, count});
    // The rank is the position in the list: the first row finds it empty and gets 1. Since the
    // name settles the last tie, no two players share a rank.
    for (const SqlRow& row : r.rows) result.push_back(EntryOf(row, static_cast<int64_t>(result.size()) + 1));
    return result;
  });
}

std::optional<ServicesStore::Entry> ServicesStore::Rank(const std::string& board, const std::string& player) {
  return Query([&](SqlConnection& c) -> std::optional<Entry> {
    SqlResult me =
        c.Run("SELECT player, score, rank_key, reached FROM scores WHERE board = ? AND player = ?", {board, player});
    if (me.rows.empty()) return std::nullopt;
    const SqlRow& row = me.rows[0];
    // The row comparison goes column by column, in the same order Top sorts by, so both give the
    // same rank. Three players ahead make rank 4.
    SqlResult before = c.Run("SELECT COUNT(*) FROM scores WHERE board = ? AND (rank_key, reached, player) < (?, ?, ?)",
                             {board, row.Int(2), row.Int(3), player});
    return EntryOf(row, before.rows[0].Int(0) + 1);
  });
}

std::vector<ServicesStore::Entry> ServicesStore::Around(const std::string& board, const std::string& player,
                                                        int64_t count) {
  // Called before Query and not inside it, since Rank borrows a connection of its own and one
  // caller would otherwise hold two.
  std::optional<Entry> me = Rank(board, player);
  if (!me) return {};
  return Query([&](SqlConnection& c) {
    // Entry carries neither rank_key nor the time, so the position to search from is fetched here.
    SqlResult key = c.Run("SELECT rank_key, reached FROM scores WHERE board = ? AND player = ?", {board, player});
    std::vector<Entry> result;
    if (key.rows.empty()) return result;
    const int64_t rankKey = key.rows[0].Int(0);
    const int64_t reached = key.rows[0].Int(1);
    // Sorted backwards, so that LIMIT keeps the nearest players ahead and not the top of the
    // board.
    SqlResult above = c.Run(
        "SELECT player, score FROM scores WHERE board = ? AND (rank_key, reached, player) < (?, ?, ?) "
        "ORDER BY rank_key DESC, reached DESC, player DESC LIMIT ?",
        {board, rankKey, reached, player, count});
    // Nearest first becomes best first by walking from the end. For rank 10 and count 3, rows 2, 1
    // and 0 get ranks 7, 8 and 9. The test comes before the decrement, so the unsigned index works
    // down to 0 and an empty result skips the loop.
    for (size_t i = above.rows.size(); i-- > 0;)
      result.push_back(EntryOf(above.rows[i], me->rank - static_cast<int64_t>(i) - 1));
    result.push_back(*me);
    SqlResult below = c.Run(
        "SELECT player, score FROM scores WHERE board = ? AND (rank_key, reached, player) > (?, ?, ?) "
        "ORDER BY rank_key, reached, player LIMIT ?",
        {board, rankKey, reached, player, count});
    // The rows after the player are already in order: rank 10 is followed by 11, 12 and 13. Near
    // either end of the board that side is simply shorter.
    for (size_t i = 0; i < below.rows.size(); ++i)
      result.push_back(EntryOf(below.rows[i], me->rank + static_cast<int64_t>(i) + 1));
    return result;
  });
}

std::optional<ServicesStore::Opened> ServicesStore::Open(const std::string& player, const std::string& game,
                                                         protocol::ConflictStrategy strategy, int64_t now) {
  (void)now;
  return Transaction([&](SqlConnection& c) -> std::optional<Opened> {
    // The no-op update takes the row's lock on PostgreSQL; SQLite holds the file's write lock.
    if (c.Run("UPDATE saved_games SET head = head WHERE player = ? AND game = ?", {player, game}).affected == 0) {
      // No row yet, so this is the first open of that name, and only now does the limit count.
      SqlResult count = c.Run("SELECT COUNT(*) FROM saved_games WHERE player = ?", {player});
      if (count.rows[0].Int(0) >= limits_.maxSavedGames) return std::nullopt;
      // Another process may have inserted the same row since the update above; DO NOTHING accepts
      // that, and the repeated update then locks the row whoever made it.
      c.Run("INSERT INTO saved_games (player, game, head) VALUES (?, ?, 0) ON CONFLICT (player, game) DO NOTHING",
            {player, game});
      c.Run("UPDATE saved_games SET head = head WHERE player = ? AND game = ?", {player, game});
    }
    SqlResult versions = c.Run(
        "SELECT version, played, saved_at FROM saved_game_versions WHERE player = ? AND game = ? ORDER BY version",
        {player, game});
    if (versions.rows.empty()) return Opened{};
    const SqlRow* chosen = &versions.rows[0];
    // Versions come in ascending order and >= lets the later one win: playtimes 3, 5 and 5 choose
    // the third. The first row is only compared with itself.
    for (const SqlRow& row : versions.rows) {
      // Ties go to the later commit: it was made knowing at least as much.
      const bool better = strategy == protocol::ConflictStrategy::UseLongestPlaytime ? row.Real(1) >= chosen->Real(1)
                                                                                     : row.Int(2) >= chosen->Int(2);
      if (better) chosen = &row;
    }
    const int64_t version = chosen->Int(0);
    if (versions.rows.size() > 1) {
      // Choosing and deleting share one transaction, so an open leaves a single version behind,
      // and a commit based on it replaces it without conflict.
      c.Run("DELETE FROM saved_game_versions WHERE player = ? AND game = ? AND version <> ?", {player, game, version});
    }
    return Opened{version, chosen->Real(1)};
  });
}

std::optional<std::optional<std::string>> ServicesStore::Read(const std::string& player, const std::string& game,
                                                              int64_t version) {
  return Query([&](SqlConnection& c) -> std::optional<std::optional<std::string>> {
    // The first commit raises head from 0 to 1, so no stored version is ever 0; a client sends it
    // when it opened a game without any commit. The inner optional stays empty to say that there
    // is no data, unlike the nullopt for an outdated version.
    if (version == 0) {
      SqlResult any = c.Run("SELECT COUNT(*) FROM saved_game_versions WHERE player = ? AND game = ?", {player, game});
      if (any.rows[0].Int(0) != 0) return std::nullopt;  // committed since it was opened
      return std::optional<std::string>();
    }
    SqlResult r = c.Run("SELECT data FROM saved_game_versions WHERE player = ? AND game = ? AND version = ?",
                        {player, game, version});
    // The version was replaced by a commit or dropped by another open.
    if (r.rows.empty()) return std::nullopt;
    return std::optional<std::string>(r.rows[0].Text(0));
  });
}

ServicesStore::Committed ServicesStore::Commit(const std::string& player, const std::string& game, int64_t base,
                                               const std::string& data, double played, int64_t now) {
  return Transaction([&](SqlConnection& c) {
    Committed result;
    // Raising head reserves the new version number and locks the row, so commits to one game run
    // one after the other and never get the same number.
    if (c.Run("UPDATE saved_games SET head = head + 1 WHERE player = ? AND game = ?", {player, game}).affected == 0) {
      result.outcome = Outcome::Refused;  // never opened
      return result;
    }
    result.version = c.Run("SELECT head FROM saved_games WHERE player = ? AND game = ?", {player, game}).rows[0].Int(0);
    SqlResult versions = c.Run("SELECT version FROM saved_game_versions WHERE player = ? AND game = ?", {player, game});
    // Only when the opened version is all there is does the commit replace it; otherwise someone
    // committed in between, and both wait for the next open.
    const bool alone =
        (versions.rows.empty() && base == 0) || (versions.rows.size() == 1 && versions.rows[0].Int(0) == base);
    // With version 4 stored and base 4, the new version 5 takes its place. With 5 stored and base
    // 4, another device was faster, and 5 and 6 both stay.
    if (alone) {
      c.Run("DELETE FROM saved_game_versions WHERE player = ? AND game = ?", {player, game});
    } else {
      // The base is left out of the count because the new version takes its place and the number
      // waiting does not grow.
      const int64_t others = static_cast<int64_t>(versions.rows.size()) -
                             std::count_if(versions.rows.begin(), versions.rows.end(),
                                           [base](const SqlRow& row) { return row.Int(0) == base; });
      if (others >= limits_.maxVersions) {
        result.outcome = Outcome::Full;  // the head moved on, nothing else did
        return result;
      }
      // The base may already be gone, and then this deletes nothing. With 5 and 6 stored and base
      // 5, version 7 replaces 5 and leaves 6 and 7.
      c.Run("DELETE FROM saved_game_versions WHERE player = ? AND game = ? AND version = ?", {player, game, base});
      result.conflict = true;
    }
    c.Run("INSERT INTO saved_game_versions (player, game, version, data, played, saved_at) VALUES (?, ?, ?, ?, ?, ?)",
          {player, game, result.version, data, played, now});
    return result;
  });
}

ServicesStore::Outcome ServicesStore::Send(const std::string& to, const std::string& from, const std::string& body,
                                           int64_t now) {
  return Transaction([&](SqlConnection& c) {
    // Gives the message its number and locks the recipient's row until the commit, so senders to
    // one player take turns: the count below stays right, and no number becomes visible before a
    // smaller one. A name without an account returns no row.
    SqlResult seq = c.Run("UPDATE accounts SET inbox_seq = inbox_seq + 1 WHERE name = ? RETURNING inbox_seq", {to});
    if (seq.rows.empty()) return Outcome::Refused;
    SqlResult waiting = c.Run("SELECT COUNT(*) FROM inbox WHERE player = ?", {to});
    if (waiting.rows[0].Int(0) >= limits_.maxInbox) return Outcome::Full;  // a gap in the numbers, nothing else
    c.Run("INSERT INTO inbox (player, seq, sender, body, sent_at) VALUES (?, ?, ?, ?, ?)",
          {to, seq.rows[0].Int(0), from, body, now});
    return Outcome::Done;
  });
}

// Strictly after the given number and in ascending order, so passing the last seq received
// continues without a gap or a repeat.
std::vector<ServicesStore::Message> ServicesStore::Inbox(const std::string& player, int64_t after, int64_t count) {
  return Query([&](SqlConnection& c) {
    std::vector<Message> result;
    SqlResult r =
        c.Run("SELECT seq, sender, body, sent_at FROM inbox WHERE player = ? AND seq > ? ORDER BY seq LIMIT ?",
              {player, after, count});
    for (const SqlRow& row : r.rows) result.push_back({row.Int(0), row.Text(1), row.Text(2), row.Int(3)});
    return result;
  });
}

// Includes upTo itself. Messages that came in after the client's read have higher numbers and
// stay. Repeating the call deletes nothing more, and each deleted row makes room under the inbox
// limit that Send checks.
void ServicesStore::Acknowledge(const std::string& player, int64_t upTo) {
  Transaction([&](SqlConnection& c) {
    return c.Run("DELETE FROM inbox WHERE player = ? AND seq <= ?", {player, upTo}).affected;
  });
}

}  // namespace vornak::server
