/*
 * Keeps player values in the preference store under hashed entry names. Getters go through
 * ReadInt, ReadLong or ReadName, which fall back to the field's default when the entry is absent
 * and otherwise unscramble the text. Setters end in WriteValue, which scrambles, stores and then
 * raises the changed signal; the two heal settings take a plain integer path instead. The Add
 * methods read, compute in 64 bits and write back with the added mark. Get and Set lead each field
 * to these same methods, so its limits hold there too.
 */
#include "state/StatsController.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/DebugLog.h"
#include "engine/PreferenceStore.h"
#include "engine/Rounding.h"
#include "engine/StorageError.h"
#include "state/EncryptorDecryptor.h"
#include "state/FormatError.h"

namespace vornak {

namespace {

// What the store returns for an absent value entry; a scrambled text is never this.
constexpr const char* kAbsent = "0";

template <typename T>
T ParseNumber(const std::string& text, const char* key) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use and still reports success, so "12x"
  // would pass as 12 without the end check. A number too large for T sets the error: 3000000000
  // parses as int64_t but fails as int32_t.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    throw FormatError(std::string("entry '") + key + "' does not hold a number");
  }
  return value;
}

// Whole-number input as a player types it: surrounding white space and one leading sign allowed.
std::optional<int32_t> ParseTypedInt(std::string_view text) {
  // isspace is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast.
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // from_chars takes a minus but no plus, so the plus is dropped here: " +5 " is trimmed to "+5"
  // and parsed as 5.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// The array is indexed by the numeric value of the field, so those values have to stay below
// kPlayerFieldCount. Both references are kept, so the store and the log must outlive the
// controller.
StatsController::StatsController(engine::PreferenceStore& store, engine::DebugLog& log) : store_(store), log_(log) {
  for (const PlayerFieldInfo& info : kPlayerFields) {
    if (info.storeKey) entryNames_[static_cast<size_t>(info.field)] = EncryptorDecryptor::GetSha256Hash(info.storeKey);
  }
}

const std::string& StatsController::EntryName(PlayerField field) const {
  return entryNames_[static_cast<size_t>(field)];
}

// The absent marker is looked for before unscrambling, since it is not scrambled text itself. An
// entry that is present but holds no 32-bit number throws FormatError; the default does not stand
// in for it.
int32_t StatsController::ReadInt(PlayerField field) {
  const PlayerFieldInfo& info = InfoOf(field);
  std::string stored = store_.GetString(EntryName(field), kAbsent);
  if (stored == kAbsent) return static_cast<int32_t>(info.defaultNumber);
  return ParseNumber<int32_t>(EncryptorDecryptor::EncryptDecrypt(false, stored), info.storeKey);
}

int64_t StatsController::ReadLong(PlayerField field) {
  const PlayerFieldInfo& info = InfoOf(field);
  std::string stored = store_.GetString(EntryName(field), kAbsent);
  if (stored == kAbsent) return info.defaultNumber;
  return ParseNumber<int64_t>(EncryptorDecryptor::EncryptDecrypt(false, stored), info.storeKey);
}

std::string StatsController::ReadName(PlayerField field) {
  std::string stored = store_.GetString(EntryName(field), kAbsent);
  if (stored == kAbsent) return InfoOf(field).defaultText;
  return EncryptorDecryptor::EncryptDecrypt(false, stored);
}

// Used for the two heal settings: the entry name is hashed, but the value is an unscrambled
// integer, so it pairs with WritePlain and not with WriteInt.
int32_t StatsController::ReadPlain(PlayerField field) {
  return store_.GetInt(EntryName(field), static_cast<int32_t>(InfoOf(field).defaultNumber));
}

// The store comes first: a listener that reads the field back during the signal gets the new
// value, and when the store throws, no change is announced. Writing an equal value still raises
// the signal, as nothing is compared.
void StatsController::WriteValue(PlayerField field, std::string_view text, bool added) {
  store_.SetString(EntryName(field), EncryptorDecryptor::EncryptDecrypt(true, text));
  changed.Emit(Change{field, added});
}

// Serves both number widths and does not check the value against the field. For a 32-bit field the
// caller keeps it in range first, because a longer number would make the next ReadInt throw.
void StatsController::WriteInt(PlayerField field, int64_t value, bool added) {
  WriteValue(field, std::to_string(value), added);
}

void StatsController::WritePlain(PlayerField field, int32_t value) {
  store_.SetInt(EntryName(field), value);
  changed.Emit(Change{field, false});
}

std::optional<std::string> StatsController::ReadText(std::string_view key) {
  std::string stored = store_.GetString(EncryptorDecryptor::GetSha256Hash(key), kAbsent);
  if (stored == kAbsent) return std::nullopt;
  return EncryptorDecryptor::EncryptDecrypt(false, stored);
}

// Raises no changed signal, since a Change can only name a PlayerField.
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
  const int32_t level = ReadInt(PlayerField::Level);
  if (level >= MinLevel && level <= MaxLevel) return level;
  const int32_t repaired = std::clamp(level, MinLevel, MaxLevel);
  // Repaired once per bad value: a store that takes no writes still gets a level the tables can
  // use on every read, without a write and a log line each time.
  if (repairedLevel_ == level) return repaired;
  // Remembered before the write is tried, so that a write that fails counts as handled too.
  repairedLevel_ = level;
  log_.LogError("the stored level " + std::to_string(level) + " is outside " + std::to_string(MinLevel) + " to " +
                std::to_string(MaxLevel) + "; repaired to " + std::to_string(repaired));
  // Written without a change signal: the repair happens inside a read, and every reader already
  // gets the repaired level; it is no new level for leaderboards or milestones.
  try {
    store_.SetString(EntryName(PlayerField::Level), EncryptorDecryptor::EncryptDecrypt(true, std::to_string(repaired)));
  } catch (const engine::StorageError&) {
  }
  return repaired;
}

void StatsController::SetLevel(int32_t value) { WriteInt(PlayerField::Level, value); }

// GetLevel supplies a level within the limits, and the 64-bit sum cannot overflow. MaxLevel is not
// applied here: 3999 plus 5 is stored as 4004, and the next GetLevel returns 4000.
void StatsController::AddLevel(int32_t value) {
  WriteInt(PlayerField::Level, engine::SaturateToInt32(int64_t{GetLevel()} + value), true);
}

// --- Health --------------------------------------------------------------------------------

int64_t StatsController::GetHp() { return ReadLong(PlayerField::Health); }
void StatsController::SetHp(int64_t value) { WriteInt(PlayerField::Health, value); }
// Only the 64-bit range limits the sum; neither zero nor GetMaxHp does, so such limits are up to
// the caller.
void StatsController::AddHp(int64_t value) {
  WriteInt(PlayerField::Health, engine::SaturatingAdd(GetHp(), value), true);
}

// The result is the square of f * level * HpMultiplier. The factor f is 0.1 below level 250, where
// the integer division gives 0, and 1 from 250 on. For level 100, a is 10, b is 450, c is 20250
// and d is 202500.
int64_t StatsController::MaxHpForLevel(int32_t level) {
  float f = level >= 250 ? 1.0f : std::max(static_cast<float>(level / 250), 0.1f);
  float levelF = static_cast<float>(level);
  float m = static_cast<float>(HpMultiplier);
  float a = f * levelF;
  float b = a * m;
  float c = b * m;
  // Float rounding depends on the order of the steps, so regrouping them can change the result.
  // For level 250 the exact product is 126562500, but the nearest float is 126562496.
  float d = c * (f * levelF);
  return engine::RoundToLong(d);
}

int64_t StatsController::GetMaxHp() { return MaxHpForLevel(GetLevel()); }

// --- Energy --------------------------------------------------------------------------------

int32_t StatsController::GetEnergy() { return ReadInt(PlayerField::Energy); }
void StatsController::SetEnergy(int32_t value) { WriteInt(PlayerField::Energy, value); }

// The cap applies to the sum: 490 plus 20 stores 500. A negative value lowers the energy, and
// there is no floor at zero.
void StatsController::AddEnergy(int32_t value) {
  int64_t sum = int64_t{GetEnergy()} + value;
  WriteInt(PlayerField::Energy, engine::SaturateToInt32(std::min<int64_t>(sum, MaxEnergy)), true);
}

// --- Experience and gold -------------------------------------------------------------------

int64_t StatsController::GetExp() { return ReadLong(PlayerField::Experience); }
void StatsController::SetExp(int64_t value) { WriteInt(PlayerField::Experience, value); }

// A loss stops at zero: 30 experience with -50 added stores 0. The added mark is set for losses as
// well.
void StatsController::AddExp(int64_t value) {
  int64_t sum = engine::SaturatingAdd(GetExp(), value);
  WriteInt(PlayerField::Experience, sum <= 0 ? 0 : sum, true);
}

int64_t StatsController::GetGold() { return ReadLong(PlayerField::Gold); }
void StatsController::SetGold(int64_t value) { WriteInt(PlayerField::Gold, value); }

// Has the same floor as AddExp, so a caller that must refuse a price above the balance has to
// compare it with GetGold first.
void StatsController::AddGold(int64_t value) {
  int64_t sum = engine::SaturatingAdd(GetGold(), value);
  WriteInt(PlayerField::Gold, sum <= 0 ? 0 : sum, true);
}

// --- Lifetime counters ---------------------------------------------------------------------

int32_t StatsController::GetFights() { return ReadInt(PlayerField::Fights); }
void StatsController::SetFights(int32_t value) { WriteInt(PlayerField::Fights, value); }
// Widening before the + 1 keeps a counter at the 32-bit maximum from overflowing. It stays at that
// maximum, though the write and the signal still happen. The ruin and task counters work alike.
void StatsController::AddFight() {
  int32_t fights = engine::SaturateToInt32(int64_t{GetFights()} + 1);
  WriteInt(PlayerField::Fights, fights, true);
}

int32_t StatsController::GetRuinsDiscovered() { return ReadInt(PlayerField::Ruins); }
void StatsController::SetRuinsDiscovered(int32_t value) { WriteInt(PlayerField::Ruins, value); }
void StatsController::AddRuinDiscovered() {
  int32_t ruins = engine::SaturateToInt32(int64_t{GetRuinsDiscovered()} + 1);
  WriteInt(PlayerField::Ruins, ruins, true);
}

int32_t StatsController::GetTasksCompleted() { return ReadInt(PlayerField::TasksCompleted); }
void StatsController::SetTasksCompleted(int32_t value) { WriteInt(PlayerField::TasksCompleted, value); }
void StatsController::AddTaskCompleted() {
  int32_t tasks = engine::SaturateToInt32(int64_t{GetTasksCompleted()} + 1);
  WriteInt(PlayerField::TasksCompleted, tasks, true);
}

// --- Current task --------------------------------------------------------------------------

int32_t StatsController::TasksInitiated() { return ReadInt(PlayerField::TaskStarted); }
void StatsController::SetTasksInitiated() { WriteInt(PlayerField::TaskStarted, 1); }
int32_t StatsController::GetCurrentTaskKills() { return ReadInt(PlayerField::TaskKills); }
void StatsController::SetCurrentTaskKills(int32_t value) { WriteInt(PlayerField::TaskKills, value); }
// Clears the count alone; the target, monster and item of the task stay as they are.
void StatsController::ResetTaskKills() { WriteInt(PlayerField::TaskKills, 0); }

// Stops at the target: with a target of 10, the kill after 9 stores 10, and further ones neither
// write nor signal. With a target of 0 nothing is counted. Since kills is below a 32-bit target,
// adding 1 stays in range.
void StatsController::AddCurrentTaskKill() {
  int32_t kills = GetCurrentTaskKills();
  if (kills < GetCurrentTaskMonstersCount()) WriteInt(PlayerField::TaskKills, int64_t{kills} + 1, true);
}

int32_t StatsController::GetCurrentTaskMonstersCount() { return ReadInt(PlayerField::TaskKillTarget); }
void StatsController::SetCurrentTaskMonstersCount(int32_t value) { WriteInt(PlayerField::TaskKillTarget, value); }
std::string StatsController::GetCurrentTaskMonster() { return ReadName(PlayerField::TaskMonster); }
void StatsController::SetCurrentTaskMonster(std::string_view name) { WriteValue(PlayerField::TaskMonster, name); }
std::string StatsController::GetCurrentTaskItem() { return ReadName(PlayerField::TaskItem); }
void StatsController::SetCurrentTaskItem(std::string_view name) { WriteValue(PlayerField::TaskItem, name); }
int32_t StatsController::GetCurrentTaskItemLevel() { return ReadInt(PlayerField::TaskItemLevel); }
void StatsController::SetCurrentTaskItemLevel(int32_t value) { WriteInt(PlayerField::TaskItemLevel, value); }

// --- Attack and defence --------------------------------------------------------------------

int32_t StatsController::GetEquipmentAttack() { return ReadInt(PlayerField::Attack); }
int32_t StatsController::GetAttack() { return engine::SaturateToInt32(int64_t{5} * GetLevel() + GetEquipmentAttack()); }
// Stores the equipment part alone, so GetAttack then returns five per level more than the value
// given here.
void StatsController::SetAttack(int32_t value) { WriteInt(PlayerField::Attack, value); }
int32_t StatsController::GetDefence() { return ReadInt(PlayerField::Defence); }
void StatsController::SetDefence(int32_t value) { WriteInt(PlayerField::Defence, value); }

// --- Terms of service ----------------------------------------------------------------------

bool StatsController::CheckTOS() { return ReadInt(PlayerField::TermsAccepted) == 1; }
void StatsController::AcceptTOS(bool active) { WriteInt(PlayerField::TermsAccepted, active ? 1 : 0); }

// --- Automatic healing ---------------------------------------------------------------------

int32_t StatsController::GetAutoHealValue() { return ReadPlain(PlayerField::AutoHealPercent); }

// The clamp follows the parse: "150" stores 100 and "-5" stores 0, while "3000000000" does not fit
// 32 bits, fails to parse and leaves the setting alone without a signal.
void StatsController::ChangeAutoHealValue(std::string_view text) {
  auto parsed = ParseTypedInt(text);
  if (!parsed) return;
  int32_t value = std::clamp(*parsed, 0, 100);
  WritePlain(PlayerField::AutoHealPercent, value);
}

bool StatsController::GetHealType() { return ReadPlain(PlayerField::HealWithEnergy) == 1; }

void StatsController::ToggleHealType(bool status) { WritePlain(PlayerField::HealWithEnergy, status ? 1 : 0); }

// --- The whole table -----------------------------------------------------------------------

PlayerValue StatsController::Get(PlayerField field) {
  // Numbers are wrapped as int64_t, the one number type that Set takes out of a PlayerValue. There
  // is no default label, so a compiler that checks enum switches can point out a new field without
  // a case.
  switch (field) {
    case PlayerField::Level:
      return int64_t{GetLevel()};
    case PlayerField::Health:
      return GetHp();
    case PlayerField::MaxHealth:
      return GetMaxHp();
    case PlayerField::Energy:
      return int64_t{GetEnergy()};
    case PlayerField::Gold:
      return GetGold();
    case PlayerField::Experience:
      return GetExp();
    case PlayerField::Fights:
      return int64_t{GetFights()};
    case PlayerField::Ruins:
      return int64_t{GetRuinsDiscovered()};
    case PlayerField::TasksCompleted:
      return int64_t{GetTasksCompleted()};
    case PlayerField::Attack:
      return int64_t{GetAttack()};
    case PlayerField::Defence:
      return int64_t{GetDefence()};
    case PlayerField::TaskStarted:
      return int64_t{TasksInitiated()};
    case PlayerField::TaskKills:
      return int64_t{GetCurrentTaskKills()};
    case PlayerField::TaskKillTarget:
      return int64_t{GetCurrentTaskMonstersCount()};
    case PlayerField::TaskMonster:
      return GetCurrentTaskMonster();
    case PlayerField::TaskItem:
      return GetCurrentTaskItem();
    case PlayerField::TaskItemLevel:
      return int64_t{GetCurrentTaskItemLevel()};
    case PlayerField::TermsAccepted:
      return int64_t{CheckTOS() ? 1 : 0};
    case PlayerField::AutoHealPercent:
      return int64_t{GetAutoHealValue()};
    case PlayerField::HealWithEnergy:
      return int64_t{GetHealType() ? 1 : 0};
  }
  throw std::logic_error("unknown player field");
}

// Uses the plain setters, so a change is announced with added false and a restore does not count
// as play.
void StatsController::Set(PlayerField field, const PlayerValue& value) {
  // The lambdas delay std::get until a case is chosen; read up front, it would throw
  // std::bad_variant_access for the text fields. whole narrows without a check, so it expects a
  // number within 32 bits.
  const auto number = [&] { return std::get<int64_t>(value); };
  const auto whole = [&] { return static_cast<int32_t>(std::get<int64_t>(value)); };
  switch (field) {
    case PlayerField::Level:
      return SetLevel(whole());
    case PlayerField::Health:
      return SetHp(number());
    case PlayerField::MaxHealth:
      throw std::logic_error("the maximum health follows from the level");
    case PlayerField::Energy:
      return SetEnergy(whole());
    case PlayerField::Gold:
      return SetGold(number());
    case PlayerField::Experience:
      return SetExp(number());
    case PlayerField::Fights:
      return SetFights(whole());
    case PlayerField::Ruins:
      return SetRuinsDiscovered(whole());
    case PlayerField::TasksCompleted:
      return SetTasksCompleted(whole());
    case PlayerField::Attack:
      return SetAttack(whole());
    case PlayerField::Defence:
      return SetDefence(whole());
    case PlayerField::TaskStarted:
      if (number() == 1) SetTasksInitiated();
      return;
    case PlayerField::TaskKills:
      return SetCurrentTaskKills(whole());
    case PlayerField::TaskKillTarget:
      return SetCurrentTaskMonstersCount(whole());
    case PlayerField::TaskMonster:
      return SetCurrentTaskMonster(std::get<std::string>(value));
    case PlayerField::TaskItem:
      return SetCurrentTaskItem(std::get<std::string>(value));
    case PlayerField::TaskItemLevel:
      return SetCurrentTaskItemLevel(whole());
    case PlayerField::TermsAccepted:
      return AcceptTOS(number() == 1);
    case PlayerField::AutoHealPercent:
      // Goes through text to share the parse and the clamp with typed input.
      return ChangeAutoHealValue(std::to_string(number()));
    case PlayerField::HealWithEnergy:
      return ToggleHealType(number() == 1);
  }
  throw std::logic_error("unknown player field");
}

}  // namespace vornak
