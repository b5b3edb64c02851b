// The shipped phrase tables: every translation carries each English phrase with the same
// placeholders, rich-text tags and line breaks, written in its own language and letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DebugLog.h"
#include "engine/MemoryPreferenceStore.h"
#include "services/Localisation.h"

namespace vornak {
namespace {

using PhraseTable = std::map<std::string, std::string>;

// Written out here instead of taken from the service, so that the first test can compare the two
// lists, order included.
const std::vector<std::string> kLanguages{"English", "French", "Polish",  "Portuguese",
                                          "Spanish", "German", "Russian", "Italian"};

std::filesystem::path LangFolder() { return std::filesystem::path(VORNAK_SOURCE_DATA_DIR) / "lang"; }

// One language's file as read straight from disk, without the localisation service, so the
// checks below do not depend on how the service parses or falls back.
struct LanguageFile {
  std::string language;
  // May be only partly filled when a problem is set, so it is used only if problem is empty.
  PhraseTable phrases;
  std::string problem;  // empty when the file is a well-formed table of this language
};

// The checks run from the outside in and stop at the first problem, because each relies on the one
// before. Faults in the file come back in problem and not as an exception, so a test can report
// one language and go on to the next.
LanguageFile ReadLanguage(const std::string& language) {
  LanguageFile file{language, {}, {}};
  const std::filesystem::path path = LangFolder() / (language + ".json");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    file.problem = path.string() + " cannot be opened";
    return file;
  }
  // Stream buffer iterators take every byte, including the white space that formatted reading
  // would skip.
  const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(content);  // also rejects text that is not valid UTF-8
  } catch (const nlohmann::json::exception& error) {
    file.problem = path.string() + " is not valid JSON: " + error.what();
    return file;
  }
  // The order matters: the key must be there and hold a text before get is called, which throws
  // for any other type.
  if (!json.is_object() || !json.contains("language") || !json["language"].is_string() ||
      json["language"].get<std::string>() != language) {
    file.problem = path.string() + " does not name itself \"" + language + "\" in \"language\"";
    return file;
  }
  if (!json.contains("phrases") || !json["phrases"].is_object()) {
    file.problem = path.string() + " has no object \"phrases\"";
    return file;
  }
  for (const auto& [name, text] : json["phrases"].items()) {
    if (!text.is_string()) {
      file.problem = path.string() + ": phrase " + name + " is not a text";
      return file;
    }
    file.phrases.emplace(name, text.get<std::string>());
  }
  return file;
}

// The languages whose files read cleanly; the first test reports the others.
std::vector<LanguageFile> ReadableLanguages() {
  std::vector<LanguageFile> files;
  for (const std::string& language : kLanguages) {
    LanguageFile file = ReadLanguage(language);
    // Unreadable files are left out so that the other tests do not report the same fault again.
    if (file.problem.empty()) files.push_back(std::move(file));
  }
  return files;
}

// The result refers into files, so the caller has to keep that vector alive and unchanged while
// using it. Without a readable English file it refers to a static empty table, which is why the
// tests assert that it is not empty.
const PhraseTable& English(const std::vector<LanguageFile>& files) {
  static const PhraseTable none;
  for (const LanguageFile& file : files)
    if (file.language == "English") return file.phrases;
  return none;
}

std::string Join(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

// What a translation must keep of its English text: the game fills placeholders by number and
// joins some phrases without separators, so tags and line breaks are part of the layout.
struct Shape {
  // A multiset, so a text that uses {0} twice needs a translation that does so too, while the
  // order is free to follow the grammar.
  std::multiset<int> placeholders;  // {N}, once per use
  // Attributes are left out: "<color=#FF6060>" counts as "color" and its end as "/color".
  std::multiset<std::string> tags;  // tag names, closing ones as "/name"
  int lineBreaks = 0;
  // Kept beside the count because a break moved from the start into the middle would leave the
  // count the same.
  bool leadingBreak = false;
  bool trailingBreak = false;
  bool strayBraces = false;  // a brace outside {N} would break formatting

  // Compares member by member, so a field added to Shape takes part in the comparison without
  // further work.
  bool operator==(const Shape&) const = default;
};

// Lets a failed EXPECT_EQ print both shapes in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Shape& shape) {
  out << "placeholders {";
  for (int n : shape.placeholders) out << ' ' << n;
  out << " } tags {";
  for (const std::string& tag : shape.tags) out << ' ' << tag;
  return out << " } line breaks " << shape.lineBreaks << (shape.leadingBreak ? " leading" : "")
             << (shape.trailingBreak ? " trailing" : "") << (shape.strayBraces ? " stray braces" : "");
}

// For example, "\n<b>{0}</b>" gives placeholder 0, the tags "b" and "/b", one line break and a
// leading break.
Shape ShapeOf(const std::string& text) {
  static const std::regex placeholder(R"(\{(\d+)\})");
  // The first group holds the slash of a closing tag and the second the name; the rest up to ">"
  // is skipped. A letter must follow directly, so "< 5" is not taken for a tag.
  static const std::regex tag(R"(<(/?)([A-Za-z]+)[^>]*>)");
  Shape shape;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
       ++it)
    shape.placeholders.insert(std::stoi((*it)[1]));
  for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it)
    shape.tags.insert((*it)[1].str() + (*it)[2].str());
  shape.lineBreaks = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  // front() and back() may not be called on an empty string, so emptiness is tested first.
  shape.leadingBreak = !text.empty() && text.front() == '\n';
  shape.trailingBreak = !text.empty() && text.back() == '\n';
  // Once each {N} is removed, any brace left over is a stray, as in "{0" or "{x}".
  shape.strayBraces = std::regex_replace(text, placeholder, "").find_first_of("{}") != std::string::npos;
  return shape;
}

// Code points of a UTF-8 text; a malformed byte becomes U+FFFD, which no alphabet below allows.
std::u32string CodePoints(std::string_view text) {
  std::u32string points;
  // The index moves inside the loop: by a whole sequence when it is valid, by one byte when it is
  // not.
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the first byte give the length: 110 starts two bytes, 1110 three and 11110
    // four. A byte starting with 10 only continues a sequence, so it gives 0 here.
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
    // Also catches a sequence cut off by the end of the text, so the loop below does not read past
    // it.
    if (length == 0 || i + length > text.size()) {
      points.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The mask strips the length bits: 0x7F >> 2 is 0x1F, the five data bits of a two-byte lead.
    // For 0xC3 0xA9 that leaves 3, and the next byte adds six bits: (3 << 6) | 0x29 is 0xE9, "é".
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = valid && (next >> 6) == 0x2;
      point = (point << 6) | (next & 0x3F);
    }
    points.push_back(valid ? point : U'\uFFFD');
    // After a bad sequence only its first byte is skipped, so a good character right behind it is
    // still read.
    i += valid ? length : 1;
  }
  return points;
}

// The reverse of CodePoints, used to show a character in a failure message. The limits are the
// largest values that fit in one, two and three bytes: 7, 11 and 16 bits. 0xE9 becomes 0xC3 0xA9
// again.
std::string Utf8(char32_t point) {
  std::string out;
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
  return out;
}

TEST(TranslationsTest, EveryLanguageOfTheSettingsPageHasItsOwnTable) {
  // The language chooser hands these names to the service, which looks for <name>.json.
  EXPECT_EQ(Localisation::LanguageNames(), kLanguages);
  for (const std::string& language : kLanguages) {
    const LanguageFile file = ReadLanguage(language);
    // Does not stop the loop, so one run reports the problem of each language.
    EXPECT_TRUE(file.problem.empty()) << file.problem;
  }
}

// In the game a missing phrase would be answered in English, so the gap is easy to overlook;
// comparing the names both ways shows it.
TEST(TranslationsTest, EveryLanguageHasExactlyTheEnglishPhraseNames) {
  const std::vector<LanguageFile> files = ReadableLanguages();
  const PhraseTable& english = English(files);
  ASSERT_FALSE(english.empty()) << "the English table did not load";
  for (const LanguageFile& file : files) {
    // Names are collected first, so a language fails with one list instead of one message per
    // phrase.
    std::vector<std::string> missing;
    std::vector<std::string> extra;
    for (const auto& [name, text] : english)
      if (!file.phrases.contains(name)) missing.push_back(name);
    for (const auto& [name, text] : file.phrases)
      if (!english.contains(name)) extra.push_back(name);
    EXPECT_TRUE(missing.empty()) << file.language << " lacks " << Join(missing);
    EXPECT_TRUE(extra.empty()) << file.language << " has phrases English does not: " << Join(extra);
  }
}

TEST(TranslationsTest, EveryTextKeepsTheEnglishPlaceholdersTagsAndLineBreaks) {
  const std::vector<LanguageFile> files = ReadableLanguages();
  const PhraseTable& english = English(files);
  ASSERT_FALSE(english.empty()) << "the English table did not load";
  for (const LanguageFile& file : files) {
    for (const auto& [name, text] : file.phrases) {
      const std::string where = file.language + " " + name + ": \"" + text + "\"";
      // Also true for a text with no characters at all. The parameter is unsigned char because
      // isspace is undefined for negative values, which the bytes of accented letters can be in a
      // plain char.
      EXPECT_FALSE(std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }))
          << where << " is empty";
      const Shape shape = ShapeOf(text);
      EXPECT_FALSE(shape.strayBraces) << where;
      const auto reference = english.find(name);
      if (reference == english.end()) continue;  // reported as an extra name
      // English passes this by comparing with itself, so for that file only the two checks above
      // can fail.
      EXPECT_EQ(shape, ShapeOf(reference->second)) << where << "\nEnglish: \"" << reference->second << "\"";
    }
  }
}

// Identical wording in a sentence of several words means the phrase was copied, not translated.
// Single words may legitimately coincide ("Gold", "No", "Privacy").
TEST(TranslationsTest, SentencesAreTranslatedNotCopiedFromEnglish) {
  const std::vector<LanguageFile> files = ReadableLanguages();
  const PhraseTable& english = English(files);
  ASSERT_FALSE(english.empty()) << "the English table did not load";
  // Tags and placeholders are replaced by a space, not just removed, so that the words on either
  // side do not run together.
  const std::regex markup(R"(<[^>]*>|\{\d+\})");
  for (const LanguageFile& file : files) {
    if (file.language == "English") continue;
    for (const auto& [name, text] : file.phrases) {
      const auto reference = english.find(name);
      if (reference == english.end() || reference->second != text) continue;
      std::istringstream words(std::regex_replace(text, markup, " "));
      // Counts pieces separated by white space. "Won {0} gold" leaves two words and may stay the
      // same, while three or more count as a sentence.
      const auto wordCount = std::distance(std::istream_iterator<std::string>(words), {});
      EXPECT_LT(wordCount, 3) << file.language << " " << name << " is the English text: \"" << text << "\"";
    }
  }
}

// Letters beyond ASCII must belong to the language, which catches texts saved in the wrong
// encoding or pasted from another language; every translation must use its own letters at least
// somewhere, and Russian in every phrase, so a transliterated table is caught too.
TEST(TranslationsTest, EachLanguageIsWrittenInItsOwnLetters) {
  enum class Use { Optional, SomePhrase, EveryPhrase };
  const struct {
    const char* language;
    const char* letters;
    const char* punctuation;
    Use use;
  } alphabets[] = {
      {"English", "", "", Use::Optional},
      {"French", "ÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸàâæçéèêëîïôœùûüÿ", "«»°", Use::SomePhrase},
      {"Polish", "ĄĆĘŁŃÓŚŹŻąćęłńóśźż", "„”«»", Use::SomePhrase},
      {"Portuguese", "ÁÂÃÀÇÉÊÍÓÔÕÚáâãàçéêíóôõú", "ºª«»", Use::SomePhrase},
      {"Spanish", "ÁÉÍÑÓÚÜáéíñóúü", "¡¿ºª«»", Use::SomePhrase},
      {"German", "ÄÖÜäöüß", "„“‚‘", Use::SomePhrase},
      {"Russian", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя", "«»„“№",
       Use::EveryPhrase},
      {"Italian", "ÀÈÉÌÍÒÓÙàèéìíòóù", "«»", Use::SomePhrase},
  };
  // Dashes, the ellipsis and the typographic apostrophe are accepted in all languages.
  const std::u32string shared = CodePoints("–—…’");

  const std::vector<LanguageFile> files = ReadableLanguages();
  for (const auto& alphabet : alphabets) {
    const auto file = std::find_if(files.begin(), files.end(),
                                   [&](const LanguageFile& f) { return f.language == alphabet.language; });
    if (file == files.end()) continue;  // reported by the first test
    const std::u32string letters = CodePoints(alphabet.letters);
    const std::u32string punctuation = CodePoints(alphabet.punctuation);
    bool usedSomewhere = false;
    for (const auto& [name, text] : file->phrases) {
      bool usedHere = false;
      for (const char32_t point : CodePoints(text)) {
        // ASCII is allowed everywhere and proves nothing about the language.
        if (point < 0x80) continue;
        const bool letter = letters.find(point) != std::u32string::npos;
        // Only letters count as use: a text whose sole special character is a quotation mark has
        // not shown its language.
        usedHere = usedHere || letter;
        EXPECT_TRUE(letter || punctuation.find(point) != std::u32string::npos ||
                    shared.find(point) != std::u32string::npos)
            << alphabet.language << " " << name << " has the foreign character \"" << Utf8(point)
            << "\" in \"" << text << "\"";
      }
      usedSomewhere = usedSomewhere || usedHere;
      // Without this, one properly written Russian phrase would be enough to hide others in Latin
      // letters.
      if (alphabet.use == Use::EveryPhrase)
        EXPECT_TRUE(usedHere) << alphabet.language << " " << name << " has none of its letters: \"" << text
                              << "\"";
    }
    if (alphabet.use != Use::Optional)
      EXPECT_TRUE(usedSomewhere) << alphabet.language << " never uses its own letters";
  }
}

TEST(TranslationsTest, TheServiceAnswersInTheChosenLanguageAndFormatsEveryPhrase) {
  const std::vector<LanguageFile> files = ReadableLanguages();
  const PhraseTable& english = English(files);
  ASSERT_FALSE(english.empty()) << "the English table did not load";

  engine::MemoryPreferenceStore store;
  engine::DebugLog log;
  log.SetEchoToStderr(false);
  log.SetKeepLines(true);
  Localisation localisation(store, log);
  localisation.Load(LangFolder());

  for (const LanguageFile& file : files) {
    EXPECT_TRUE(localisation.HasLanguage(file.language)) << file.language;
    localisation.SetCurrentLanguage(file.language);

    if (file.language != "English") {
      // Looks for a phrase whose text differs from English, because with an identical text the
      // answer could just as well come from the fallback.
      const auto differing = std::find_if(file.phrases.begin(), file.phrases.end(), [&](const auto& phrase) {
        const auto reference = english.find(phrase.first);
        return reference != english.end() && reference->second != phrase.second;
      });
      // Stops the test before the iterator is used if there is no such phrase.
      ASSERT_NE(differing, file.phrases.end()) << file.language << " has no text of its own";
      EXPECT_EQ(localisation.Get(differing->first), differing->second)
          << file.language << " " << differing->first;
    }

    // Each phrase filled with as many arguments as English uses must show every argument it names.
    for (const auto& [name, text] : file.phrases) {
      const auto reference = english.find(name);
      if (reference == english.end()) continue;
      // The number of arguments is taken from English, not from the translation, so a translation
      // that names a higher number has nothing to fill it.
      const std::multiset<int> used = ShapeOf(reference->second).placeholders;
      // The set is sorted, so its last element is the highest number: {0} and {2} need three
      // arguments. An empty set has no last element and is handled first.
      const int count = used.empty() ? 0 : *used.rbegin() + 1;
      std::vector<Localisation::Argument> args;
      // The closing "@" keeps argument 1 from being found in the marker of argument 10.
      for (int i = 0; i < count; ++i) args.emplace_back("@" + std::to_string(i) + "@");
      const std::string formatted = localisation.Format(name, args);
      for (const int i : ShapeOf(text).placeholders)
        EXPECT_NE(formatted.find("@" + std::to_string(i) + "@"), std::string::npos)
            << file.language << " " << name << " formatted as \"" << formatted << "\"";
    }
  }
  // A text that cannot be filled comes back raw and logs an error, so an empty log confirms that
  // every phrase was formatted.
  EXPECT_TRUE(log.Lines().empty()) << Join(log.Lines());
}

}  // namespace
}  // namespace vornak
