// The localisation service: phrase tables per language from data/lang/, looked up by phrase name
// in the current language. A phrase missing there falls back to English, then to its own name.
// The current language is kept in the preference store between runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Signal.h"

namespace vornak {

namespace engine {
class DebugLog;
class PreferenceStore;
}  // namespace engine

class Localisation {
 public:
  // The eight languages, in the settings page's order.
  static const std::vector<std::string>& LanguageNames();
  static constexpr const char* DefaultLanguage = "English";

  using Argument = std::variant<std::string, int64_t>;

  Localisation(engine::PreferenceStore& store, engine::DebugLog& log);

  // Loads <folder>/<Language>.json for every language present; English must be there. A file that
  // is not a valid phrase table throws DataError naming the file and the entry.
  void Load(const std::filesystem::path& folder);

  // The phrase's text in the current language (English, then the name itself, as fallbacks).
  std::string Get(std::string_view phraseName) const;
  // The phrase used as a format text with {0}, {1}, ...; a text that does not fit its arguments is
  // returned unformatted and the mismatch is logged as an error.
  std::string Format(std::string_view phraseName, const std::vector<Argument>& args) const;
  // The same rule for a literal format text.
  std::string FormatText(std::string_view formatText, const std::vector<Argument>& args) const;

  std::string GetCurrentLanguage() const;
  // Any name is accepted and kept (lookups then fall back to English when it has no table).
  void SetCurrentLanguage(std::string_view name);

  bool HasLanguage(std::string_view name) const;
  const std::map<std::string, std::string>* Table(std::string_view language) const;

  // Raised after every change of the current language, so shown texts are redrawn at once.
  engine::Signal<> languageChanged;
  // The stored entry of the current language (its hashed name), for code that reads a copy of the store.
  const std::string& LanguageEntry() const { return languageEntry_; }

 private:
  std::string FormatOrKeep(std::string_view text, const std::vector<Argument>& args, std::string_view what) const;

  engine::PreferenceStore& store_;
  engine::DebugLog& log_;
  std::string languageEntry_;  // hashed entry name of the current language
  // The last stored value that would not unscramble, so a broken entry is reported once and not
  // on every lookup of every frame.
  mutable std::string reportedBadEntry_;
  std::map<std::string, std::map<std::string, std::string>, std::less<>> tables_;
};

}  // namespace vornak
