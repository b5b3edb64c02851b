// Everything the game-services server keeps, as operations on the database: accounts and
// sessions, failed sign-ins, achievements, leaderboards, saved games and the push inbox. Each
// operation is one transaction (run again when the engine asks for it), so any number of server
// processes may share one database.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "protocol/ServicesProtocol.h"
#include "server/ConnectionPool.h"

namespace vornak::server {

class ServicesStore {
 public:
  struct Limits {
    int64_t maxSavedGames = 16;  // per player
    int64_t maxVersions = 8;     // versions of one saved game waiting for an open to settle them
    int64_t maxInbox = 100;      // undelivered messages per player
    int64_t maxAchievements = 256;
    int64_t maxLeaderboards = 64;
  };
  struct Entry {
    int64_t rank = 0;  // 1 is the best
    std::string player;
    int64_t score = 0;
  };
  struct Opened {
    int64_t version = 0;  // 0: nothing committed yet
    double played = 0.0;
  };
  struct Message {
    int64_t seq = 0;
    std::string from;
    std::string body;
    int64_t sentAt = 0;
  };
  enum class Outcome { Done, Refused, Full };

  ServicesStore(ConnectionPool& pool, Limits limits) : pool_(pool), limits_(limits) {}

  // Accounts and sessions. A session is known by the hash of its token only.
  bool CreateAccount(const std::string& name, const std::string& passwordHash, int64_t now);
  std::optional<std::string> PasswordHash(const std::string& name);
  void CreateSession(const std::string& tokenHash, const std::string& player, int64_t expiresAt);
  std::optional<std::string> SessionPlayer(const std::string& tokenHash, int64_t now);
  void DeleteSession(const std::string& tokenHash);
  int64_t DeleteExpiredSessions(int64_t now);

  // Failed sign-ins, counted per subject ("account:NAME", "address:IP") in the database so every
  // process sharing it sees the same count. A count older than `window` starts again from zero.
  struct Failures {
    int64_t failures = 0;
    int64_t lastFailure = 0;
  };
  Failures FailuresOf(const std::string& subject, int64_t now, int64_t window);
  void RecordFailure(const std::string& subject, int64_t now, int64_t window);
  void ClearFailures(const std::string& subject);

  // Progress never goes down; the answer is what is kept. nullopt: the player has too many.
  std::optional<double> ReportProgress(const std::string& player, const std::string& achievement, double progress);
  std::map<std::string, double> Achievements(const std::string& player);
  // A score is kept only when it beats the player's best; the answer is the best kept.
  struct Best {
    int64_t score = 0;
    bool improved = false;
  };
  std::optional<Best> ReportScore(const std::string& board, const std::string& player, int64_t score, int64_t now);
  std::map<std::string, int64_t> Scores(const std::string& player);
  std::vector<Entry> Top(const std::string& board, int64_t count);
  std::optional<Entry> Rank(const std::string& board, const std::string& player);
  // `count` players on either side of the player, the player in the middle.
  std::vector<Entry> Around(const std::string& board, const std::string& player, int64_t count);

  // Saved games. Opening settles on one version by the strategy and drops the others; a commit
  // whose opened version is no longer the only one keeps both sides for the next open to settle.
  std::optional<Opened> Open(const std::string& player, const std::string& game, protocol::ConflictStrategy strategy,
                             int64_t now);
  // nullopt: that version is gone (settled away); a present optional with no text: never committed.
  std::optional<std::optional<std::string>> Read(const std::string& player, const std::string& game, int64_t version);
  struct Committed {
    Outcome outcome = Outcome::Done;
    int64_t version = 0;
    bool conflict = false;
  };
  Committed Commit(const std::string& player, const std::string& game, int64_t base, const std::string& data,
                   double played, int64_t now);

  // Push inbox: the sender is always the signed-in player who sent it.
  Outcome Send(const std::string& to, const std::string& from, const std::string& body, int64_t now);
  std::vector<Message> Inbox(const std::string& player, int64_t after, int64_t count);
  void Acknowledge(const std::string& player, int64_t upTo);

 private:
  template <typename F>
  auto Transaction(F&& body);
  template <typename F>
  auto Query(F&& body);
  Entry EntryOf(const SqlRow& row, int64_t rank) const;

  ConnectionPool& pool_;
  Limits limits_;
};

}  // namespace vornak::server
