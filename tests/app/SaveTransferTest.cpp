// The whole save as one file: an export imported into an empty save folder plays on as the same
// game, and a file that is not exactly what an export wrote is refused with the save untouched.
#include <gtest/gtest.h>
#include <openssl/sha.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "app/Console.h"
#include "app/SaveBackups.h"
#include "app/SaveFolderTransfer.h"
#include "engine/FolderLock.h"
#include "engine/Hex.h"
#include "app/SaveTransfer.h"
#include "items/ItemsFixture.h"
#include "support/TestScene.h"

namespace vornak {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& file, std::string_view content) {
  std::ofstream(file, std::ios::binary) << content;
}

// A file with the header an export writes for `body`: as a file edited by hand and given a new
// checksum would be.
std::string WithHeader(int version, const std::string& body) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest);
  return std::string(SaveTransfer::Magic) + " " + std::to_string(version) + " " +
         engine::LowerHex(digest, sizeof digest) + "\n" + body;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class SaveTransferTest : public ::testing::Test {
 protected:
  // A player some way into the game: numbers, both inventories and every setting changed.
  void PlayAGame() {
    auto scene = Open(played.path(), *engine::DateTime::Parse(test::kTestStart));
    scene->Run(4.0);
    scene->gameManager.AcceptTOS();
    scene->experienceController.GiveExperiencePoints(2500);
    scene->statsController.SetGold(987'654'321'000);
    scene->statsController.AddFight();
    scene->statsController.SetCurrentTaskMonster("Cave Bat");
    scene->items.AddItem(test::MakeItem("Żmija's \"fang\"", Items::ItemType::Necklace, 12, 34, 5, 3'000'000'000, 1));
    scene->items.AddItem(test::MakeItem("Old blade", Items::ItemType::Sword, 40, 0, 2, 100, 1));
    scene->items.EquipItem(1);
    scene->settingsController.ToggleSound(false);
    scene->statsController.ToggleHealType(true);
    scene->statsController.ChangeAutoHealValue("42");
    scene->localisation.SetCurrentLanguage("Polish");
    scene->Run(1.0);
    scene->frameLoop.Quit();
    quitAt = scene->clock->Now();
  }

  std::unique_ptr<MainScene> Open(const std::filesystem::path& saveDir, engine::DateTime at) {
    auto options = test::TestOptions(saveDir, false);
    options.virtualClockStart = at;
    auto scene = std::make_unique<MainScene>(options);
    scene->Load();
    return scene;
  }

  // What the console reports of a save, one second after the game starts on it.
  std::string Report(const std::filesystem::path& saveDir) {
    auto scene = Open(saveDir, quitAt);
    scene->Run(1.5);
    std::ostringstream out;
    Console console(*scene, out);
    for (const char* command : {"stats", "inventory", "lang"}) console.Execute(command);
    return out.str();
  }

  // Every file of the save as bytes (the store's own file included), to show that nothing moved.
  std::map<std::string, std::string> Files(const std::filesystem::path& saveDir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(saveDir)) {
      if (entry.is_regular_file() && entry.path().filename() != MainScene::DebugLogFile)
        files[entry.path().lexically_relative(saveDir).string()] = ReadFile(entry.path());
    }
    return files;
  }

  test::TempDir played;
  test::TempDir empty;
  test::TempDir files;
  engine::DateTime quitAt;
};

TEST_F(SaveTransferTest, AnExportImportedIntoAnEmptySaveFolderIsTheSameGame) {
  PlayAGame();
  const std::filesystem::path file = files.path() / "moved.vornak";
  ExportSaveFolder(played.path(), quitAt, file);
  const std::filesystem::path backup = ImportIntoSaveFolder(empty.path() / "save", quitAt, file);
  // The save it replaced is kept as the newest automatic backup, noted as the import's (before a
  // start of the game takes one of its own).
  EXPECT_EQ(backup, empty.path() / "save" / SaveBackups::Folder / "1");
  EXPECT_TRUE(std::filesystem::is_regular_file(backup / SaveBackups::StoreFile));
  EXPECT_NE(ReadFile(backup / SaveBackups::InfoFile).find("\"import\""), std::string::npos);

  const std::string before = Report(played.path());
  EXPECT_NE(before.find("\"gold\":987654321000"), std::string::npos) << before;
  EXPECT_NE(before.find("Polish"), std::string::npos) << before;
  EXPECT_NE(before.find("Old blade"), std::string::npos) << before;
  EXPECT_EQ(Report(empty.path() / "save"), before);
  // The sound setting is no number of `stats`: it travels too.
  EXPECT_FALSE(Open(empty.path() / "save", quitAt)->settingsController.GetSoundStatus());
}

TEST_F(SaveTransferTest, AFileThatIsNotAnExportAsWrittenIsRefusedAndTheSaveStaysAsItWas) {
  PlayAGame();
  const std::filesystem::path good = files.path() / "good.vornak";
  ExportSaveFolder(played.path(), quitAt, good);
  const std::string exported = ReadFile(good);
  const std::string body = exported.substr(exported.find('\n') + 1);
  // The control: a header made here passes, so each refusal below is the edit's doing.
  ASSERT_NO_THROW(SaveTransfer::Parse(WithHeader(SaveTransfer::FormatVersion, body)));
  struct Case {
    const char* what;
    std::function<std::string()> file;
    SaveTransfer::Problem problem;
  };
  const Case cases[] = {
      {"one byte changed",
       [&] {
         std::string changed = exported;
         changed[exported.size() / 2] ^= 0x01;
         return changed;
       },
       SaveTransfer::Problem::Damaged},
      {"cut short", [&] { return exported.substr(0, exported.size() * 2 / 3); }, SaveTransfer::Problem::Damaged},
      {"cut inside the header", [&] { return exported.substr(0, 20); }, SaveTransfer::Problem::Damaged},
      {"a newer format", [&] { return WithHeader(SaveTransfer::FormatVersion + 1, body); },
       SaveTransfer::Problem::Newer},
      {"a new checksum over an inventory that is none",
       [&] { return WithHeader(1, Replaced(body, "\"Inventory.dat\":\"", "\"Inventory.dat\":\"!!")); },
       SaveTransfer::Problem::Damaged},
      {"a file of the save folder other than the inventories",
       [&] { return WithHeader(1, Replaced(body, "\"InventoryEquipped.dat\"", "\"preferences.db\"")); },
       SaveTransfer::Problem::Damaged},
      {"an entry value that is not a stored value",
       [&] { return WithHeader(1, Replaced(body, "\"text\":\"", "\"text\":\"*")); }, SaveTransfer::Problem::Damaged},
      {"not a save at all", [] { return std::string("PK\x03\x04 a zip file"); }, SaveTransfer::Problem::Foreign},
      {"empty", [] { return std::string(); }, SaveTransfer::Problem::Foreign},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path bad = files.path() / "bad.vornak";
    WriteFile(bad, c.file());
    const auto filesBefore = Files(played.path());
    try {
      ImportIntoSaveFolder(played.path(), quitAt, bad);
      ADD_FAILURE() << "the import went through";
    } catch (const SaveTransfer::Refused& refused) {
      EXPECT_EQ(refused.problem, c.problem) << refused.what();
    }
    EXPECT_EQ(Files(played.path()), filesBefore) << "the save folder changed (a backup counts)";
  }
}

TEST_F(SaveTransferTest, ImportIsRefusedWhileAGameHoldsTheSaveFolder) {
  PlayAGame();
  const std::filesystem::path file = files.path() / "moved.vornak";
  ExportSaveFolder(played.path(), quitAt, file);
  engine::FolderLock game(empty.path());
  EXPECT_THROW(ImportIntoSaveFolder(empty.path(), quitAt, file), engine::FolderBusy);
  EXPECT_THROW(ExportSaveFolder(empty.path(), quitAt, file), engine::FolderBusy);
}

TEST(SaveTransferDocumentsTest, TheDocumentsFolderIsTheVariableThenTheDesktopsNameThenDocuments) {
  test::TempDir home;
  std::filesystem::create_directories(home.path() / ".config");
  struct Case {
    const char* what;
    const char* variable;  // XDG_DOCUMENTS_DIR, or nullptr for unset
    const char* userDirs;  // the line in user-dirs.dirs, or nullptr for no file
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {"the variable wins", "/srv/papers", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"", "/srv/papers"},
      {"the desktop's name under HOME", nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"", home.path() / "Dokumente"},
      {"the desktop's absolute name", nullptr, "XDG_DOCUMENTS_DIR=\"/data/docs\"", "/data/docs"},
      {"a line it cannot read", nullptr, "XDG_DOCUMENTS_DIR=$HOME/Docs", home.path() / "Documents"},
      {"no user-dirs.dirs", nullptr, nullptr, home.path() / "Documents"},
  };
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", home.path().c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  for (const Case& c : cases) {
    if (c.variable) {
      setenv("XDG_DOCUMENTS_DIR", c.variable, 1);
    } else {
      unsetenv("XDG_DOCUMENTS_DIR");
    }
    std::filesystem::remove(home.path() / ".config" / "user-dirs.dirs");
    if (c.userDirs)
      WriteFile(home.path() / ".config" / "user-dirs.dirs", std::string("# a comment\n") + c.userDirs + "\n");
    EXPECT_EQ(SaveTransfer::DocumentsFolder(), c.expected) << c.what;
  }
  unsetenv("XDG_DOCUMENTS_DIR");
  setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace vornak
