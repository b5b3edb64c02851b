/*
 * Fills and shows three panels of one overlay: a sign-in page, a list of achievements and a list
 * of leaderboards. Each Show method sets its texts, discards the old rows, builds new ones from
 * templates and the client's data, and then makes its panel the only active one. A sign-in is
 * pending for as long as signInDone_ holds a callback. Picking or creating a profile, closing the
 * page or asking for another sign-in all end in FinishSignIn, which empties signInDone_ before
 * calling it.
 */
#include "online/ServicePages.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/widgets/Button.h"
#include "engine/widgets/Element.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/LayoutLoader.h"
#include "engine/widgets/ScrollArea.h"
#include "online/LocalGameServices.h"
#include "services/AchievementReporter.h"
#include "services/GameServiceIds.h"
#include "services/Localisation.h"

namespace vornak {

namespace {

// The pointers are not owned, so the strings behind them must outlive each Title.
struct Title {
  const char* id;
  const char* phrase;
  int64_t threshold;  // 0: no number in the title
};

// Rows appear in the order pushed here: first the families, which bring their own thresholds, then
// single achievements whose 0 selects the plain phrase.
std::vector<Title> AchievementTitles() {
  std::vector<Title> titles;
  auto family = [&titles](std::span<const AchievementReporter::Achievement> list, const char* phrase) {
    for (const auto& a : list) titles.push_back({a.id, phrase, a.threshold});
  };
  family(AchievementReporter::FightAchievements(), "ACH_FIGHT");
  family(AchievementReporter::RuinAchievements(), "ACH_RUINS");
  family(AchievementReporter::TaskAchievements(), "ACH_TASKS");
  family(AchievementReporter::LevelAchievements(), "ACH_LEVEL");
  family(AchievementReporter::UpgradeCountAchievements(), "ACH_UPGRADE_COUNT");
  titles.push_back({AchievementIds::kGhastlySet100, "ACH_GHASTLY_SET", 0});
  titles.push_back({AchievementIds::kUpgradeItem, "ACH_UPGRADE_ITEM", 0});
  titles.push_back({AchievementIds::kOnlineVersion, "ACH_ONLINE_VERSION", 0});
  return titles;
}

constexpr Title kLeaderboards[] = {{LeaderboardIds::kHighestLevel, "LB_HIGHEST_LEVEL", 0},
                                   {LeaderboardIds::kTotalFights, "LB_TOTAL_FIGHTS", 0},
                                   {LeaderboardIds::kTotalRuinsDiscovered, "LB_TOTAL_RUINS", 0},
                                   {LeaderboardIds::kTotalTasksCompleted, "LB_TOTAL_TASKS", 0},
                                   {LeaderboardIds::kTotalExperience, "LB_TOTAL_EXPERIENCE", 0}};

engine::Element& Rows(engine::Element& panel, const char* list) { return *panel.Get<engine::ScrollArea>(list).content; }

void SetLabel(engine::Element& parent, const char* path, std::string text) {
  parent.Get<engine::Label>(path).SetText(std::move(text));
}

}  // namespace

ServicePages::ServicePages(engine::Element& overlay, const engine::LayoutLoader& layout, LocalGameServices& client,
                           Localisation& localisation)
    : overlay_(overlay),
      layout_(layout),
      client_(client),
      localisation_(localisation),
      signIn_(overlay.Find("SignIn")),
      achievements_(overlay.Find("Achievements")),
      leaderboards_(overlay.Find("Leaderboards")) {
  // A missing template is found here, when the pages are built, rather than when a player first
  // opens the page that needs it.
  for (const char* row : {"ProfileRow", "AchievementRow", "LeaderboardRow"}) {
    if (!layout_.HasTemplate(row)) throw std::out_of_range(std::string("ServiceOverlay has no template ") + row);
  }
  signIn_.Get<engine::Button>("Create").AddListener([this] { CreateProfile(); });
  signIn_.Get<engine::Button>("Cancel").AddListener([this] { Close(); });
  achievements_.Get<engine::Button>("Close").AddListener([this] { Close(); });
  leaderboards_.Get<engine::Button>("Close").AddListener([this] { Close(); });
}

bool ServicePages::IsOpen() const { return overlay_.ActiveSelf(); }

void ServicePages::ShowPanel(engine::Element& panel) {
  for (engine::Element* each : {&signIn_, &achievements_, &leaderboards_}) each->SetActive(each == &panel);
  overlay_.SetActive(true);
}

// Rows hang down from the top with a gap of 16 after each, and the result is the content height so
// far, last gap included. With height 64, index 2 sits at y = -160 and 240 is returned.
float ServicePages::PlaceRow(engine::Element& row, size_t index, float height) {
  row.anchoredPosition = {0.0f, -static_cast<float>(index) * (height + 16.0f)};
  return static_cast<float>(index + 1) * (height + 16.0f);
}

void ServicePages::ShowSignIn(SignInDone done) {
  // A second request while the page is open replaces the first, which counts as cancelled.
  if (signInDone_) FinishSignIn(std::nullopt);
  signInDone_ = std::move(done);
  SetLabel(signIn_, "Title", localisation_.Get("SIGN_IN_TITLE"));
  SetLabel(signIn_, "Create/Text", localisation_.Get("SIGN_IN_CREATE"));
  SetLabel(signIn_, "Cancel/Text", localisation_.Get("CANCEL"));
  SetLabel(signIn_, "Message", "");
  auto& name = signIn_.Get<engine::InputField>("NewName");
  name.placeholder = localisation_.Get("SIGN_IN_NEW_PROFILE");
  name.SetTextWithoutNotify("");
  FillProfiles();
  ShowPanel(signIn_);
}

void ServicePages::FillProfiles() {
  engine::Element& rows = Rows(signIn_, "Profiles");
  rows.RemoveAllChildren();
  float height = 0.0f;
  size_t index = 0;
  for (const LocalGameServices::Profile& profile : client_.Profiles()) {
    engine::Element& row = layout_.Instantiate("ProfileRow", rows, "Profile" + std::to_string(index));
    SetLabel(row, "Name", profile.name);
    const std::string id = profile.id;
    // The click comes after the loop is over, so the listener keeps its own copy of the id. The
    // template's root must itself be a Button, or the cast throws std::bad_cast.
    dynamic_cast<engine::Button&>(row).AddListener([this, id] { PickProfile(id); });
    height = PlaceRow(row, index++, row.sizeDelta.y);
  }
  // The content is at least as tall as the scroll area: in an area of 400, rows that need 240 give
  // 400 and rows that need 800 give 800.
  rows.sizeDelta.y = std::max(height, signIn_.Find("Profiles").sizeDelta.y);
  // An empty list says how to make the first profile.
  engine::Element& empty = signIn_.Find("Empty");
  empty.SetActive(index == 0);
  SetLabel(signIn_, "Empty",
           index == 0 ? localisation_.Format("SIGN_IN_EMPTY", {localisation_.Get("SIGN_IN_CREATE")}) : "");
}

void ServicePages::CreateProfile() {
  const std::string name = signIn_.Get<engine::InputField>("NewName").Text();
  std::optional<LocalGameServices::Profile> profile = client_.CreateProfile(name);
  // A refused name leaves the page open and signInDone_ pending, so the player can try another.
  if (!profile) {
    SetLabel(signIn_, "Message", localisation_.Get("SIGN_IN_BAD_NAME"));
    return;
  }
  PickProfile(profile->id);
}

void ServicePages::PickProfile(const std::string& profileId) { FinishSignIn(profileId); }

// The callback is moved out, the member cleared and the overlay hidden before the call. The
// callback may therefore open a new page itself; clearing or hiding afterwards would wipe out that
// new request.
void ServicePages::FinishSignIn(std::optional<std::string> profileId) {
  SignInDone done = std::move(signInDone_);
  // A moved-from std::function is in an unspecified state, and Close and ShowSignIn test this
  // member to see whether a sign-in is pending.
  signInDone_ = nullptr;
  overlay_.SetActive(false);
  if (done) done(std::move(profileId));
}

void ServicePages::ShowAchievements() {
  SetLabel(achievements_, "Title", localisation_.Get("ACHIEVEMENTS_TITLE"));
  SetLabel(achievements_, "Close/Text", localisation_.Get("CLOSE"));
  const std::map<std::string, double> progress = client_.AchievementProgress();
  engine::Element& rows = Rows(achievements_, "List");
  rows.RemoveAllChildren();
  float height = 0.0f;
  size_t index = 0;
  for (const Title& title : AchievementTitles()) {
    engine::Element& row = layout_.Instantiate("AchievementRow", rows, "Achievement" + std::to_string(index));
    SetLabel(
        row, "Title",
        title.threshold > 0 ? localisation_.Format(title.phrase, {title.threshold}) : localisation_.Get(title.phrase));
    SetLabel(row, "Threshold",
             title.threshold > 0 ? localisation_.Format("ACH_THRESHOLD", {title.threshold}) : std::string());
    // An achievement without an entry is still listed, at 0 percent.
    auto it = progress.find(title.id);
    const double percent = it == progress.end() ? 0.0 : it->second;
    // The cast drops the fraction, so 99.7 shows as 99%; the unlocked test below uses the full
    // value.
    SetLabel(row, "Progress", std::to_string(static_cast<int64_t>(percent)) + "%");
    SetLabel(row, "Unlocked",
             percent >= LocalGameServices::kAchievementUnlocked ? localisation_.Get("ACH_UNLOCKED") : "");
    height = PlaceRow(row, index++, row.sizeDelta.y);
  }
  rows.sizeDelta.y = std::max(height, achievements_.Find("List").sizeDelta.y);
  // Back to the top, since the list may have been left scrolled.
  rows.anchoredPosition.y = 0.0f;
  ShowPanel(achievements_);
}

void ServicePages::ShowLeaderboards() {
  SetLabel(leaderboards_, "Title", localisation_.Get("LEADERBOARDS_TITLE"));
  SetLabel(leaderboards_, "Close/Text", localisation_.Get("CLOSE"));
  const std::map<std::string, int64_t> scores = client_.LeaderboardScores();
  engine::Element& rows = Rows(leaderboards_, "List");
  rows.RemoveAllChildren();
  size_t index = 0;
  for (const Title& board : kLeaderboards) {
    engine::Element& row = layout_.Instantiate("LeaderboardRow", rows, "Leaderboard" + std::to_string(index));
    SetLabel(row, "Title", localisation_.Get(board.phrase));
    auto it = scores.find(board.id);
    // A dash marks a board without a score, as distinct from a real score of 0.
    SetLabel(row, "Score", it == scores.end() ? "-" : std::to_string(it->second));
    PlaceRow(row, index++, row.sizeDelta.y);
  }
  ShowPanel(leaderboards_);
}

// A pending sign-in has to end through FinishSignIn, because hiding the overlay alone would leave
// its caller without an answer.
void ServicePages::Close() {
  if (signInDone_) {
    FinishSignIn(std::nullopt);
    return;
  }
  overlay_.SetActive(false);
}

bool ServicePages::BackPressed() {
  if (!IsOpen()) return false;
  Close();
  return true;
}

}  // namespace vornak
