/*
 * Moves the player's state between the device and one saved game. A save turns items and stats
 * into JSON, keeps it in loadedData, opens the saved game and commits the text. A load is a
 * routine that opens and reads into loadedData while it waits for isProcessing to drop;
 * LoadCloudData then checks the text, compares it with the device and offers it, and Restore
 * writes it once the player accepts. Both paths share loadedData and isProcessing, so each way out
 * of the callbacks must clear the flag, or a waiting load never ends.
 */
#include "online/CloudSave.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/Scheduler.h"
#include "items/InventoryText.h"
#include "items/Items.h"
#include "services/Localisation.h"
#include "state/FormatError.h"
#include "state/PlayerFields.h"
#include "state/StatsController.h"
#include "ui/MenuController.h"

namespace vornak {

namespace {

// False means the key is there with a wrong type or a value outside T; a missing key is a success
// that leaves the field's default. A fraction or exponent form such as 5.0 is refused, since JSON
// parsing makes it a float.
template <typename T>
bool ReadNumber(const nlohmann::json& object, const char* key, T& field) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  // Non-negative numbers parse as unsigned, so they are compared unsigned: 3000000000 is refused
  // for an int32_t field but fits int64_t, and a value above the int64_t maximum is caught before
  // any signed conversion could turn it negative. Negative numbers take the signed branch below.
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

// The record's fields beside the two inventories, each bound to its player number; the names
// are the table's cloud names.
using SaveObject = CloudSave::SaveObject;
using RecordMember = std::variant<int32_t SaveObject::*, int64_t SaveObject::*, std::string SaveObject::*>;
struct RecordField {
  PlayerField field;
  RecordMember member;
};
// The row order is also the order in which ToJson writes the keys. A new cloud field needs a
// SaveObject member and a row at its place in kPlayerFields, or the static_assert stops the build.
constexpr RecordField kRecordFields[] = {
    {PlayerField::Level, &SaveObject::level},
    {PlayerField::Health, &SaveObject::hp},
    {PlayerField::Energy, &SaveObject::energy},
    {PlayerField::Gold, &SaveObject::gold},
    {PlayerField::Experience, &SaveObject::exp},
    {PlayerField::Fights, &SaveObject::fights},
    {PlayerField::Ruins, &SaveObject::ruins},
    {PlayerField::TasksCompleted, &SaveObject::tasks},
    {PlayerField::Attack, &SaveObject::atk},
    {PlayerField::Defence, &SaveObject::def},
    {PlayerField::TaskStarted, &SaveObject::taskInit},
    {PlayerField::TaskKills, &SaveObject::taskKills},
    {PlayerField::TaskKillTarget, &SaveObject::taskKillsCount},
    {PlayerField::TaskMonster, &SaveObject::taskMonster},
    {PlayerField::TaskItem, &SaveObject::taskItem},
    {PlayerField::TaskItemLevel, &SaveObject::taskItemLevel},
};

// Every field with a cloud name is bound, in the table's order.
constexpr bool RecordMatchesTheTable() {
  // next counts the rows matched so far. Running out of rows or meeting another field fails inside
  // the loop; rows left over fail at the final comparison.
  size_t next = 0;
  for (const PlayerFieldInfo& info : kPlayerFields) {
    if (!info.cloudName) continue;
    if (next == std::size(kRecordFields) || kRecordFields[next].field != info.field) return false;
    ++next;
  }
  return next == std::size(kRecordFields);
}
static_assert(RecordMatchesTheTable(), "kRecordFields must bind every cloud field of kPlayerFields, in order");

const char* CloudName(const RecordField& f) { return InfoOf(f.field).cloudName; }

// True when the member pointer leads to a std::string. It is a compile-time constant so that if
// constexpr drops the other branch, which would not compile for that member type.
template <typename Member>
constexpr bool IsText =
    std::is_same_v<std::decay_t<decltype(std::declval<SaveObject&>().*std::declval<Member>())>, std::string>;

PlayerValue ValueOf(const SaveObject& record, const RecordField& f) {
  return std::visit(
      [&](auto member) -> PlayerValue {
        if constexpr (IsText<decltype(member)>) {
          return record.*member;
        } else {
          // Both integer widths leave as int64_t, the one number type that Assign reads back; the
          // braces would reject a member type that could lose digits here.
          return int64_t{record.*member};
        }
      },
      f.member);
}

// The value comes from the player's numbers, so it fits the member.
void Assign(SaveObject& record, const RecordField& f, const PlayerValue& value) {
  std::visit(
      [&](auto member) {
        auto& field = record.*member;
        if constexpr (IsText<decltype(member)>) {
          field = std::get<std::string>(value);
        } else {
          field = static_cast<std::decay_t<decltype(field)>>(std::get<int64_t>(value));
        }
      },
      f.member);
}

}  // namespace

std::string CloudSave::SaveObject::ToJson() const {
  // ordered_json keeps insertion order, where the plain json type would sort the keys by name. The
  // two inventories go first because they have no row in kRecordFields.
  nlohmann::ordered_json record;
  record["backpack"] = backpack;
  record["equipped"] = equipped;
  for (const RecordField& f : kRecordFields) {
    std::visit([&](const auto& value) { record[CloudName(f)] = value; }, ValueOf(*this, f));
  }
  // A name that is not valid UTF-8 still saves; the bad bytes become replacement characters.
  return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<CloudSave::SaveObject> CloudSave::SaveObject::FromJson(std::string_view text) {
  // With exceptions turned off, broken JSON gives a discarded value, which is not an object and so
  // leaves by the same return as a bare number or array.
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  SaveObject r;
  bool ok = ReadText(parsed, "backpack", r.backpack) && ReadText(parsed, "equipped", r.equipped);
  for (const RecordField& f : kRecordFields) {
    // The first bad field ends the reading, and the partly filled record is dropped rather than
    // returned.
    if (!ok) break;
    ok = std::visit(
        [&](auto member) {
          if constexpr (IsText<decltype(member)>) {
            return ReadText(parsed, CloudName(f), r.*member);
          } else {
            return ReadNumber(parsed, CloudName(f), r.*member);
          }
        },
        f.member);
  }
  if (!ok) return std::nullopt;
  return r;
}

CloudSave::CloudSave(Services services) : services_(services) {}

void CloudSave::Tell(bool forced, const std::string& text) {
  if (forced) services_.menuController.ShowInfoPopup(text);
}

// Reached only for forced requests, so the popup skips Tell. The sign-in is started with silent
// false, and the failed request is not kept: the player has to ask again after signing in.
void CloudSave::LoginFailed() {
  if (signIn_) signIn_(false);
  services_.menuController.ShowInfoPopup(services_.localisation.Get("GOOGLEPLAY_LOGIN_FAILED"));
}

CloudSave::SaveObject CloudSave::BuildSaveObject() {
  SaveObject r;
  r.backpack = services_.items.LoadInventoryToString();
  r.equipped = services_.items.LoadEquippedInventoryToString();
  for (const RecordField& f : kRecordFields) Assign(r, f, services_.stats.Get(f.field));
  return r;
}

// Saving and loading both open through here, so they use the same file name and the same rule for
// conflicting copies.
void CloudSave::OpenSavedGame(std::function<void(SavedGameStatus, SavedGame)> answer) {
  services_.client.OpenWithAutomaticConflictResolution(
      SaveFileName, LocalGameServices::DataSource::ReadCacheOrNetwork,
      LocalGameServices::ConflictResolutionStrategy::UseLongestPlaytime, std::move(answer));
}

void CloudSave::SaveGameToCloud(bool forced) {
  if (!services_.client.IsAuthenticated()) {
    if (forced) LoginFailed();
    return;
  }
  // The text is taken now, so the commit holds the state of this moment even if play goes on while
  // the saved game opens.
  loadedData = BuildSaveObject().ToJson();
  // Set before the open, because an answer delivered inside that call clears the flag; setting it
  // afterwards would leave it stuck. While it is set, LoadFromCloud starts no new read.
  isProcessing = true;
  OpenSavedGame([this, forced](SavedGameStatus status, SavedGame game) { OnFileOpenToSave(status, game, forced); });
}

// A read running at the same time may have emptied the text: then nothing is committed, so an
// empty copy never replaces a good one.
void CloudSave::OnFileOpenToSave(SavedGameStatus status, const SavedGame& game, bool forced) {
  if (status == SavedGameStatus::Success && loadedData) {
    services_.client.CommitUpdate(game, *loadedData,
                                  [this, forced](SavedGameStatus s, SavedGame) { OnGameSave(s, forced); });
    // The flag stays set here: the commit is still running, and OnGameSave clears it.
    return;
  }
  if (status != SavedGameStatus::Success) Tell(forced, "Error opening Saved Game - " + SavedGameStatusName(status));
  isProcessing = false;
}

void CloudSave::OnGameSave(SavedGameStatus status, bool forced) {
  if (status == SavedGameStatus::Success) {
    Tell(forced, services_.localisation.Get("CLOUD_SAVE_SYNCED"));
  } else {
    Tell(forced, "Error Saving - " + SavedGameStatusName(status));
  }
  isProcessing = false;
}

void CloudSave::LoadGameFromCloud(bool forced) {
  if (!services_.client.IsAuthenticated()) {
    if (forced) LoginFailed();
    return;
  }
  LoadFromCloud([this, forced](const std::optional<std::string>& data) { LoadCloudData(data, forced); }, forced);
}

void CloudSave::LoadFromCloud(AfterLoad afterLoadAction, bool forced) {
  // An automatic load that finds a save or read under way is dropped, not queued.
  if (services_.client.IsAuthenticated() && !isProcessing) {
    services_.scheduler.StartRoutine(LoadFromCloudRoutine(std::move(afterLoadAction), forced));
    return;
  }
  if (!forced) return;
  loadedData.reset();
  LoginFailed();
}

// The action is taken by value so that it lives in the coroutine's frame; a reference would dangle
// once LoadFromCloud has returned and the routine is still waiting.
engine::Routine CloudSave::LoadFromCloudRoutine(AfterLoad afterLoadAction, bool forced) {
  isProcessing = true;
  OpenSavedGame([this, forced](SavedGameStatus status, SavedGame game) { OnFileOpenToLoad(status, game, forced); });
  while (isProcessing) co_await engine::WaitFrame{};
  // Failed opens and reads reset loadedData, so the action gets nullopt then and not the text of
  // an earlier save or load.
  afterLoadAction(loadedData);
}

void CloudSave::OnFileOpenToLoad(SavedGameStatus status, const SavedGame& game, bool forced) {
  if (status == SavedGameStatus::Success) {
    services_.client.ReadBinaryData(
        game, [this, forced](SavedGameStatus s, std::optional<std::string> bytes) { OnGameLoad(s, bytes, forced); });
    return;
  }
  Tell(forced, "Error opening Saved Game - " + SavedGameStatusName(status));
  isProcessing = false;
  loadedData.reset();
}

void CloudSave::OnGameLoad(SavedGameStatus status, const std::optional<std::string>& bytes, bool forced) {
  if (status == SavedGameStatus::Success) {
    ProcessCloudData(bytes, forced);
  } else {
    loadedData.reset();
    Tell(forced, "Error loading - " + SavedGameStatusName(status));
  }
  isProcessing = false;
}

// The bytes are the UTF-8 text itself, so the conversion is a copy.
void CloudSave::ProcessCloudData(const std::optional<std::string>& bytes, bool forced) {
  loadedData = bytes;
  if (!bytes) Tell(forced, services_.localisation.Get("CLOUD_SAVE_NOTFOUND"));
}

// Level decides first; experience and fights count only on equal levels, and either one is enough.
// Against a device at level 10 with 500 experience and 3 fights, a cloud record of 10, 400 and 4
// is better, while 9, 9000 and 90 is not. An equal record is not better, so the same state is not
// offered again.
bool CloudSave::IsBetter(const SaveObject& cloud, int32_t level, int64_t exp, int32_t fights) {
  if (cloud.level > level) return true;
  return cloud.level == level && (cloud.exp > exp || cloud.fights > fights);
}

// Both inventory texts are checked before anything is offered, so a restore is never half done.
std::optional<CloudSave::SaveObject> CloudSave::Restorable(const std::string& data) const {
  std::optional<SaveObject> record = SaveObject::FromJson(data);
  // Missing keys read as 0, so an empty object {} parses well and is stopped here by its level of
  // 0.
  if (!record || record->level < 1) return std::nullopt;
  try {
    InventoryText::Unscramble(record->backpack);
    InventoryText::Unscramble(record->equipped);
  } catch (const FormatError&) {
    return std::nullopt;
  }
  return record;
}

void CloudSave::LoadCloudData(const std::optional<std::string>& data, bool forced) {
  // Absent data needs no message at this point: the load callbacks have already told a forced
  // request why there is none.
  if (!data || data->empty()) return;
  std::optional<SaveObject> record = Restorable(*data);
  if (!record) {
    Tell(forced, services_.localisation.Get("DATALOAD_FAILED"));
    return;
  }
  StatsController& s = services_.stats;
  if (!IsBetter(*record, s.GetLevel(), s.GetExp(), s.GetFights())) {
    Tell(forced, services_.localisation.Get("CLOUD_RESTORE_NO_BETTER"));
    return;
  }
  Offer(*record);
}

void CloudSave::Offer(const SaveObject& record) {
  // The dialog's action runs later, so it holds its own copy of the record; the caller's is a
  // local that is gone by then. Automatic loads reach this dialog too.
  services_.menuController.ShowDialog(
      services_.localisation.Format("CLOUD_SAVE_FOUND", {int64_t{record.level}, record.gold}),
      services_.localisation.Get("YES"), [this, record] { Restore(record); });
}

void CloudSave::Restore(const SaveObject& record) {
  StatsController& s = services_.stats;
  // The inventories go first: if either text is refused, none of the player's numbers has been
  // written yet.
  if (!services_.items.LoadInventoryFromString(record.backpack) ||
      !services_.items.LoadEquippedInventoryFromString(record.equipped)) {
    services_.menuController.HideDialogPopup();
    services_.menuController.ShowInfoPopup(services_.localisation.Get("DATALOAD_FAILED"));
    return;
  }
  for (const RecordField& f : kRecordFields) {
    PlayerValue value = ValueOf(record, f);
    // The record holds the whole attack, the store the equipment's part alone. In 64 bits: a
    // huge level must not wrap the stored attack around.
    if (f.field == PlayerField::Attack) {
      // Five attack points per level are taken off: a record with attack 620 at level 100 stores
      // 120. At level 2000000000 with attack 0 the result is -10000000000, which the clamp holds
      // at the int32_t minimum.
      value = std::clamp<int64_t>(int64_t{record.atk} - 5 * int64_t{record.level}, std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max());
    }
    s.Set(f.field, value);  // a task mark of 0 leaves the device's mark as it is
  }
  services_.menuController.HideDialogPopup();
  // Emitted after the last field is set, so a listener reads the complete new state and not a mix
  // of old and new numbers.
  restored.Emit();
  services_.menuController.ShowInfoPopup(services_.localisation.Get("CLOUD_SAVE_RESTORED"));
}

}  // namespace vornak
