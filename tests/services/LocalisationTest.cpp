/*
 * Checks the phrase service: which table answers, how the chosen language is stored, how
 * placeholders are filled and how broken tables are refused. Most tests write small language files
 * into a temporary folder, load them and then ask for phrases. The chosen language lives in the
 * preference store, so a change made there directly, or undone by a transaction, must show in the
 * next lookup. The last test loads the shipped English table instead and compares it with a list
 * of phrases and the number of values each one takes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/DataError.h"
#include "engine/DebugLog.h"
#include "engine/MemoryPreferenceStore.h"
#include "services/Localisation.h"
#include "state/EncryptorDecryptor.h"

namespace vornak {
namespace {

using Args = std::vector<Localisation::Argument>;

// Each test starts with an empty folder and a new in-memory store, so neither tables nor a chosen
// language carry over from another test.
class LocalisationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("vornak-lang-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    log_.SetEchoToStderr(false);
    log_.SetKeepLines(true);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Replaces an earlier file for the same language. The temporary stream closes at the end of the
  // statement, so the content is on disk before a following Load reads it.
  void Write(const std::string& language, const std::string& content) {
    std::ofstream(folder_ / (language + ".json"), std::ios::binary) << content;
  }
  // Polish has only YES, which leaves GOLD and WIN to be answered from English.
  void WriteTwoLanguages() {
    Write("English", R"({"language":"English","phrases":{"YES":"Yes","GOLD":"Gold","WIN":"Won {0} gold"}})");
    Write("Polish", R"({"language":"Polish","phrases":{"YES":"Tak"}})");
  }
  // Picks out the lines that start with "error: ", so other log lines do not disturb the counts.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const auto& line : log_.Lines())
      if (line.rfind("error: ", 0) == 0) errors.push_back(line);
    return errors;
  }

  std::filesystem::path folder_;
  engine::MemoryPreferenceStore store_;
  engine::DebugLog log_;
  // Declared last because it is built from the store and the log above.
  Localisation localisation_{store_, log_};
};

TEST_F(LocalisationTest, LooksUpTheCurrentLanguageThenEnglishThenTheName) {
  WriteTwoLanguages();
  localisation_.Load(folder_);

  // A lookup tries the current language, then English, and then gives back the phrase name itself.
  // GOLD under Polish takes the second step and NO_SUCH the third.
  const struct {
    const char* language;
    const char* phrase;
    const char* text;
  } cases[] = {
      {"English", "YES", "Yes"},        {"Polish", "YES", "Tak"},
      {"Polish", "GOLD", "Gold"},   // Polish lacks it
      {"German", "YES", "Yes"},     // no German table at all
      {"Klingon", "GOLD", "Gold"},  // a name outside the eight is kept, English answers
      {"Polish", "NO_SUCH", "NO_SUCH"},
  };
  for (const auto& c : cases) {
    localisation_.SetCurrentLanguage(c.language);
    EXPECT_EQ(localisation_.Get(c.phrase), c.text) << c.language << " " << c.phrase;
  }
  EXPECT_TRUE(localisation_.HasLanguage("Polish"));
  // HasLanguage and Table speak only of tables that were loaded: German has none, although its
  // lookup above was answered in English.
  EXPECT_FALSE(localisation_.HasLanguage("German"));
  ASSERT_NE(localisation_.Table("Polish"), nullptr);
  EXPECT_EQ(localisation_.Table("Polish")->at("YES"), "Tak");
  EXPECT_EQ(localisation_.Table("German"), nullptr);
}

TEST_F(LocalisationTest, CurrentLanguageIsKeptScrambledUnderAHashedEntry) {
  // Nothing is stored yet, and that counts as English.
  EXPECT_EQ(localisation_.GetCurrentLanguage(), "English");
  localisation_.SetCurrentLanguage("Portuguese");

  const std::string entry = EncryptorDecryptor::GetSha256Hash("Language");
  // A single entry means that the language is not also kept under its plain name.
  ASSERT_EQ(store_.Entries().size(), 1u);
  ASSERT_TRUE(store_.HasKey(entry));
  const std::string stored = store_.GetString(entry, "");
  EXPECT_EQ(stored.find("Portuguese"), std::string::npos) << stored;
  // The first argument gives the direction: false turns the stored text back, true scrambles it.
  EXPECT_EQ(EncryptorDecryptor::EncryptDecrypt(false, stored), "Portuguese");

  // A later run reads it back from the store.
  Localisation nextRun(store_, log_);
  EXPECT_EQ(nextRun.GetCurrentLanguage(), "Portuguese");
}

TEST_F(LocalisationTest, TheLanguageHeldFollowsEveryChangeOfTheStore) {
  WriteTwoLanguages();
  localisation_.Load(folder_);
  localisation_.SetCurrentLanguage("Polish");
  // Taken after the language is set, so that only the reads made by the lookups below are counted.
  const uint64_t reads = store_.GetCounters().reads;
  for (int i = 0; i < 100; ++i) ASSERT_EQ(localisation_.Get("YES"), "Tak");
  // A hundred lookups may cost two reads at most, which leaves room to refresh the held language
  // after the change just made.
  EXPECT_LE(store_.GetCounters().reads - reads, 2u) << "the language is held, not read per phrase";

  // Changed behind its back (a cloud save taken) and then by a rolled-back transaction.
  store_.SetString(EncryptorDecryptor::GetSha256Hash("Language"),
                   EncryptorDecryptor::EncryptDecrypt(true, "English"));
  // The entry was written without calling the service, so the held language has to be dropped when
  // the store changes, not just when SetCurrentLanguage is called.
  EXPECT_EQ(localisation_.Get("YES"), "Yes");
  try {
    engine::StoreTransaction scope(store_);
    localisation_.SetCurrentLanguage("Polish");
    EXPECT_EQ(localisation_.Get("YES"), "Tak");
    // Leaving the scope by an exception undoes its writes. The held language must go back with
    // them, or the lookup after the catch would still answer "Tak".
    throw std::runtime_error("the action fails");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(localisation_.Get("YES"), "Yes");
}

TEST_F(LocalisationTest, AnUnreadableStoredLanguageCountsAsEnglishAndIsReportedOnce) {
  WriteTwoLanguages();
  localisation_.Load(folder_);
  // The percent sign is not part of the base64 alphabet, so this value cannot be decoded.
  store_.SetString(EncryptorDecryptor::GetSha256Hash("Language"), "%%not base64%%");

  EXPECT_EQ(localisation_.GetCurrentLanguage(), "English");
  EXPECT_EQ(localisation_.Get("YES"), "Yes");
  // Both calls above met the unreadable entry, yet only one error may be logged, because phrases
  // are looked up far too often to report it each time.
  EXPECT_EQ(Errors().size(), 1u);

  // Choosing a language overwrites the unreadable entry, and lookups follow it again.
  localisation_.SetCurrentLanguage("Polish");
  EXPECT_EQ(localisation_.Get("YES"), "Tak");
}

TEST_F(LocalisationTest, FillsNumberedPlaceholdersWithTextsAndPlainIntegers) {
  WriteTwoLanguages();
  localisation_.Load(folder_);

  // Format finds the text by phrase name, while FormatText below takes the text itself. Integers
  // are written without a thousands separator.
  EXPECT_EQ(localisation_.Format("WIN", {int64_t{1500}}), "Won 1500 gold");
  // Numbers pick the argument, so placeholders may come in any order and repeat. The two extremes
  // show that the full range of int64_t is written out, and the last case shows that an unused
  // argument is allowed.
  const struct {
    const char* text;
    Args args;
    const char* expected;
  } cases[] = {
      {"{0} ({1} lvl)", {std::string("Rat"), int64_t{5}}, "Rat (5 lvl)"},
      {"{2}/{0}/{1}", {int64_t{1}, int64_t{2}, int64_t{3}}, "3/1/2"},
      {"Level {0}, again {0}", {int64_t{1000}}, "Level 1000, again 1000"},
      {"{0} {1}",
       {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()},
       "9223372036854775807 -9223372036854775808"},
      {"<color=#FF6060>{0}</color>", {std::string("1.5K")}, "<color=#FF6060>1.5K</color>"},
      {"no placeholders", {int64_t{7}}, "no placeholders"},
  };
  for (const auto& c : cases) EXPECT_EQ(localisation_.FormatText(c.text, c.args), c.expected) << c.text;
  EXPECT_TRUE(Errors().empty());
}

// With one argument only {0} can be filled, so BROKEN asks for a value that is not there, and
// STRAY has a brace that is not closed. In both cases the player still gets the text, unfilled,
// and the error names the phrase to look for.
TEST_F(LocalisationTest, ATextThatDoesNotFitItsArgumentsIsShownRawAndLogged) {
  Write("English", R"({"language":"English","phrases":{"BROKEN":"Gold: {1}","STRAY":"Gold {0"}})");
  localisation_.Load(folder_);

  const struct {
    const char* phrase;
    const char* raw;
  } cases[] = {{"BROKEN", "Gold: {1}"}, {"STRAY", "Gold {0"}};
  for (const auto& c : cases) {
    // The log grows from case to case, so each case is measured against the count before it.
    const size_t errorsBefore = Errors().size();
    // Declared outside because EXPECT_NO_THROW runs its statement in a block of its own.
    std::string result;
    EXPECT_NO_THROW(result = localisation_.Format(c.phrase, {int64_t{5}}));
    EXPECT_EQ(result, c.raw);
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), errorsBefore + 1) << c.phrase;
    EXPECT_NE(errors.back().find(c.phrase), std::string::npos) << errors.back();
  }
  EXPECT_EQ(localisation_.FormatText("}{", {}), "}{");
}

TEST_F(LocalisationTest, BrokenPhraseTablesStopTheLoadNamingFileAndEntry) {
  // A sound English table is written for each case, so that a missing one is not the reason for
  // the failure. The first case then overwrites it with a trailing comma.
  const std::string english = R"({"language":"English","phrases":{"YES":"Yes"}})";
  const struct {
    const char* language;
    std::string content;
    std::vector<std::string> mentions;
  } cases[] = {
      {"English", R"({"language":"English","phrases":{"YES":"Yes",}})", {"English.json", "JSON"}},
      {"French", R"(["language","French"])", {"French.json", "object"}},
      {"French", R"({"phrases":{}})", {"French.json", "language"}},
      {"French", R"({"language":"Italian","phrases":{}})", {"French.json", "language", "Italian"}},
      {"German", R"({"language":"German","phrases":["Ja"]})", {"German.json", "phrases"}},
      {"German", R"({"language":"German","phrases":{"YES":"Ja","GOLD":7}})", {"German.json", "GOLD"}},
  };
  for (const auto& c : cases) {
    // Removes the broken file of the previous case, which would otherwise stop this load too.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    Write("English", english);
    Write(c.language, c.content);
    try {
      localisation_.Load(folder_);
      // Reached only when Load returns without throwing.
      ADD_FAILURE() << c.content << " was accepted";
    } catch (const engine::DataError& error) {
      for (const auto& word : c.mentions)
        EXPECT_NE(std::string(error.what()).find(word), std::string::npos)
            << error.what() << " lacks " << word;
    }
  }

  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  // This French table is sound, so the lack of English is the only reason left to refuse the
  // folder.
  Write("French", R"({"language":"French","phrases":{}})");
  try {
    localisation_.Load(folder_);
    ADD_FAILURE() << "a folder without English was accepted";
  } catch (const engine::DataError& error) {
    EXPECT_NE(std::string(error.what()).find("English.json"), std::string::npos) << error.what();
  }
}

TEST_F(LocalisationTest, AFailedLoadKeepsThePreviousTables) {
  WriteTwoLanguages();
  localisation_.Load(folder_);
  // Only Polish is broken now, and English would still load.
  Write("Polish", R"({"language":"Polish","phrases":{"YES":1}})");
  EXPECT_THROW(localisation_.Load(folder_), engine::DataError);

  localisation_.SetCurrentLanguage("Polish");
  // The old text still answers, so a load may not replace tables in use before all files have
  // passed.
  EXPECT_EQ(localisation_.Get("YES"), "Tak");
}

TEST(LocalisationLanguages, TheEightNamesInTheSettingsOrder) {
  const std::vector<std::string> expected{"English", "French", "Polish",  "Portuguese",
                                          "Spanish", "German", "Russian", "Italian"};
  // Vectors compare by position, so a name that moved fails just like a missing one.
  EXPECT_EQ(Localisation::LanguageNames(), expected);
}

// Every phrase the game looks up, with the number of values its caller fills in.
TEST(EnglishPhraseTable, HoldsEveryPhraseWithExactlyThePlaceholdersItsCallerFills) {
  // clang-format off
  const std::map<std::string, int> placeholders{
      {"AUTO_FIGHT_ENABLED", 2},    // monster name, monster level
      {"BACKPACK_FULL", 0},
      {"BATTLE_BUFFS", 3},          // monster defence share, player defence share, buff percentage
      {"BLACKSMITH_SUCCESS", 2},    // level before, level after
      {"BUY", 0},
      {"CLOUD_RESTORE_NO_BETTER", 0},
      {"CLOUD_SAVE_FOUND", 2},      // cloud level, cloud gold
      {"CLOUD_SAVE_NOTFOUND", 0},
      {"CLOUD_SAVE_RESTORED", 0},
      {"CLOUD_SAVE_SYNCED", 0},
      {"COMPLETED_TASKS", 0},       // the caller appends ": {0}" itself
      {"DAILY_REWARD", 3},          // days in a row, gold, experience
      {"DATALOAD_FAILED", 0},
      {"DONT_HAVE_ENOUGH_GOLD", 0},
      {"DRAW_FIGHT", 1},            // strike limit
      {"ENERGY", 0},                // the caller appends ": {0}/{1} [{2}/s]"
      {"EQUIP", 0},
      {"EQ_STATS", 2},              // attack, defence
      {"GOLD", 0},
      {"GOOGLEPLAY_LOGIN_FAILED", 0},
      {"HEALED", 0},
      {"HEALED_LOWENERGY", 0},
      {"INFO_MENU", 11},            // level; exp and need; attack, defence; level twice; records
      {"ITEM_INFO", 5},             // name, level, attack, defence, min level
      {"ITEM_INFO_UNEQUIP", 5},
      {"ITEM_MAXED", 0},
      {"ITEM_NOT_RESCUED", 0},
      {"ITEM_RESCUED", 0},
      {"ITEM_SELL", 7},             // price, name, level, attack, defence, min level, price
      {"ITEM_UPGRADE", 9},          // name, level, next level, attack, next, defence, next, cost, chance
      {"LEVEL", 0},
      {"LEVEL_5", 0},
      {"LEVEL_25", 0},
      {"LEVEL_100", 0},
      {"LEVEL_250", 0},
      {"LEVEL_500", 0},
      {"LEVEL_999", 0},
      {"LEVEL_1337", 0},
      {"LEVEL_2000", 0},
      {"LEVEL_3000", 0},
      {"LEVEL_TOO_LOW", 0},
      {"LOSE_FIGHT", 2},            // experience lost, gold lost
      {"MONSTER_DEAL", 1},          // damage
      {"RUINS_DEATH", 0},
      {"RUINS_DROP", 2},            // item name, item level
      {"RUINS_FULLBP", 0},
      {"RUINS_GHOST", 1},           // gold
      {"RUINS_LOWENERGY", 0},
      {"SELL", 0},
      {"SHAMAN_RECOVER_ENERGY", 1}, // energy price
      {"SHAMAN_RECOVER_GOLD", 1},   // gold price
      {"TASK_END", 1},              // experience reward
      {"TASK_INFO", 8},             // task number; kills, needed, monster; items had, 1, name, level
      {"TASK_NOT_END", 0},
      {"UNEQUIP", 0},
      {"UPGRADE", 0},
      {"WIN_FIGHT", 2},             // experience won, gold won
      {"YES", 0},
      {"YOU_DEAL", 1},              // damage
      {"YOU_FIGHT", 1},             // opponent
  };
  // clang-format on

  engine::MemoryPreferenceStore store;
  engine::DebugLog log;
  log.SetEchoToStderr(false);
  log.SetKeepLines(true);
  Localisation localisation(store, log);
  // Reads the tables in the source tree, not files written by the test.
  localisation.Load(std::filesystem::path(VORNAK_SOURCE_DATA_DIR) / "lang");
  // The table is searched directly because Get would hide a missing phrase by returning its name.
  const auto* english = localisation.Table("English");
  ASSERT_NE(english, nullptr);

  const std::regex placeholder(R"(\{(\d+)\})");
  for (const auto& [name, count] : placeholders) {
    const auto phrase = english->find(name);
    if (phrase == english->end()) {
      ADD_FAILURE() << name << " is missing";
      // Goes on with the next phrase, so one run lists all that are missing.
      continue;
    }
    const std::string& text = phrase->second;
    // A set, because a text may use the same placeholder more than once.
    std::set<int> used;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
         ++it)
      used.insert(std::stoi((*it)[1]));
    // A count of 3 wants exactly {0}, {1} and {2}: a text that skips {1} fails, and so does one
    // that uses {3}.
    std::set<int> wanted;
    for (int i = 0; i < count; ++i) wanted.insert(i);
    EXPECT_EQ(used, wanted) << name << ": " << text;
    // Any other brace would make the text unformattable, or show up raw when it is used unformatted.
    EXPECT_EQ(std::regex_replace(text, placeholder, "").find_first_of("{}"), std::string::npos)
        << name << ": " << text;
  }
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace vornak
