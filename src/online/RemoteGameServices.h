// The game-services platform on a vornak-services server: sign-in with a name and password (the
// store keeps the server's address, the name and the session token, never the password),
// reports, saved games, leaderboards and the push inbox over HTTP. Every answer arrives on the
// main thread on a later frame. Reports wait in the store, in the order they were made, until the
// server has taken them, so a report made while it cannot be reached is sent when it answers again.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Scheduler.h"
#include "online/LocalGameServices.h"
#include "online/SavedGameStatus.h"
#include "online/ServicesWorker.h"
#include "online/SignInStatus.h"
#include "services/GameServicesClient.h"

namespace vornak {

namespace engine {
class DebugLog;
class PreferenceStore;
}  // namespace engine

class RemoteGameServices final : public GameServicesClient {
 public:
  using SavedGame = LocalGameServices::SavedGame;
  using ConflictResolutionStrategy = LocalGameServices::ConflictResolutionStrategy;
  struct Entry {
    int64_t rank = 0;
    std::string name;
    int64_t score = 0;
  };
  struct Message {
    std::string from;
    std::string body;
  };

  // Stored keys; the outbox is a JSON array of {"kind", "id", "value"} in report order.
  static constexpr const char* kAddressKey = "ServicesServerAddress";
  static constexpr const char* kPlayerKey = "ServicesPlayer";
  static constexpr const char* kTokenKey = "ServicesToken";
  static constexpr const char* kOutboxKey = "ServicesOutbox";
  static constexpr size_t kMaxOutbox = 512;
  static constexpr double kRetrySeconds = 5.0;
  static constexpr double kAnswerPollSeconds = 1.0 / 60.0;

  RemoteGameServices(engine::Scheduler& scheduler, engine::DebugLog& log, engine::PreferenceStore& store);
  ~RemoteGameServices() override;
  // The headless console: every look for answers first waits for the server's replies, so a
  // script prints the same however fast the server is. The window never waits.
  void SetSettleAnswers(bool settle) { settleAnswers_ = settle; }

  // Signs in (creating the account first when asked); the answer carries the server's reason when
  // it refused. The password goes to the server and is forgotten.
  void SignIn(const std::string& address, const std::string& name, const std::string& password, bool createAccount,
              std::function<void(SignInStatus, std::string)> answer);
  // With a stored session: asks the server whether it is still good.
  void Authenticate(std::function<void(SignInStatus)> answer);
  void SignOut();
  bool IsAuthenticated() const override { return signedIn_; }
  std::string Player() const;
  std::string Address() const;

  void ReportScore(std::string_view leaderboardId, int64_t score) override;
  void ReportProgress(std::string_view achievementId, double progress) override;
  size_t WaitingReports() const;
  // Sends what waits, in order, one report after the other; called by itself after a report and
  // every kRetrySeconds while the server cannot be reached.
  void Flush();

  void OpenWithAutomaticConflictResolution(const std::string& name, ConflictResolutionStrategy strategy,
                                           std::function<void(SavedGameStatus, SavedGame)> answer);
  void ReadBinaryData(const SavedGame& game, std::function<void(SavedGameStatus, std::optional<std::string>)> answer);
  void CommitUpdate(const SavedGame& game, std::string bytes, std::function<void(SavedGameStatus, SavedGame)> answer);

  void Leaderboard(const std::string& board, int top, std::function<void(std::vector<Entry>)> answer);
  // The signed-in player's kept progress and best scores, as last fetched by Refresh.
  void Refresh(std::function<void()> done = {});
  const std::map<std::string, double>& AchievementProgress() const { return achievements_; }
  const std::map<std::string, int64_t>& LeaderboardScores() const { return scores_; }
  // The leaders of each board, as last fetched by RefreshBoards.
  void RefreshBoards(std::vector<std::string> boards, int top, std::function<void()> done);
  const std::map<std::string, std::vector<Entry>>& Boards() const { return boards_; }

  // Another player's push message; the sender is the one who sent it, as the server knows it.
  void SendMessage(const std::string& to, const std::string& body, std::function<void(bool)> answer);
  // Fetches the inbox; each message goes to `handler` once, then the server forgets it.
  void PollInbox(std::function<void(const Message&)> handler);

 private:
  void Submit(ServicesWorker::Request request, ServicesWorker::Answer answer);
  void PumpAnswers();
  std::string PlayerPath() const;
  void Queue(const char* kind, std::string_view id, const nlohmann::json& value);
  void SessionLost();

  engine::Scheduler& scheduler_;
  engine::DebugLog& log_;
  engine::PreferenceStore& store_;
  ServicesWorker worker_;
  bool signedIn_ = false;
  bool sending_ = false;
  bool refreshAfterSending_ = false;
  bool settleAnswers_ = false;
  engine::TimerHandle pump_ = 0;
  engine::TimerHandle retry_ = 0;
  std::map<std::string, double> achievements_;
  std::map<std::string, int64_t> scores_;
  std::map<std::string, std::vector<Entry>> boards_;
};

}  // namespace vornak
