#include "state/StatsController.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/DebugLog.h"
#include "engine/PreferenceStore.h"
#include "engine/Rounding.h"
#include "engine/StorageError.h"
#include "engine/widgets/Element.h"
#include "engine/widgets/InputField.h"
#include "online/GPGSIds.h"
#include "online/GameServicesClient.h"
#include "services/Analytics.h"
#include "services/Localisation.h"
#include "state/EncryptorDecryptor.h"
#include "state/FormatError.h"
#include "ui/MenuController.h"

namespace vornak {

namespace {

constexpr const char* kKeyNames[] = {
    "Level",          "Health",           "Energy",
    "Gold",           "Experience",       "StatsFights",
    "StatsRuins",     "TasksInitiaded",   "TasksCompleted",
    "CurrentTaskKills", "CurrentTaskMonstersCount", "CurrentTaskMonster",
    "CurrentTaskItem", "CurrentTaskItemLevel", "Attack",
    "Defence",        "TOS",              "GlobalAutoHeal",
    "GlobalHealType",
};

// What the store returns for an absent value entry; a scrambled text is never this.
constexpr const char* kAbsent = "0";

template <typename T>
T ParseNumber(const std::string& text, const char* key) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    throw FormatError(std::string("entry '") + key + "' does not hold a number");
  }
  return value;
}

// Whole-number input as a player types it: surrounding white space and one leading sign allowed.
std::optional<int32_t> ParseTypedInt(std::string_view text) {
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

static_assert(std::size(kKeyNames) == 19);

StatsController::StatsController(engine::PreferenceStore& store, Analytics& analytics, Localisation& localisation,
                                 GameServicesClient& gameServices, engine::DebugLog& log)
    : store_(store), analytics_(analytics), localisation_(localisation), gameServices_(&gameServices), log_(log) {
  for (size_t i = 0; i < kKeyCount; ++i) entryNames_[i] = EncryptorDecryptor::GetSha256Hash(kKeyNames[i]);
}

void StatsController::Wire(MenuController& menuController, engine::Element& healTypeGold,
                           engine::Element& healTypeEnergy, engine::InputField& healInput) {
  menuController_ = &menuController;
  healTypeGold_ = &healTypeGold;
  healTypeEnergy_ = &healTypeEnergy;
  healInput_ = &healInput;
}

void StatsController::Start() {
  ShowHealType(GetHealType());
  if (healInput_) healInput_->SetTextWithoutNotify(std::to_string(GetAutoHealValue()));
}

const std::string& StatsController::EntryName(Key key) { return entryNames_[key]; }

int32_t StatsController::ReadInt(Key key, int32_t defaultValue) {
  std::string stored = store_.GetString(EntryName(key), kAbsent);
  if (stored == kAbsent) return defaultValue;
  return ParseNumber<int32_t>(EncryptorDecryptor::EncryptDecrypt(false, stored), kKeyNames[key]);
}

int64_t StatsController::ReadLong(Key key, int64_t defaultValue) {
  std::string stored = store_.GetString(EntryName(key), kAbsent);
  if (stored == kAbsent) return defaultValue;
  return ParseNumber<int64_t>(EncryptorDecryptor::EncryptDecrypt(false, stored), kKeyNames[key]);
}

std::string StatsController::ReadName(Key key, std::string_view defaultValue) {
  std::string stored = store_.GetString(EntryName(key), kAbsent);
  if (stored == kAbsent) return std::string(defaultValue);
  return EncryptorDecryptor::EncryptDecrypt(false, stored);
}

void StatsController::WriteValue(Key key, std::string_view text) {
  store_.SetString(EntryName(key), EncryptorDecryptor::EncryptDecrypt(true, text));
}

void StatsController::WriteInt(Key key, int64_t value) { WriteValue(key, std::to_string(value)); }

std::optional<std::string> StatsController::ReadText(std::string_view key) {
  std::string stored = store_.GetString(EncryptorDecryptor::GetSha256Hash(key), kAbsent);
  if (stored == kAbsent) return std::nullopt;
  return EncryptorDecryptor::EncryptDecrypt(false, stored);
}

void StatsController::WriteText(std::string_view key, std::string_view value) {
  store_.SetString(EncryptorDecryptor::GetSha256Hash(key), EncryptorDecryptor::EncryptDecrypt(true, value));
}

int32_t StatsController::ReadSetting(std::string_view key, int32_t defaultValue) {
  return store_.GetInt(EncryptorDecryptor::GetSha256Hash(key), defaultValue);
}

void StatsController::WriteSetting(std::string_view key, int32_t value) {
  store_.SetInt(EncryptorDecryptor::GetSha256Hash(key), value);
}

// --- Level ---------------------------------------------------------------------------------

int32_t StatsController::GetLevel() {
  const int32_t level = ReadInt(kLevel, 1);
  if (level >= minLevel && level <= maxLevel) return level;
  const int32_t repaired = std::clamp(level, minLevel, maxLevel);
  // Repaired once per bad value: a store that takes no writes still gets a level the tables can
  // use on every read, without a write and a log line each time.
  if (repairedLevel_ == level) return repaired;
  repairedLevel_ = level;
  log_.LogError("the stored level " + std::to_string(level) + " is outside " + std::to_string(minLevel) + " to " +
                std::to_string(maxLevel) + "; repaired to " + std::to_string(repaired));
  try {
    WriteInt(kLevel, repaired);
  } catch (const engine::StorageError&) {
  }
  return repaired;
}

void StatsController::SetLevel(int32_t value) {
  WriteInt(kLevel, value);
  gameServices_->ReportScore(GPGSIds::leaderboard_highest_level, value);
}

void StatsController::AddLevel(int32_t value) {
  int32_t level = engine::SaturateToInt32(int64_t{GetLevel()} + value);
  WriteInt(kLevel, level);
  const char* phrase = nullptr;
  switch (level) {
    case 5: phrase = "LEVEL_5"; break;
    case 25: phrase = "LEVEL_25"; break;
    case 100: phrase = "LEVEL_100"; break;
    case 250: phrase = "LEVEL_250"; break;
    case 500: phrase = "LEVEL_500"; break;
    case 999: phrase = "LEVEL_999"; break;
    case 1337: phrase = "LEVEL_1337"; break;
    case 2000: phrase = "LEVEL_2000"; break;
    case 4000: phrase = "LEVEL_3000"; break;  // the top level's phrase has always been named 3000
    default: break;
  }
  if (phrase && menuController_) menuController_->ShowInfoPopup(localisation_.Get(phrase));
}

// --- Health --------------------------------------------------------------------------------

int64_t StatsController::GetHp() { return ReadLong(kHealth, 20); }
void StatsController::SetHp(int64_t value) { WriteInt(kHealth, value); }
void StatsController::addHp(int64_t value) { WriteInt(kHealth, engine::SaturatingAdd(GetHp(), value)); }

int64_t StatsController::MaxHpForLevel(int32_t level) {
  float f = level >= 250 ? 1.0f : std::max(static_cast<float>(level / 250), 0.1f);
  float levelF = static_cast<float>(level);
  float m = static_cast<float>(hpMultiplier);
  float a = f * levelF;
  float b = a * m;
  float c = b * m;
  float d = c * (f * levelF);
  return engine::RoundToLong(d);
}

int64_t StatsController::GetMaxHp() { return MaxHpForLevel(GetLevel()); }

// --- Energy --------------------------------------------------------------------------------

int32_t StatsController::GetEnergy() { return ReadInt(kEnergy, 0); }
void StatsController::SetEnergy(int32_t value) { WriteInt(kEnergy, value); }

void StatsController::AddEnergy(int32_t value) {
  int64_t sum = int64_t{GetEnergy()} + value;
  WriteInt(kEnergy, engine::SaturateToInt32(std::min<int64_t>(sum, maxEnergy)));
}

// --- Experience and gold -------------------------------------------------------------------

int64_t StatsController::GetExp() { return ReadLong(kExperience, 0); }
void StatsController::SetExp(int64_t value) { WriteInt(kExperience, value); }

void StatsController::AddExp(int64_t value) {
  int64_t sum = engine::SaturatingAdd(GetExp(), value);
  WriteInt(kExperience, sum <= 0 ? 0 : sum);
}

int64_t StatsController::GetGold() { return ReadLong(kGold, 1000); }
void StatsController::SetGold(int64_t value) { WriteInt(kGold, value); }

void StatsController::AddGold(int64_t value) {
  int64_t sum = engine::SaturatingAdd(GetGold(), value);
  WriteInt(kGold, sum <= 0 ? 0 : sum);
}

// --- Lifetime counters ---------------------------------------------------------------------

int32_t StatsController::GetFights() { return ReadInt(kFights, 0); }
void StatsController::SetFights(int32_t value) { WriteInt(kFights, value); }
void StatsController::AddFight() {
  int32_t fights = engine::SaturateToInt32(int64_t{GetFights()} + 1);
  WriteInt(kFights, fights);
  gameServices_->ReportScore(GPGSIds::leaderboard_total_fights, fights);
}

int32_t StatsController::GetRuinsDiscovered() { return ReadInt(kRuins, 0); }
void StatsController::SetRuinsDiscovered(int32_t value) { WriteInt(kRuins, value); }
void StatsController::AddRuinDiscovered() {
  int32_t ruins = engine::SaturateToInt32(int64_t{GetRuinsDiscovered()} + 1);
  WriteInt(kRuins, ruins);
  gameServices_->ReportScore(GPGSIds::leaderboard_total_ruins_discovered, ruins);
}

int32_t StatsController::GetTasksCompleted() { return ReadInt(kTasksCompleted, 0); }
void StatsController::SetTasksCompleted(int32_t value) { WriteInt(kTasksCompleted, value); }
void StatsController::AddTaskCompleted() {
  int32_t tasks = engine::SaturateToInt32(int64_t{GetTasksCompleted()} + 1);
  WriteInt(kTasksCompleted, tasks);
  gameServices_->ReportScore(GPGSIds::leaderboard_total_tasks_completed, tasks);
}

// --- Current task --------------------------------------------------------------------------

int32_t StatsController::TasksInitiaded() { return ReadInt(kTasksInitiaded, 0); }
void StatsController::SetTasksInitiaded() { WriteInt(kTasksInitiaded, 1); }
int32_t StatsController::GetCurrentTaskKills() { return ReadInt(kTaskKills, 0); }
void StatsController::SetCurrentTaskKills(int32_t value) { WriteInt(kTaskKills, value); }
void StatsController::ResetTaskKills() { WriteInt(kTaskKills, 0); }

void StatsController::AddCurrentTaskKill() {
  int32_t kills = GetCurrentTaskKills();
  if (kills < GetCurrentTaskMonstersCount()) WriteInt(kTaskKills, int64_t{kills} + 1);
}

int32_t StatsController::GetCurrentTaskMonstersCount() { return ReadInt(kTaskMonstersCount, 100); }
void StatsController::SetCurrentTaskMonstersCount(int32_t value) { WriteInt(kTaskMonstersCount, value); }
std::string StatsController::GetCurrentTaskMonster() { return ReadName(kTaskMonster, "Rat"); }
void StatsController::SetCurrentTaskMonster(std::string_view name) { WriteValue(kTaskMonster, name); }
std::string StatsController::GetCurrentTaskItem() { return ReadName(kTaskItem, "Short sword"); }
void StatsController::SetCurrentTaskItem(std::string_view name) { WriteValue(kTaskItem, name); }
int32_t StatsController::GetCurrentTaskItemLevel() { return ReadInt(kTaskItemLevel, 15); }
void StatsController::SetCurrentTaskItemLevel(int32_t value) { WriteInt(kTaskItemLevel, value); }

// --- Attack and defence --------------------------------------------------------------------

int32_t StatsController::GetEquipmentAttack() { return ReadInt(kAttack, 0); }
int32_t StatsController::GetAttack() {
  return engine::SaturateToInt32(int64_t{5} * GetLevel() + GetEquipmentAttack());
}
void StatsController::SetAttack(int32_t value) { WriteInt(kAttack, value); }
int32_t StatsController::GetDefence() { return ReadInt(kDefence, 0); }
void StatsController::SetDefence(int32_t value) { WriteInt(kDefence, value); }

// --- Terms of service ----------------------------------------------------------------------

bool StatsController::CheckTOS() { return ReadInt(kTos, 0) == 1; }
void StatsController::AcceptTOS(bool active) { WriteInt(kTos, active ? 1 : 0); }

// --- Automatic healing ---------------------------------------------------------------------

int32_t StatsController::GetAutoHealValue() { return store_.GetInt(EntryName(kAutoHeal), 70); }

void StatsController::ChangeAutoHealValue(std::string_view text) {
  auto parsed = ParseTypedInt(text);
  if (!parsed) return;
  int32_t value = std::clamp(*parsed, 0, 100);
  store_.SetInt(EntryName(kAutoHeal), value);
  analytics_.LogEvent("change_auto_heal_value", {{"value", int64_t{value}}});
}

bool StatsController::GetHealType() { return store_.GetInt(EntryName(kHealType), 0) == 1; }

void StatsController::ToggleHealType(bool status) {
  store_.SetInt(EntryName(kHealType), status ? 1 : 0);
  ShowHealType(status);
  analytics_.LogEvent("toggle_heal_type", {{"type", std::string(status ? "energy" : "gold")}});
}

void StatsController::ShowHealType(bool energy) {
  if (healTypeEnergy_) healTypeEnergy_->SetActive(energy);
  if (healTypeGold_) healTypeGold_->SetActive(!energy);
}

bool StatsController::isAuthenticated() const { return gameServices_->IsAuthenticated(); }

}  // namespace vornak
