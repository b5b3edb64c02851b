/*
 * Keeps player profiles and their data as JSON files under one folder, and answers sign-in and
 * saved-game requests through callbacks. Signing in sets current_, and the score, achievement and
 * saved-game calls then work on that profile's folder. A saved game has to be opened first: the
 * open call hands out a SavedGame bound to the profile, and reading and committing check it before
 * touching the disk. Callbacks go through Deliver, which runs them from a scheduled routine.
 * Storage exceptions are caught and logged, and the saved-game calls also turn them into
 * InternalError.
 */
#include "online/LocalGameServices.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/Base64.h"
#include "engine/DataFolder.h"
#include "engine/Hex.h"
#include "engine/DebugLog.h"
#include "engine/Routine.h"
#include "engine/Scheduler.h"
#include "engine/StorageError.h"

namespace vornak {

namespace {

// On disk a profile is profiles/<id>/profile.json with its achievements, leaderboards and saved
// games beside it, while the remembered file sits in the root folder and holds one profile id.
constexpr const char* kProfilesFolder = "profiles";
constexpr const char* kProfileFile = "profile.json";
constexpr const char* kRememberedFile = "remembered";
constexpr const char* kAchievementsFile = "achievements.json";
constexpr const char* kLeaderboardsFile = "leaderboards.json";

// A profile's folder name spells its name's bytes in hex, so no text typed by the player ever
// becomes a path component.
std::string ProfileIdOf(std::string_view name) { return "p" + engine::LowerHex(name); }

// Accepts just the form ProfileIdOf produces: 'p' followed by whole pairs of lower-case hex
// digits, so the length is odd and at least 3. The name "Al" gives "p416c", which has 5 characters
// and passes; "p416" has 4 and fails.
bool ValidProfileId(std::string_view id) {
  if (id.size() < 3 || id.size() % 2 == 0 || id.front() != 'p') return false;
  return std::all_of(id.begin() + 1, id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The name becomes part of a file name, so dots and path separators must stay excluded. Widening
// this set would let a name reach outside the profile's folder.
bool ValidSavedGameName(std::string_view name) {
  if (name.empty() || name.size() > 100) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// The "saved-" prefix keeps a saved game called "profile" or "achievements" from landing on the
// profile's own files.
std::string SavedGameFile(std::string_view name) { return "saved-" + std::string(name) + ".json"; }

// The callback is a by-value parameter so that it lives in the coroutine frame across the wait.
engine::Routine AnswerNextFrame(std::function<void()> answer) {
  co_await engine::WaitFrame{};
  answer();
}

}  // namespace

LocalGameServices::LocalGameServices(engine::Scheduler& scheduler, engine::DebugLog& log, std::filesystem::path folder)
    : scheduler_(scheduler), log_(log), folder_(std::move(folder)) {}

std::filesystem::path LocalGameServices::DefaultFolder() {
  return DefaultFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

// Takes the two variables as arguments, so the result depends on nothing else. "/data" gives
// "/data/vornak-cloud"; a null, empty or relative first argument falls through to home, and
// without a home the path is relative to the working directory.
std::filesystem::path LocalGameServices::DefaultFolder(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && *xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute()) {
    return std::filesystem::path(xdgDataHome) / "vornak-cloud";
  }
  std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::path(".");
  return base / ".local" / "share" / "vornak-cloud";
}

void LocalGameServices::SetPages(std::function<void()> achievements, std::function<void()> leaderboards) {
  showAchievements_ = std::move(achievements);
  showLeaderboards_ = std::move(leaderboards);
}

// Callers must capture what the answer needs by value, because the request's locals are gone when
// it runs.
void LocalGameServices::Deliver(std::function<void()> answer) {
  scheduler_.StartRoutine(AnswerNextFrame(std::move(answer)));
}

// Works on bytes with explicit ranges, so the result doesn't depend on the locale and a multi-byte
// UTF-8 letter is refused. The empty check must stay ahead of front() and back().
bool LocalGameServices::ValidProfileName(std::string_view name) {
  if (name.empty() || name.size() > kMaxProfileNameBytes || name.front() == ' ' || name.back() == ' ') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '_';
  });
}

std::filesystem::path LocalGameServices::ProfileFolder(const std::string& id) const {
  return folder_ / kProfilesFolder / id;
}

// The id is checked before a path is built from it, which matters because ids also come from the
// remembered file and from the sign-in page. Filesystem errors count as "does not exist".
bool LocalGameServices::ProfileExists(const std::string& id) const {
  std::error_code error;
  return ValidProfileId(id) && std::filesystem::is_regular_file(ProfileFolder(id) / kProfileFile, error);
}

std::vector<LocalGameServices::Profile> LocalGameServices::Profiles() const {
  std::vector<Profile> profiles;
  // With an error code, a profiles folder that can't be opened yields an empty range instead of an
  // exception, so the list is simply empty before the first profile is created.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / kProfilesFolder, error)) {
    const std::string id = entry.path().filename().string();
    if (!ProfileExists(id)) continue;
    try {
      engine::DataFolder profile(entry.path());
      auto record = nlohmann::json::parse(profile.Read(kProfileFile));
      const std::string name = record.at("name").get<std::string>();
      // The name inside the record must spell the folder's own id; a folder renamed by hand or a
      // record with an edited name is left out of the list.
      if (ProfileIdOf(name) == id) profiles.push_back({id, name});
    } catch (const std::exception& e) {
      log_.LogError("game services: profile " + id + " is unreadable: " + e.what());
    }
  }
  std::sort(profiles.begin(), profiles.end(), [](const Profile& a, const Profile& b) { return a.name < b.name; });
  return profiles;
}

std::optional<LocalGameServices::Profile> LocalGameServices::CreateProfile(std::string_view name) {
  if (!ValidProfileName(name)) return std::nullopt;
  const std::string id = ProfileIdOf(name);
  // Existence is judged by profile.json, so a folder without that file doesn't block the name.
  // Names differing in case are separate profiles: "Al" is p416c and "al" is p616c. Creating a
  // profile doesn't sign in to it.
  if (ProfileExists(id)) return std::nullopt;
  try {
    engine::DataFolder profile(ProfileFolder(id));
    profile.Write(kProfileFile, nlohmann::json{{"name", std::string(name)}}.dump());
  } catch (const std::exception& e) {
    log_.LogError(std::string("game services: a profile could not be created: ") + e.what());
    return std::nullopt;
  }
  return Profile{id, std::string(name)};
}

// Looks the id up on disk again at each call, so it can return nullopt while current_ is set, if
// the profile's record has since vanished or become unreadable. CurrentProfileFolder makes no such
// check.
std::optional<LocalGameServices::Profile> LocalGameServices::CurrentProfile() const {
  if (!current_) return std::nullopt;
  for (const Profile& profile : Profiles()) {
    if (profile.id == *current_) return profile;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> LocalGameServices::CurrentProfileFolder() const {
  if (!current_) return std::nullopt;
  return ProfileFolder(*current_);
}

std::optional<std::string> LocalGameServices::RememberedProfile() const {
  try {
    engine::DataFolder root(folder_);
    if (!root.Exists(kRememberedFile)) return std::nullopt;
    std::string id = root.Read(kRememberedFile);
    // An id whose profile no longer exists, or text that isn't a valid id, is treated as nothing
    // remembered.
    if (ProfileExists(id)) return id;
  } catch (const std::exception& e) {
    log_.LogError(std::string("game services: the remembered profile is unreadable: ") + e.what());
  }
  return std::nullopt;
}

// Memory is set before the disk is written, so a failed write is logged and the player is still
// signed in for this session.
void LocalGameServices::SignInTo(const std::string& profileId) {
  current_ = profileId;
  try {
    engine::DataFolder(folder_).Write(kRememberedFile, profileId);
  } catch (const std::exception& e) {
    log_.LogError(std::string("game services: the profile could not be remembered: ") + e.what());
  }
}

// Tries three sources in order: the profile already signed in, the remembered one, then the
// prompt. The first two answer without showing a page.
void LocalGameServices::Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> answer) {
  if (current_) {
    Deliver([answer] { answer(SignInStatus::Success); });
    return;
  }
  if (std::optional<std::string> remembered = RememberedProfile()) {
    const std::string id = *remembered;
    // current_ is set inside the delivered answer, so IsAuthenticated stays false until that later
    // frame, just before the caller hears of the success. The captured this means the object must
    // outlive the pending routine.
    Deliver([this, id, answer] {
      current_ = id;
      answer(SignInStatus::Success);
    });
    return;
  }
  const bool mayPrompt = interactivity == SignInInteractivity::CanPromptAlways ||
                         (interactivity == SignInInteractivity::CanPromptOnce && !promptDeclined_);
  // Without a remembered profile a silent attempt fails: it never puts a page in the player's way.
  if (interactivity == SignInInteractivity::CanPromptOnce || !mayPrompt || !prompt_) {
    Deliver([answer] { answer(SignInStatus::UiSignInRequired); });
    return;
  }
  // Nothing is answered until the page calls back. An id without an existing profile is handled
  // like a cancel, so current_ is never set from an unchecked choice.
  prompt_([this, answer](std::optional<std::string> chosen) {
    if (chosen && ProfileExists(*chosen)) {
      SignInTo(*chosen);
      Deliver([answer] { answer(SignInStatus::Success); });
    } else {
      promptDeclined_ = true;
      Deliver([answer] { answer(SignInStatus::Canceled); });
    }
  });
}

// Clears current_ first, so the player is signed out even when deleting the remembered file fails.
void LocalGameServices::SignOut() {
  current_.reset();
  try {
    engine::DataFolder(folder_).Delete(kRememberedFile);
  } catch (const std::exception& e) {
    log_.LogError(std::string("game services: the remembered profile could not be forgotten: ") + e.what());
  }
}

void LocalGameServices::ShowAchievementsUI() {
  if (current_ && showAchievements_) showAchievements_();
}

void LocalGameServices::ShowLeaderboardUI() {
  if (current_ && showLeaderboards_) showLeaderboards_();
}

// Returns nullopt both when signed out and when the file doesn't exist. Storage errors may throw,
// so callers keep this inside their try block.
std::optional<std::string> LocalGameServices::ReadProfileFile(const std::string& file) const {
  if (!current_) return std::nullopt;
  engine::DataFolder profile(ProfileFolder(*current_));
  if (!profile.Exists(file)) return std::nullopt;
  return profile.Read(file);
}

// Precondition: current_ is set, since it is dereferenced unchecked. Callers return early when
// signed out.
void LocalGameServices::WriteProfileFile(const std::string& file, const std::string& content) const {
  engine::DataFolder(ProfileFolder(*current_)).Write(file, content);
}

namespace {

// Reads a JSON object; an unreadable file, or one whose object is not of the expected shape, is
// renamed aside so the next write cannot hide it.
nlohmann::json ReadObject(const std::optional<std::string>& text, const std::filesystem::path& folder,
                          const std::string& file, engine::DebugLog& log,
                          bool (*shapeFits)(const nlohmann::json&) = nullptr) {
  if (!text) return nlohmann::json::object();
  // Parsing without exceptions yields a discarded value for bad JSON, which is_object() rejects,
  // so broken syntax and a wrong shape take the same path below.
  auto parsed = nlohmann::json::parse(*text, nullptr, false);
  if (parsed.is_object() && (!shapeFits || shapeFits(parsed))) return parsed;
  try {
    const std::string aside = engine::DataFolder(folder).MoveAside(file, "unreadable");
    log.LogError("game services: " + (folder / file).string() + " was unreadable and is kept as " +
                 (folder / aside).string());
  } catch (const std::exception& e) {
    log.LogError("game services: " + (folder / file).string() +
                 " is unreadable and could not be set aside: " + e.what());
    // Rethrowing stops the caller before its write, which would otherwise replace the unreadable
    // file that couldn't be moved.
    throw;
  }
  return nlohmann::json::object();
}

// {"versions": [{"data": BASE64, "played": SECONDS, "saved": N}, ...]}, as CommitUpdate writes it.
bool IsSavedGame(const nlohmann::json& record) {
  auto versions = record.find("versions");
  if (versions == record.end() || !versions->is_array()) return false;
  for (const nlohmann::json& version : *versions) {
    if (!version.is_object()) return false;
    auto data = version.find("data");
    if (data == version.end() || !data->is_string() || !engine::Base64Decode(data->get<std::string>())) return false;
    if (auto played = version.find("played"); played != version.end() && !played->is_number()) return false;
    if (auto saved = version.find("saved"); saved != version.end() && !saved->is_number_integer()) return false;
  }
  return true;
}

}  // namespace

void LocalGameServices::ReportScore(std::string_view leaderboardId, int64_t score) {
  if (!current_) return;  // signed out: nobody to keep it for
  try {
    const std::string file = kLeaderboardsFile;
    nlohmann::json scores = ReadObject(ReadProfileFile(file), ProfileFolder(*current_), file, log_);
    const std::string id(leaderboardId);
    // Only a higher score is stored: with 500 on file, 450 and 500 return without a write and 620
    // replaces it. A stored value that isn't an integer is overwritten.
    if (scores.contains(id) && scores[id].is_number_integer() && scores[id].get<int64_t>() >= score) return;
    scores[id] = score;
    WriteProfileFile(file, scores.dump());
  } catch (const std::exception& e) {
    log_.LogError(std::string("game services: a score was not kept: ") + e.what());
  }
}

void LocalGameServices::ReportProgress(std::string_view achievementId, double progress) {
  // Written as a negated comparison so that NaN is refused along with negative values; every
  // comparison with NaN is false.
  if (!current_ || !(progress >= 0.0)) return;
  // Clamped before comparing, so a report of 130 is stored as 100 and later reports can't raise it
  // further.
  progress = std::min(progress, kAchievementUnlocked);
  try {
    const std::string file = kAchievementsFile;
    nlohmann::json achievements = ReadObject(ReadProfileFile(file), ProfileFolder(*current_), file, log_);
    const std::string id(achievementId);
    if (achievements.contains(id) && achievements[id].is_number() && achievements[id].get<double>() >= progress) {
      return;
    }
    achievements[id] = progress;
    WriteProfileFile(file, achievements.dump());
  } catch (const std::exception& e) {
    log_.LogError(std::string("game services: achievement progress was not kept: ") + e.what());
  }
}

// Signed out or without a file, the "{}" fallback gives an empty map. Unlike ReportProgress, this
// leaves a malformed file where it is, and it skips entries that aren't numbers.
std::map<std::string, double> LocalGameServices::AchievementProgress() const {
  std::map<std::string, double> result;
  try {
    auto parsed = nlohmann::json::parse(ReadProfileFile(kAchievementsFile).value_or("{}"), nullptr, false);
    if (!parsed.is_object()) return result;
    for (const auto& [id, value] : parsed.items()) {
      if (value.is_number()) result[id] = value.get<double>();
    }
  } catch (const std::exception& e) {
    log_.LogError(std::string("game services: achievements unreadable: ") + e.what());
  }
  return result;
}

std::map<std::string, int64_t> LocalGameServices::LeaderboardScores() const {
  std::map<std::string, int64_t> result;
  try {
    auto parsed = nlohmann::json::parse(ReadProfileFile(kLeaderboardsFile).value_or("{}"), nullptr, false);
    if (!parsed.is_object()) return result;
    for (const auto& [id, value] : parsed.items()) {
      // A fractional value such as 12.5 is skipped here, matching ReportScore, which compares
      // integers only.
      if (value.is_number_integer()) result[id] = value.get<int64_t>();
    }
  } catch (const std::exception& e) {
    log_.LogError(std::string("game services: scores unreadable: ") + e.what());
  }
  return result;
}

// The profile comparison stops a game opened under one profile from being used after another signs
// in.
bool LocalGameServices::UsableSavedGame(const SavedGame& game) const {
  return current_ && game.isOpen && game.profileId == *current_ && ValidSavedGameName(game.name);
}

// The file keeps every version it was given; opening settles on one by the strategy and drops the
// others, so a read and a commit always see that one.
void LocalGameServices::OpenWithAutomaticConflictResolution(const std::string& name, DataSource,
                                                            ConflictResolutionStrategy strategy,
                                                            std::function<void(SavedGameStatus, SavedGame)> answer) {
  if (!current_) {
    Deliver([answer] { answer(SavedGameStatus::AuthenticationError, {}); });
    return;
  }
  if (!ValidSavedGameName(name)) {
    Deliver([answer] { answer(SavedGameStatus::BadInputError, {}); });
    return;
  }
  // Filled in before the disk is looked at, so a name with no file yet still opens successfully,
  // with 0 seconds played, and can be committed to.
  SavedGame game{*current_, name, 0.0, true};
  SavedGameStatus status = SavedGameStatus::Success;
  try {
    const std::string file = SavedGameFile(name);
    if (std::optional<std::string> text = ReadProfileFile(file)) {
      nlohmann::json record = ReadObject(text, ProfileFolder(*current_), file, log_, IsSavedGame);
      // The conditional produces a temporary copy whose life this reference extends, so chosen can
      // point into it until the block ends.
      const nlohmann::json& versions = record.contains("versions") ? record["versions"] : nlohmann::json::array();
      const nlohmann::json* chosen = nullptr;
      for (const nlohmann::json& version : versions) {
        if (!version.is_object() || !version.value("data", nlohmann::json()).is_string()) continue;
        if (!chosen) {
          chosen = &version;
        } else if (strategy == ConflictResolutionStrategy::UseLongestPlaytime) {
          if (version.value("played", 0.0) > chosen->value("played", 0.0)) chosen = &version;
        } else if (version.value("saved", int64_t{0}) > chosen->value("saved", int64_t{0})) {
          chosen = &version;
        }
      }
      if (chosen) {
        game.playedSeconds = chosen->value("played", 0.0);
        // Collapsing the list to the chosen version is what lets ReadBinaryData take index 0. With
        // a single version the file is left alone.
        if (versions.size() > 1)
          WriteProfileFile(file, nlohmann::json{{"versions", nlohmann::json::array({*chosen})}}.dump());
      }
    }
  } catch (const std::exception& e) {
    log_.LogError(std::string("game services: a saved game could not be opened: ") + e.what());
    status = SavedGameStatus::InternalError;
  }
  // On failure the caller gets a default SavedGame, whose isOpen is false, so later reads and
  // commits refuse it.
  Deliver([answer, status, game] { answer(status, status == SavedGameStatus::Success ? game : SavedGame{}); });
}

void LocalGameServices::ReadBinaryData(const SavedGame& game,
                                       std::function<void(SavedGameStatus, std::optional<std::string>)> answer) {
  // A profile mismatch is reported as an authentication error first, leaving BadInputError for a
  // game that isn't open or has a bad name.
  if (!current_ || game.profileId != *current_) {
    Deliver([answer] { answer(SavedGameStatus::AuthenticationError, std::nullopt); });
    return;
  }
  if (!UsableSavedGame(game)) {
    Deliver([answer] { answer(SavedGameStatus::BadInputError, std::nullopt); });
    return;
  }
  SavedGameStatus status = SavedGameStatus::Success;
  // Stays empty with a Success status when there is no file or no version, so callers must check
  // the optional as well as the status.
  std::optional<std::string> bytes;
  try {
    const std::string file = SavedGameFile(game.name);
    if (std::optional<std::string> text = ReadProfileFile(file)) {
      nlohmann::json record = ReadObject(text, ProfileFolder(*current_), file, log_, IsSavedGame);
      if (record.contains("versions") && record["versions"].is_array() && !record["versions"].empty()) {
        bytes = engine::Base64Decode(record["versions"][0].value("data", std::string()));
        if (!bytes) status = SavedGameStatus::InternalError;
      }
    }
  } catch (const std::exception& e) {
    log_.LogError(std::string("game services: a saved game could not be read: ") + e.what());
    status = SavedGameStatus::InternalError;
    bytes.reset();
  }
  Deliver([answer, status, bytes] { answer(status, bytes); });
}

void LocalGameServices::CommitUpdate(const SavedGame& game, std::string bytes,
                                     std::function<void(SavedGameStatus, SavedGame)> answer) {
  if (!current_ || game.profileId != *current_) {
    Deliver([answer] { answer(SavedGameStatus::AuthenticationError, {}); });
    return;
  }
  if (!UsableSavedGame(game)) {
    Deliver([answer] { answer(SavedGameStatus::BadInputError, {}); });
    return;
  }
  SavedGameStatus status = SavedGameStatus::Success;
  try {
    // The whole file is replaced by this one version, and the played time is copied from the
    // opened game.
    nlohmann::json version{{"data", engine::Base64Encode(bytes)}, {"played", game.playedSeconds}, {"saved", 1}};
    WriteProfileFile(SavedGameFile(game.name), nlohmann::json{{"versions", nlohmann::json::array({version})}}.dump());
  } catch (const std::exception& e) {
    log_.LogError(std::string("game services: a saved game could not be written: ") + e.what());
    status = SavedGameStatus::InternalError;
  }
  Deliver([answer, status, game] { answer(status, game); });
}

}  // namespace vornak
