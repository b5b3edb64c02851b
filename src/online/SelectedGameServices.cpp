/*
 * Routes every game-services call to one of two platforms, reading the stored choice anew each
 * time, so a change takes effect with the next call. Most methods just forward the call and its
 * callback. Authenticate is the exception: a sign-in can change the choice, and its result is
 * settled from both platforms. The page methods fetch the server's data before showing anything,
 * while the local platform handles its own pages.
 */
#include "online/SelectedGameServices.h"

#include "engine/PreferenceStore.h"
#include "services/GameServiceIds.h"

namespace vornak {

SelectedGameServices::SelectedGameServices(LocalGameServices& local, RemoteGameServices& remote,
                                           engine::PreferenceStore& store)
    : local_(local), remote_(remote), store_(store) {}

void SelectedGameServices::SetPages(std::function<void()> achievements, std::function<void()> leaderboards) {
  showAchievements_ = std::move(achievements);
  showLeaderboards_ = std::move(leaderboards);
}

SelectedGameServices::Choice SelectedGameServices::Chosen() const {
  // Anything but "server", a missing key included, means this computer; hence Choose deletes the
  // key rather than storing a second word.
  return store_.GetString(kChoiceKey, "") == "server" ? Choice::Server : Choice::ThisComputer;
}

std::string SelectedGameServices::ChosenName() const { return Chosen() == Choice::Server ? "server" : "local"; }

// Switching only signs out the other side; it signs nobody in on the chosen one. The sign-out
// calls go to the platforms directly, since SignOut here follows the stored choice, which still
// names the old platform at that point.
void SelectedGameServices::Choose(Choice choice) {
  if (choice == Choice::Server) {
    if (local_.IsAuthenticated()) local_.SignOut();
    store_.SetString(kChoiceKey, "server");
  } else {
    if (remote_.IsAuthenticated()) remote_.SignOut();
    store_.DeleteKey(kChoiceKey);
  }
}

void SelectedGameServices::Activate() { local_.Activate(); }

// The sign-in page belongs to the local platform's prompt; a server sign-in made on it switches
// the choice to the server before the page closes, which turns the page's "nothing picked" into
// a success here.
void SelectedGameServices::Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> answer) {
  // Shared by the two routes to the local prompt. It copies the callback because the prompt is
  // answered after this method has returned.
  auto throughPage = [this, answer](SignInInteractivity how) {
    local_.Authenticate(how, [this, answer](SignInStatus status) {
      if (status == SignInStatus::Success) {
        // A local success while the server is chosen means that a local profile was signed in
        // instead, so the choice follows it and any server session is closed.
        if (Chosen() == Choice::Server) Choose(Choice::ThisComputer);
      } else if (Chosen() == Choice::Server && remote_.IsAuthenticated()) {
        status = SignInStatus::Success;
      }
      answer(status);
    });
  };
  if (Chosen() == Choice::ThisComputer) {
    throughPage(interactivity);
    return;
  }
  // A live session is only checked again. Even if the server has ended it, the answer goes
  // straight to the caller and no page opens.
  if (remote_.IsAuthenticated()) {
    remote_.Authenticate([answer](SignInStatus status) { answer(status); });
    return;
  }
  remote_.Authenticate([interactivity, answer, throughPage](SignInStatus status) {
    // The stored session is tried first, without a page. The page opens only when the server side
    // needs a sign-in and prompting is allowed; a server that cannot be reached gives
    // InternalError and opens none, as signing in there would fail too.
    if (status == SignInStatus::UiSignInRequired && interactivity == SignInInteractivity::CanPromptAlways) {
      throughPage(interactivity);
      return;
    }
    answer(status);
  });
}

// The choice itself stays, so the next Authenticate goes to the same platform.
void SelectedGameServices::SignOut() {
  if (Chosen() == Choice::Server) {
    remote_.SignOut();
  } else {
    local_.SignOut();
  }
}

bool SelectedGameServices::IsAuthenticated() const {
  return Chosen() == Choice::Server ? remote_.IsAuthenticated() : local_.IsAuthenticated();
}

void SelectedGameServices::ShowAchievementsUI() {
  if (Chosen() == Choice::ThisComputer) {
    local_.ShowAchievementsUI();
  } else if (remote_.IsAuthenticated()) {
    // The page waits for the answers so that it shows fetched values. It opens even if the fetch
    // failed, with those from the last time. Without a server session the call does nothing.
    remote_.Refresh([this] {
      if (showAchievements_) showAchievements_();
    });
  }
}

void SelectedGameServices::ShowLeaderboardUI() {
  if (Chosen() == Choice::ThisComputer) {
    local_.ShowLeaderboardUI();
  } else if (remote_.IsAuthenticated()) {
    std::vector<std::string> boards;
    for (const char* id :
         {LeaderboardIds::kHighestLevel, LeaderboardIds::kTotalFights, LeaderboardIds::kTotalRuinsDiscovered,
          LeaderboardIds::kTotalTasksCompleted, LeaderboardIds::kTotalExperience})
      boards.emplace_back(id);
    // Nested so that the page opens last: the player's own progress and scores first, then the
    // five boards one after another. Each board is asked for its top three.
    remote_.Refresh([this, boards] {
      remote_.RefreshBoards(boards, kLeadersShown, [this] {
        if (showLeaderboards_) showLeaderboards_();
      });
    });
  }
}

void SelectedGameServices::ReportScore(std::string_view leaderboardId, int64_t score) {
  if (Chosen() == Choice::Server) {
    remote_.ReportScore(leaderboardId, score);
  } else {
    local_.ReportScore(leaderboardId, score);
  }
}

void SelectedGameServices::ReportProgress(std::string_view achievementId, double progress) {
  if (Chosen() == Choice::Server) {
    remote_.ReportProgress(achievementId, progress);
  } else {
    local_.ReportProgress(achievementId, progress);
  }
}

void SelectedGameServices::OpenWithAutomaticConflictResolution(const std::string& name, DataSource source,
                                                               ConflictResolutionStrategy strategy,
                                                               std::function<void(SavedGameStatus, SavedGame)> answer) {
  // The data source matters only to the local platform; the server route has no use for it and
  // drops it.
  if (Chosen() == Choice::Server) {
    remote_.OpenWithAutomaticConflictResolution(name, strategy, std::move(answer));
  } else {
    local_.OpenWithAutomaticConflictResolution(name, source, strategy, std::move(answer));
  }
}

void SelectedGameServices::ReadBinaryData(const SavedGame& game,
                                          std::function<void(SavedGameStatus, std::optional<std::string>)> answer) {
  // The choice at this moment decides, not the one under which the game was opened. The server
  // side refuses a game whose profile id is not its current player's name.
  if (Chosen() == Choice::Server) {
    remote_.ReadBinaryData(game, std::move(answer));
  } else {
    local_.ReadBinaryData(game, std::move(answer));
  }
}

void SelectedGameServices::CommitUpdate(const SavedGame& game, std::string bytes,
                                        std::function<void(SavedGameStatus, SavedGame)> answer) {
  if (Chosen() == Choice::Server) {
    remote_.CommitUpdate(game, std::move(bytes), std::move(answer));
  } else {
    local_.CommitUpdate(game, std::move(bytes), std::move(answer));
  }
}

// Returns a copy, so the caller's map does not change when a later Refresh refills the server's.
// On a server it holds what was last fetched; no request is made here.
std::map<std::string, double> SelectedGameServices::AchievementProgress() const {
  return Chosen() == Choice::Server ? remote_.AchievementProgress() : local_.AchievementProgress();
}

std::map<std::string, int64_t> SelectedGameServices::LeaderboardScores() const {
  return Chosen() == Choice::Server ? remote_.LeaderboardScores() : local_.LeaderboardScores();
}

std::string SelectedGameServices::PlayerName() const {
  // The session has to be tested because the remote side still knows the name after a sign-out.
  if (Chosen() == Choice::Server) return remote_.IsAuthenticated() ? remote_.Player() : "";
  auto profile = local_.CurrentProfile();
  return profile ? profile->name : "";
}

}  // namespace vornak
