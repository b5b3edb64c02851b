#include "online/CloudSave.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Scheduler.h"
#include "items/InventoryText.h"
#include "items/Items.h"
#include "services/Localisation.h"
#include "state/FormatError.h"
#include "state/StatsController.h"
#include "ui/MenuController.h"

namespace vornak {

namespace {

template <typename T>
bool ReadNumber(const nlohmann::json& object, const char* key, T& field) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  if (it->is_number_unsigned()) {
    const auto value = it->get<uint64_t>();
    if (value > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
    field = static_cast<T>(value);
    return true;
  }
  if (!it->is_number_integer()) return false;
  const auto value = it->get<int64_t>();
  if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) return false;
  field = static_cast<T>(value);
  return true;
}

bool ReadText(const nlohmann::json& object, const char* key, std::string& field) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_string()) return false;
  field = it->get<std::string>();
  return true;
}

}  // namespace

std::string CloudSave::SaveObject::ToJson() const {
  nlohmann::ordered_json record;
  record["backpack"] = backpack;
  record["equipped"] = equipped;
  record["level"] = level;
  record["hp"] = hp;
  record["energy"] = energy;
  record["gold"] = gold;
  record["exp"] = exp;
  record["fights"] = fights;
  record["ruins"] = ruins;
  record["tasks"] = tasks;
  record["atk"] = atk;
  record["def"] = def;
  record["taskInit"] = taskInit;
  record["taskKills"] = taskKills;
  record["taskKillsCount"] = taskKillsCount;
  record["taskMonster"] = taskMonster;
  record["taskItem"] = taskItem;
  record["taskItemLevel"] = taskItemLevel;
  // A name that is not valid UTF-8 still saves; the bad bytes become replacement characters.
  return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<CloudSave::SaveObject> CloudSave::SaveObject::FromJson(std::string_view text) {
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  SaveObject r;
  const bool ok = ReadText(parsed, "backpack", r.backpack) && ReadText(parsed, "equipped", r.equipped) &&
                  ReadNumber(parsed, "level", r.level) && ReadNumber(parsed, "hp", r.hp) &&
                  ReadNumber(parsed, "energy", r.energy) && ReadNumber(parsed, "gold", r.gold) &&
                  ReadNumber(parsed, "exp", r.exp) && ReadNumber(parsed, "fights", r.fights) &&
                  ReadNumber(parsed, "ruins", r.ruins) && ReadNumber(parsed, "tasks", r.tasks) &&
                  ReadNumber(parsed, "atk", r.atk) && ReadNumber(parsed, "def", r.def) &&
                  ReadNumber(parsed, "taskInit", r.taskInit) && ReadNumber(parsed, "taskKills", r.taskKills) &&
                  ReadNumber(parsed, "taskKillsCount", r.taskKillsCount) &&
                  ReadText(parsed, "taskMonster", r.taskMonster) && ReadText(parsed, "taskItem", r.taskItem) &&
                  ReadNumber(parsed, "taskItemLevel", r.taskItemLevel);
  if (!ok) return std::nullopt;
  return r;
}

CloudSave::CloudSave(Services services) : services_(services) {}

void CloudSave::LoginFailed() {
  if (signIn_) signIn_(false);
  services_.menuController.ShowInfoPopup(services_.localisation.Get("GOOGLEPLAY_LOGIN_FAILED"));
}

CloudSave::SaveObject CloudSave::BuildSaveObject() {
  StatsController& s = services_.stats;
  SaveObject r;
  r.backpack = services_.items.LoadInventoryToString();
  r.equipped = services_.items.LoadEquippedInventoryToString();
  r.level = s.GetLevel();
  r.hp = s.GetHp();
  r.energy = s.GetEnergy();
  r.gold = s.GetGold();
  r.exp = s.GetExp();
  r.fights = s.GetFights();
  r.ruins = s.GetRuinsDiscovered();
  r.tasks = s.GetTasksCompleted();
  r.atk = s.GetAttack();
  r.def = s.GetDefence();
  r.taskInit = s.TasksInitiaded();
  r.taskKills = s.GetCurrentTaskKills();
  r.taskKillsCount = s.GetCurrentTaskMonstersCount();
  r.taskMonster = s.GetCurrentTaskMonster();
  r.taskItem = s.GetCurrentTaskItem();
  r.taskItemLevel = s.GetCurrentTaskItemLevel();
  return r;
}

void CloudSave::OpenSavedGame(std::function<void(SavedGameStatus, SavedGame)> answer) {
  services_.client.OpenWithAutomaticConflictResolution(
      m_saveFileName, LocalGameServices::DataSource::ReadCacheOrNetwork,
      LocalGameServices::ConflictResolutionStrategy::UseLongestPlaytime, std::move(answer));
}

void CloudSave::SaveGameToCloud(bool forced) {
  if (!services_.client.IsAuthenticated()) {
    if (forced) LoginFailed();
    return;
  }
  loadedData = BuildSaveObject().ToJson();
  isProcessing = true;
  if (forced) {
    OpenSavedGame([this](SavedGameStatus status, SavedGame game) { OnFileOpenToSave(status, game); });
  } else {
    OpenSavedGame([this](SavedGameStatus status, SavedGame game) { OnFileOpenToSaveSilent(status, game); });
  }
}

// A read running at the same time may have emptied the text: then nothing is committed, so an
// empty copy never replaces a good one.
void CloudSave::OnFileOpenToSave(SavedGameStatus status, const SavedGame& game) {
  if (status == SavedGameStatus::Success && loadedData) {
    services_.client.CommitUpdate(game, *loadedData, [this](SavedGameStatus s, SavedGame) { OnGameSave(s); });
    return;
  }
  if (status == SavedGameStatus::Success) {
    isProcessing = false;
    return;
  }
  services_.menuController.ShowInfoPopup("Error opening Saved Game - " + SavedGameStatusName(status));
  isProcessing = false;
}

void CloudSave::OnFileOpenToSaveSilent(SavedGameStatus status, const SavedGame& game) {
  if (status == SavedGameStatus::Success && loadedData) {
    services_.client.CommitUpdate(game, *loadedData, [this](SavedGameStatus s, SavedGame) { OnGameSaveSilent(s); });
    return;
  }
  isProcessing = false;
}

void CloudSave::OnGameSave(SavedGameStatus status) {
  if (status == SavedGameStatus::Success) {
    services_.menuController.ShowInfoPopup(services_.localisation.Get("CLOUD_SAVE_SYNCED"));
  } else {
    services_.menuController.ShowInfoPopup("Error Saving - " + SavedGameStatusName(status));
  }
  isProcessing = false;
}

void CloudSave::OnGameSaveSilent(SavedGameStatus) { isProcessing = false; }

void CloudSave::LoadGameFromCloud(bool forced) {
  if (!services_.client.IsAuthenticated()) {
    if (forced) LoginFailed();
    return;
  }
  if (forced) {
    LoadFromCloud([this](const std::optional<std::string>& data) { LoadCloudData(data); });
  } else {
    LoadFromCloudSilent([this](const std::optional<std::string>& data) { LoadCloudDataSilent(data); });
  }
}

void CloudSave::LoadFromCloud(AfterLoad afterLoadAction) {
  if (services_.client.IsAuthenticated() && !isProcessing) {
    services_.scheduler.StartRoutine(LoadFromCloudRoutin(std::move(afterLoadAction)));
    return;
  }
  loadedData.reset();
  LoginFailed();
}

void CloudSave::LoadFromCloudSilent(AfterLoad afterLoadAction) {
  if (services_.client.IsAuthenticated() && !isProcessing) {
    services_.scheduler.StartRoutine(LoadFromCloudRoutinSilent(std::move(afterLoadAction)));
  }
}

engine::Routine CloudSave::LoadFromCloudRoutin(AfterLoad afterLoadAction) {
  isProcessing = true;
  OpenSavedGame([this](SavedGameStatus status, SavedGame game) { OnFileOpenToLoad(status, game); });
  while (isProcessing) co_await engine::WaitFrame{};
  afterLoadAction(loadedData);
}

engine::Routine CloudSave::LoadFromCloudRoutinSilent(AfterLoad afterLoadAction) {
  isProcessing = true;
  OpenSavedGame([this](SavedGameStatus status, SavedGame game) { OnFileOpenToLoadSilent(status, game); });
  while (isProcessing) co_await engine::WaitFrame{};
  afterLoadAction(loadedData);
}

void CloudSave::OnFileOpenToLoad(SavedGameStatus status, const SavedGame& game) {
  if (status == SavedGameStatus::Success) {
    services_.client.ReadBinaryData(
        game, [this](SavedGameStatus s, std::optional<std::string> bytes) { OnGameLoad(s, bytes); });
    return;
  }
  services_.menuController.ShowInfoPopup("Error opening Saved Game - " + SavedGameStatusName(status));
  isProcessing = false;
  loadedData.reset();
}

void CloudSave::OnFileOpenToLoadSilent(SavedGameStatus status, const SavedGame& game) {
  if (status == SavedGameStatus::Success) {
    services_.client.ReadBinaryData(
        game, [this](SavedGameStatus s, std::optional<std::string> bytes) { OnGameLoadSilent(s, bytes); });
    return;
  }
  isProcessing = false;
  loadedData.reset();
}

void CloudSave::OnGameLoad(SavedGameStatus status, const std::optional<std::string>& bytes) {
  if (status == SavedGameStatus::Success) {
    ProcessCloudData(bytes);
  } else {
    loadedData.reset();
    services_.menuController.ShowInfoPopup("Error loading - " + SavedGameStatusName(status));
  }
  isProcessing = false;
}

void CloudSave::OnGameLoadSilent(SavedGameStatus status, const std::optional<std::string>& bytes) {
  if (status == SavedGameStatus::Success) {
    ProcessCloudDataSilent(bytes);
  } else {
    loadedData.reset();
  }
  isProcessing = false;
}

// The bytes are the UTF-8 text itself, so the conversion is a copy.
void CloudSave::ProcessCloudData(const std::optional<std::string>& bytes) {
  if (!bytes) {
    loadedData.reset();
    services_.menuController.ShowInfoPopup(services_.localisation.Get("CLOUD_SAVE_NOTFOUND"));
    return;
  }
  loadedData = *bytes;
}

void CloudSave::ProcessCloudDataSilent(const std::optional<std::string>& bytes) { loadedData = bytes; }

bool CloudSave::IsBetter(const SaveObject& cloud, int32_t level, int64_t exp, int32_t fights) {
  if (cloud.level > level) return true;
  return cloud.level == level && (cloud.exp > exp || cloud.fights > fights);
}

// Both inventory texts are checked before anything is offered, so a restore is never half done.
std::optional<CloudSave::SaveObject> CloudSave::Restorable(const std::string& data) const {
  std::optional<SaveObject> record = SaveObject::FromJson(data);
  if (!record || record->level < 1) return std::nullopt;
  try {
    InventoryText::Unscramble(record->backpack);
    InventoryText::Unscramble(record->equipped);
  } catch (const FormatError&) {
    return std::nullopt;
  }
  return record;
}

void CloudSave::LoadCloudData(const std::optional<std::string>& data) {
  if (!data || data->empty()) return;
  std::optional<SaveObject> record = Restorable(*data);
  if (!record) {
    services_.menuController.ShowInfoPopup(services_.localisation.Get("DATALOAD_FAILED"));
    return;
  }
  StatsController& s = services_.stats;
  if (!IsBetter(*record, s.GetLevel(), s.GetExp(), s.GetFights())) {
    services_.menuController.ShowInfoPopup(services_.localisation.Get("CLOUD_RESTORE_NO_BETTER"));
    return;
  }
  Offer(*record);
}

void CloudSave::LoadCloudDataSilent(const std::optional<std::string>& data) {
  if (!data || data->empty()) return;
  std::optional<SaveObject> record = Restorable(*data);
  if (!record) return;
  StatsController& s = services_.stats;
  if (IsBetter(*record, s.GetLevel(), s.GetExp(), s.GetFights())) Offer(*record);
}

void CloudSave::Offer(const SaveObject& record) {
  services_.menuController.ShowDialog(
      services_.localisation.Format("CLOUD_SAVE_FOUND", {int64_t{record.level}, record.gold}),
      services_.localisation.Get("YES"), [this, record] { Restore(record); });
}

void CloudSave::Restore(const SaveObject& record) {
  StatsController& s = services_.stats;
  if (!services_.items.LoadInventoryFromString(record.backpack) ||
      !services_.items.LoadEquippedInventoryFromString(record.equipped)) {
    services_.menuController.HideDialogPopup();
    services_.menuController.ShowInfoPopup(services_.localisation.Get("DATALOAD_FAILED"));
    return;
  }
  s.SetLevel(record.level);
  s.SetHp(record.hp);
  s.SetEnergy(record.energy);
  s.SetGold(record.gold);
  s.SetExp(record.exp);
  s.SetFights(record.fights);
  s.SetRuinsDiscovered(record.ruins);
  // In 64 bits: a huge level must not wrap the stored attack around.
  const int64_t attack = int64_t{record.atk} - 5 * int64_t{record.level};
  s.SetAttack(static_cast<int32_t>(
      std::clamp<int64_t>(attack, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
  s.SetDefence(record.def);
  if (record.taskInit == 1) s.SetTasksInitiaded();
  s.SetTasksCompleted(record.tasks);
  s.SetCurrentTaskKills(record.taskKills);
  s.SetCurrentTaskMonster(record.taskMonster);
  s.SetCurrentTaskMonstersCount(record.taskKillsCount);
  s.SetCurrentTaskItem(record.taskItem);
  s.SetCurrentTaskItemLevel(record.taskItemLevel);
  services_.menuController.HideDialogPopup();
  restored.Emit();
  services_.menuController.ShowInfoPopup(services_.localisation.Get("CLOUD_SAVE_RESTORED"));
}

}  // namespace vornak
