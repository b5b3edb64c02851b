/*
 * Turns phrase names into player-visible text. Load parses one JSON table per language into
 * tables_; Get then reads the current language from the preference store on each call and searches
 * that table, then the English one. Format and FormatText put arguments into such a text through
 * FormatOrKeep, which falls back to the raw text. The language name is stored scrambled under a
 * hashed entry name, so reading and writing it both go through EncryptorDecryptor. Until Load has
 * succeeded there are no tables and Get returns the phrase name itself.
 */
#include "services/Localisation.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/DataError.h"
#include "engine/DebugLog.h"
#include "engine/JsonFile.h"
#include "engine/PreferenceStore.h"
#include "state/EncryptorDecryptor.h"
#include "state/FormatError.h"

namespace vornak {

namespace {

using PhraseTable = std::map<std::string, std::string>;

// Throws DataError at the first entry that does not fit, so a table is returned whole or not at
// all.
PhraseTable ParseTable(const std::filesystem::path& file, const std::string& language) {
  const std::string where = file.string();
  const nlohmann::json json = engine::ReadJsonFile(file);
  if (!json.is_object()) throw engine::DataError(where + ": the phrase table must be a JSON object");

  const auto languageEntry = json.find("language");
  // The type is checked before get<std::string>(), which would otherwise throw the JSON library's
  // own exception instead of a DataError that names the file.
  if (languageEntry == json.end() || !languageEntry->is_string())
    throw engine::DataError(where + ": entry \"language\" must be a text");
  // Catches a file saved under the wrong name, such as a French table in German.json.
  if (languageEntry->get<std::string>() != language)
    throw engine::DataError(where + ": entry \"language\" is \"" + languageEntry->get<std::string>() +
                            "\" but the file is the " + language + " table");

  const auto phrases = json.find("phrases");
  if (phrases == json.end() || !phrases->is_object())
    throw engine::DataError(where + ": entry \"phrases\" must be an object of phrase name to text");

  PhraseTable table;
  for (const auto& [name, text] : phrases->items()) {
    if (!text.is_string()) throw engine::DataError(where + ": phrase \"" + name + "\" must be a text");
    table.emplace(name, text.get<std::string>());
  }
  return table;
}

}  // namespace

// Each name serves three ends: the file stem Load looks for ("French" gives French.json), the key
// in tables_ and the "language" entry the file must carry. Change one only together with its file.
const std::vector<std::string>& Localisation::LanguageNames() {
  static const std::vector<std::string> names{"English", "French", "Polish",  "Portuguese",
                                              "Spanish", "German", "Russian", "Italian"};
  return names;
}

Localisation::Localisation(engine::PreferenceStore& store, engine::DebugLog& log)
    : store_(store), log_(log), languageEntry_(EncryptorDecryptor::GetSha256Hash("Language")) {}

void Localisation::Load(const std::filesystem::path& folder) {
  // decltype keeps the std::less<> comparator of tables_, which the move at the end needs and
  // which lets Table search by string_view.
  decltype(tables_) loaded;
  for (const std::string& language : LanguageNames()) {
    const std::filesystem::path file = folder / (language + ".json");
    std::error_code error;
    // The error_code overload does not throw; a file whose status cannot be read counts as absent.
    if (!std::filesystem::is_regular_file(file, error)) {
      if (language == DefaultLanguage)
        throw engine::DataError(file.string() + ": missing; the English phrase table is required");
      continue;
    }
    loaded.emplace(language, ParseTable(file, language));
  }
  // Only a fully valid set replaces what was there.
  tables_ = std::move(loaded);
}

// A phrase whose text is empty counts as found and is returned empty, without trying English.
std::string Localisation::Get(std::string_view phraseName) const {
  // The inner maps use the default comparator, so find needs a real std::string here.
  const std::string name(phraseName);
  for (const auto* table : {Table(GetCurrentLanguage()), Table(DefaultLanguage)}) {
    if (table == nullptr) continue;
    if (const auto phrase = table->find(name); phrase != table->end()) return phrase->second;
  }
  return name;
}

std::string Localisation::Format(std::string_view phraseName, const std::vector<Argument>& args) const {
  return FormatOrKeep(Get(phraseName), args, "phrase " + std::string(phraseName));
}

std::string Localisation::FormatText(std::string_view formatText, const std::vector<Argument>& args) const {
  return FormatOrKeep(formatText, args, "text \"" + std::string(formatText) + "\"");
}

std::string Localisation::FormatOrKeep(std::string_view text, const std::vector<Argument>& args,
                                       std::string_view what) const {
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  store.reserve(args.size(), 0);
  // Arguments are added by position: the first answers {0}, the second {1}. With one argument,
  // "{1}" raises format_error, whereas an argument the text leaves unused is accepted.
  for (const Argument& arg : args) std::visit([&store](const auto& value) { store.push_back(value); }, arg);
  try {
    return fmt::vformat(fmt::string_view(text.data(), text.size()), store);
  } catch (const fmt::format_error& error) {
    // A translation that does not match its arguments shows its raw text; the player still gets
    // a message and the log tells us which phrase to fix.
    log_.LogError(fmt::format("localisation: {} does not fit its {} argument(s): {}", what, args.size(), error.what()));
    return std::string(text);
  }
}

// The result may name a language without a table; Get copes because Table then returns nullptr.
std::string Localisation::GetCurrentLanguage() const {
  if (!store_.HasKey(languageEntry_)) return DefaultLanguage;
  const std::string stored = store_.GetString(languageEntry_, "");
  try {
    std::string name = EncryptorDecryptor::EncryptDecrypt(false, stored);
    return name.empty() ? std::string(DefaultLanguage) : name;
  } catch (const FormatError& error) {
    // This runs on each lookup, so the same bad value is logged once; a different bad value is
    // logged again.
    if (stored != reportedBadEntry_) {
      reportedBadEntry_ = stored;
      log_.LogError(std::string("localisation: the stored language cannot be read, using English: ") + error.what());
    }
    return DefaultLanguage;
  }
}

void Localisation::SetCurrentLanguage(std::string_view name) {
  // Stored before the signal goes out, so a listener that calls Get already sees the new language.
  // A name that is not UTF-8 throws here, leaving the store untouched and the signal unsent.
  store_.SetString(languageEntry_, EncryptorDecryptor::EncryptDecrypt(true, name));
  languageChanged.Emit();
}

bool Localisation::HasLanguage(std::string_view name) const { return tables_.contains(name); }

// The pointer leads into tables_, so it must not be kept across a successful Load, which replaces
// the map.
const std::map<std::string, std::string>* Localisation::Table(std::string_view language) const {
  const auto table = tables_.find(language);
  return table == tables_.end() ? nullptr : &table->second;
}

}  // namespace vornak
