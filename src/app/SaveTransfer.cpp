// Export and import of the whole save; the file format is described in README.md.
#include "app/SaveTransfer.h"

#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/DataFolder.h"
#include "engine/Hex.h"
#include "engine/StorageError.h"
#include "items/InventoryText.h"
#include "state/InventoryFiles.h"
#include "state/EncryptorDecryptor.h"
#include "state/FormatError.h"

namespace vornak {

// The + 1 steps over the first character of each constant, which gives the names without a slash
// that Contents::files uses as keys. Collect, Parse and the save folder share these spellings.
const char* const SaveTransfer::kFiles[2] = {InventoryFiles::Backpack + 1, InventoryFiles::Equipped + 1};

namespace {

// SHA-256 yields 32 bytes, written as two hex digits each: 64. IsEntryName holds the names of
// store entries to the same length.
constexpr size_t kChecksumDigits = 64;
// 64 shifted left by 20 bits is 67,108,864 bytes. Import refuses only what is larger, so a file of
// exactly this size still goes on to Parse.
constexpr uintmax_t kLargestSave = 64u << 20;

// Gives lower-case digits, and Parse compares them character by character, so a header carrying
// the same checksum in capitals does not match.
std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  return engine::LowerHex(digest, sizeof digest);
}

// The checks below rely on this not returning: after a failed test they would otherwise go on to
// use a missing key or a value of the wrong type.
[[noreturn]] void Damaged(const std::string& why) {
  throw SaveTransfer::Refused(SaveTransfer::Problem::Damaged, "the file is damaged: " + why);
}

bool IsEntryName(const std::string& name) {
  return name.size() == kChecksumDigits &&
         std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The entry's stored value, checked as the game will read it: a text entry is always scrambled.
engine::PreferenceStore::Value EntryValue(const nlohmann::json& entry, const std::string& name) {
  // The caller has already made sure of "name", so a size of 2 leaves room for exactly one value.
  // An entry with both "text" and "int" fails the first test, and one with "name", "text" and a
  // third key fails the second.
  const bool hasText = entry.contains("text");
  const bool hasInt = entry.contains("int");
  if (hasText == hasInt || entry.size() != 2) Damaged("entry " + name + " must hold one \"text\" or one \"int\"");
  if (hasText) {
    const nlohmann::json& text = entry["text"];
    if (!text.is_string()) Damaged("entry " + name + " has a \"text\" that is not a string");
    try {
      // Run only for the FormatError it may throw. The result is dropped, and the text is returned
      // as the file had it, still scrambled, because that is the form the store keeps.
      EncryptorDecryptor::EncryptDecrypt(false, text.get_ref<const std::string&>());
    } catch (const FormatError&) {
      Damaged("entry " + name + " does not hold a stored value");
    }
    return text.get<std::string>();
  }
  const nlohmann::json& number = entry["int"];
  if (!number.is_number_integer() || number.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
      number.get<int64_t>() > std::numeric_limits<int32_t>::max())
    Damaged("entry " + name + " has an \"int\" that is not a 32-bit whole number");
  return static_cast<int32_t>(number.get<int64_t>());
}

// The reference points into `body`, so it must not outlive the parsed document; Parse copies it
// into its Contents at once.
const std::string& RequiredString(const nlohmann::json& body, const char* key) {
  auto found = body.find(key);
  if (found == body.end() || !found->is_string()) Damaged(std::string("\"") + key + "\" is missing or not a string");
  return found->get_ref<const std::string&>();
}

}  // namespace

// Both names of kFiles are filled in even when a file does not exist yet, because Parse refuses a
// save that lacks either of them.
SaveTransfer::Contents SaveTransfer::Collect(engine::PreferenceStore& store, const engine::DataFolder& folder,
                                             engine::DateTime now) {
  Contents contents;
  contents.game = VORNAK_VERSION;
  contents.exported = now.Format();
  contents.preferences = store.Entries();
  // As the cloud record carries them: a list never saved travels as the empty inventory.
  for (const char* name : kFiles)
    contents.files[name] = folder.Exists(name) ? folder.Read(name) : InventoryText::Scramble({});
  return contents;
}

// The checksum covers the body with its final newline, exactly the bytes Parse hashes after the
// first line end. Change what follows the header only before Sha256Hex is called. An ordered_json
// keeps the keys in the order they are added here instead of sorting them.
std::string SaveTransfer::Serialise(const Contents& contents) {
  nlohmann::ordered_json preferences = nlohmann::ordered_json::array();
  for (const auto& [name, value] : contents.preferences) {
    // The doubled braces make an object with one key. With the "text" or "int" added below it has
    // the two keys EntryValue insists on, so any further key here would make exports that Parse
    // refuses.
    nlohmann::ordered_json entry{{"name", name}};
    if (const auto* text = std::get_if<std::string>(&value)) {
      entry["text"] = *text;
    } else {
      entry["int"] = std::get<int32_t>(value);
    }
    preferences.push_back(std::move(entry));
  }
  nlohmann::ordered_json files = nlohmann::ordered_json::object();
  for (const auto& [name, text] : contents.files) files[name] = text;
  nlohmann::ordered_json body{{"game", contents.game},
                              {"exported", contents.exported},
                              {"preferences", std::move(preferences)},
                              {"files", std::move(files)}};
  std::string text = body.dump() + "\n";
  // The first line reads "VORNAK-SAVE 1 " followed by 64 hex digits. dump() without an indent
  // writes no line breaks and escapes those inside strings, so the body is a single line.
  return std::string(Magic) + " " + std::to_string(FormatVersion) + " " + Sha256Hex(text) + "\n" + text;
}

// The tests run from the outside in: magic word, version, checksum, JSON, then each entry and
// file. Only the first gives Foreign and only a higher version gives Newer; the other refusals are
// Damaged. Nothing outside the returned Contents is touched.
SaveTransfer::Contents SaveTransfer::Parse(std::string_view text) {
  // The space belongs to the prefix, so a first word that merely begins with the magic, such as
  // "VORNAK-SAVES", counts as foreign.
  const std::string prefix = std::string(Magic) + " ";
  if (!text.starts_with(prefix)) throw Refused(Problem::Foreign, "the file is not a Vornak save");
  const size_t lineEnd = text.find('\n');
  if (lineEnd == std::string_view::npos) Damaged("it ends inside its first line");
  // The prefix holds no line break, so lineEnd is at least prefix.size() and the subtraction
  // cannot wrap.
  const std::string_view header = text.substr(prefix.size(), lineEnd - prefix.size());
  const std::string_view body = text.substr(lineEnd + 1);

  // "<version> <checksum>"; the version first, so that a newer layout is named as such.
  const size_t space = header.find(' ');
  // Without a space this takes the whole header, so a first line with version 2 and no checksum is
  // still reported as newer, not as damaged.
  const std::string_view versionText = header.substr(0, space);
  int version = 0;
  // from_chars stops at the first character that is no digit, hence the test of `end`: "1x" is
  // refused. A number too large for an int sets `error`, and 0 or a negative one fails the last
  // test.
  auto [end, error] = std::from_chars(versionText.data(), versionText.data() + versionText.size(), version);
  if (error != std::errc() || end != versionText.data() + versionText.size() || version < 1)
    Damaged("its format version is not a number");
  if (version > FormatVersion) {
    throw Refused(Problem::Newer, "the file comes from a newer version of Vornak (save format " +
                                      std::to_string(version) + "; this game reads format " +
                                      std::to_string(FormatVersion) + "): update the game to import it");
  }
  // The npos test has to come first, since npos + 1 wraps to 0 and the whole header would be
  // measured as the checksum.
  if (space == std::string_view::npos || header.substr(space + 1).size() != kChecksumDigits)
    Damaged("its header has no checksum");
  if (header.substr(space + 1) != Sha256Hex(body)) Damaged("the checksum does not match (changed or cut short)");

  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(body);
  } catch (const nlohmann::json::parse_error&) {
    Damaged("its contents are not valid JSON");
  }
  // Further keys at this level are passed over, while an entry of "preferences" may have none
  // beyond its two.
  if (!parsed.is_object()) Damaged("its contents are not one JSON object");

  Contents contents;
  contents.game = RequiredString(parsed, "game");
  contents.exported = RequiredString(parsed, "exported");
  const auto preferences = parsed.find("preferences");
  if (preferences == parsed.end() || !preferences->is_array()) Damaged("\"preferences\" is missing or not a list");
  for (const nlohmann::json& entry : *preferences) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
      Damaged("an entry of \"preferences\" has no name");
    const std::string& name = entry["name"].get_ref<const std::string&>();
    if (!IsEntryName(name)) Damaged("\"" + name + "\" is not an entry name");
    // emplace leaves an existing entry alone and reports false, so a repeated name is refused
    // instead of one value silently winning.
    if (!contents.preferences.emplace(name, EntryValue(entry, name)).second)
      Damaged("entry " + name + " is there twice");
  }
  const auto files = parsed.find("files");
  if (files == parsed.end() || !files->is_object()) Damaged("\"files\" is missing or not an object");
  for (const auto& [name, stored] : files->items()) {
    // Only the inventories: a file name from outside never reaches the save folder otherwise.
    if (std::find(std::begin(kFiles), std::end(kFiles), std::string_view(name)) == std::end(kFiles))
      Damaged("it names an unknown file \"" + name + "\"");
    if (!stored.is_string()) Damaged("\"" + name + "\" is not a string");
    try {
      // Called for its exception alone, as with the entries above; the scrambled text is what gets
      // stored.
      InventoryText::Unscramble(stored.get_ref<const std::string&>());
    } catch (const FormatError& problem) {
      Damaged("\"" + name + "\" is not an inventory (" + problem.what() + ")");
    }
    contents.files[name] = stored.get<std::string>();
  }
  // Unknown names were refused in the loop above, so passing this test means that exactly the two
  // inventories are present.
  for (const char* name : kFiles)
    if (!contents.files.count(name)) Damaged(std::string("\"") + name + "\" is missing");
  return contents;
}

void SaveTransfer::Export(engine::PreferenceStore& store, const engine::DataFolder& folder, engine::DateTime now,
                          const std::filesystem::path& file) {
  // A bare name such as "save.vornak" has an empty parent path; made absolute, it splits into a
  // folder and a file name for DataFolder.
  const std::filesystem::path target = std::filesystem::absolute(file);
  engine::DataFolder(target.parent_path()).Write(target.filename().string(), Serialise(Collect(store, folder, now)));
}

std::filesystem::path SaveTransfer::Import(engine::PreferenceStore& store, const engine::DataFolder& folder,
                                           const std::filesystem::path& file,
                                           const std::function<std::filesystem::path()>& takeBackup) {
  const std::filesystem::path source = std::filesystem::absolute(file);
  // With an error code, a missing or unreachable path makes is_regular_file return false, and the
  // caller gets a StorageError instead of a filesystem_error.
  std::error_code error;
  if (!std::filesystem::is_regular_file(source, error))
    throw engine::StorageError("cannot read " + source.string() + ": not a file");
  // A save is a few kilobytes; a file of many megabytes is something else, and is not read in whole.
  if (std::filesystem::file_size(source, error) > kLargestSave)
    throw Refused(Problem::Foreign, "the file is far too large to be a Vornak save");
  const Contents contents = Parse(engine::DataFolder(source.parent_path()).Read(source.filename().string()));

  // The save being replaced is kept first; a backup that fails stops the import.
  const std::filesystem::path backup = takeBackup();
  Apply(contents, store, folder);
  return backup;
}

void SaveTransfer::Apply(const Contents& contents, engine::PreferenceStore& store, const engine::DataFolder& folder) {
  // One commit: the entries and both inventory files change together or not at all.
  engine::StoreTransaction transaction(store);
  // Without this, entries of the old save that the imported one lacks would survive and mix with
  // it. It has to stay inside the transaction, or a failure further down would leave the store
  // empty.
  store.DeleteAll();
  for (const auto& [name, value] : contents.preferences) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      store.SetString(name, *text);
    } else {
      store.SetInt(name, std::get<int32_t>(value));
    }
  }
  // Parse guarantees both names, so neither inventory keeps its old content.
  for (const auto& [name, text] : contents.files) folder.Write(name, text);
}

std::string SaveTransfer::ExportFileName(engine::DateTime now) {
  std::string stamp = now.Format();  // "yyyy-MM-dd HH:mm:ss"
  // The hyphens go before the space becomes one; the other way round, the hyphen between day and
  // time would be erased too. "yyyy-MM-dd HH:mm:ss" turns into "yyyyMMdd HHmmss", then
  // "yyyyMMdd-HHmmss".
  stamp.erase(std::remove_if(stamp.begin(), stamp.end(), [](char c) { return c == '-' || c == ':'; }), stamp.end());
  std::replace(stamp.begin(), stamp.end(), ' ', '-');
  return "vornak-save-" + stamp + FileExtension;
}

std::filesystem::path SaveTransfer::DocumentsFolder() {
  // A variable that is set but empty counts as not set, here and for the two below.
  if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && *documents) return documents;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  // The desktop names its documents folder in user-dirs.dirs (in the user's language, often), as
  // XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute path.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::filesystem::path dirs =
      (config && *config ? std::filesystem::path(config) : std::filesystem::path(home) / ".config") / "user-dirs.dirs";
  // If the file cannot be opened the loop makes no pass, and the fallback at the end applies.
  std::ifstream in(dirs);
  for (std::string line; std::getline(in, line);) {
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
    // The key already ends in a quote, so a line holding just the key would pass the test for a
    // closing one; the length test demands a second quote and keeps the count below from wrapping.
    if (!line.starts_with(kKey) || line.size() < kKey.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
    // Six characters are cut, the slash included, because joining a path that starts with a slash
    // would discard the home folder. "$HOME/Papers" becomes Papers inside it.
    if (value.starts_with("$HOME/")) return std::filesystem::path(home) / value.substr(6);
    if (value.starts_with("/")) return value;
  }
  return std::filesystem::path(home) / "Documents";
}

}  // namespace vornak
