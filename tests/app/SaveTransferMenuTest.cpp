// The settings page's export and import: the file lands in the documents folder under the time's
// name, the list shows the save files there, and an import asks first and then plays the new save.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "app/Console.h"
#include "app/SaveBackups.h"
#include "app/SaveTransferMenu.h"
#include "engine/widgets/Label.h"
#include "app/SaveTransfer.h"
#include "support/TestScene.h"

namespace vornak {
namespace {

// Drives the settings page through console commands, tapping elements by path, and checks both the
// texts on screen and the files in a temporary folder. SetUp brings each test to the open settings
// page. Run sends one command and returns its output, while InfoText reads the popup that reports
// how an export or import ended. An import goes through in a fixed order: open the list, tap a
// row, confirm in the dialog.
class SaveTransferMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the scene looks for the documents folder, so the tests stay out of the real one;
    // the 1 replaces a value already set.
    setenv("XDG_DOCUMENTS_DIR", documents.path().c_str(), 1);
    scene->Load();
    scene->Run(4.0);
    scene->gameManager.AcceptTOS();
    Run("tap StartMenuGUI/Menu/Settings");
    scene->Run(1.0);
  }
  void TearDown() override { unsetenv("XDG_DOCUMENTS_DIR"); }

  std::string Run(const std::string& line) {
    // Empties the stream first, so the result holds this command's output alone and can be
    // compared whole, as with "German\n".
    out.str("");
    EXPECT_TRUE(console.Execute(line)) << line << ": " << out.str();
    return out.str();
  }
  std::string InfoText() { return scene->layout.popups.InfoPopupText->Text(); }

  test::TempDir documents;
  test::TestScene scene{false};
  std::ostringstream out;
  Console console{*scene.scene, out};
};

TEST_F(SaveTransferMenuTest, ExportWritesTheSaveUnderTheTimesNameAndShowsWhere) {
  Run("tap SettingsGUI/Content/ExportSave");
  // The seconds in the name follow the time SetUp runs, 4.0 and 1.0, so changing those changes the
  // name expected here.
  const std::filesystem::path file = documents.path() / "vornak-save-20260310-120005.vornak";
  ASSERT_TRUE(std::filesystem::exists(file)) << InfoText();
  EXPECT_NE(InfoText().find(file.string()), std::string::npos) << InfoText();
}

TEST_F(SaveTransferMenuTest, ImportListsTheSavesAsksAndThenPlaysTheImportedSave) {
  Run("set gold 4242");
  Run("lang set German");
  Run("tap SettingsGUI/Content/ExportSave");
  Run("tap InfoPopup/Panel/Close");
  // Gold and language now differ from the exported ones, so 4242 and German can come back only
  // from the file.
  Run("set gold 7");
  Run("lang set English");
  std::ofstream(documents.path() / "notes.txt") << "not a save";

  Run("tap SettingsGUI/Content/ImportSave");
  ASSERT_EQ(scene->saveTransferMenu.ListedFiles().size(), 1u) << "only .vornak files are listed";
  Run("tap SettingsGUI/ImportList/Panel/Files/Rows/0");
  // The comma ends the number: without it, 70 or 7000 would match too.
  EXPECT_NE(Run("stats").find("\"gold\":7,"), std::string::npos) << "nothing changes before the player confirms";
  Run("tap DialogPopup/Panel/Button");
  EXPECT_NE(Run("stats").find("\"gold\":4242,"), std::string::npos);
  EXPECT_NE(InfoText().find(SaveBackups::Folder), std::string::npos) << InfoText();
  // The page shows the imported numbers at once, and the list has closed.
  scene->Run(0.5);
  EXPECT_NE(Run("text SettingsGUI/Header/Status/GoldText").find("4.24K"), std::string::npos) << out.str();
  EXPECT_FALSE(scene->root.Find("Pages/SettingsGUI/ImportList").ActiveSelf());
  EXPECT_EQ(Run("text SettingsGUI/Content/LanguageRow/LanguageDropdown"), "German\n");
  EXPECT_EQ(Run("text SettingsGUI/Header/Title"), scene->localisation.Get("MENU_SETTINGS") + "\n");
  // Guards the check above, which would prove nothing if both languages had the same title.
  EXPECT_NE(scene->localisation.Get("MENU_SETTINGS"), "Settings");
}

TEST_F(SaveTransferMenuTest, ADamagedFileIsRefusedInThePlayersLanguageAndChangesNothing) {
  Run("tap SettingsGUI/Content/ExportSave");
  Run("tap InfoPopup/Panel/Close");
  const std::filesystem::path file = documents.path() / "vornak-save-20260310-120005.vornak";
  std::string text;
  {
    // The inner scope closes the reader before the file is rewritten.
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::ofstream(file, std::ios::binary) << text.substr(0, text.size() - 10);
  Run("set gold 7");
  Run("lang set German");
  // Counted right before the import, so a difference afterwards is the import's doing.
  const size_t backupsBefore = scene->saveBackups.List().size();
  Run("tap SettingsGUI/Content/ImportSave");
  Run("tap SettingsGUI/ImportList/Panel/Files/Rows/0");
  Run("tap DialogPopup/Panel/Button");
  EXPECT_EQ(InfoText(), scene->localisation.Format("SAVE_FILE_DAMAGED", {file.filename().string()}));
  // Looks for a real German word, since the comparison above would also hold if both sides had
  // fallen back to another text.
  EXPECT_NE(InfoText().find("beschädigt"), std::string::npos) << InfoText();
  EXPECT_NE(Run("stats").find("\"gold\":7,"), std::string::npos);
  EXPECT_EQ(scene->saveBackups.List().size(), backupsBefore) << "a refused import takes no backup";
}

TEST_F(SaveTransferMenuTest, WithNoSavesTheListSaysSoAndTheBackKeyClosesIt) {
  Run("tap SettingsGUI/Content/ImportSave");
  EXPECT_EQ(InfoText(), scene->localisation.Format("IMPORT_SAVE_NONE", {documents.path().string()}));
  Run("tap InfoPopup/Panel/Close");
  // Gives the list one row, so this time it opens and the back key has something to close.
  Run("tap SettingsGUI/Content/ExportSave");
  Run("tap InfoPopup/Panel/Close");
  Run("tap SettingsGUI/Content/ImportSave");
  ASSERT_TRUE(scene->root.Find("Pages/SettingsGUI/ImportList").ActiveSelf());
  Run("back");
  EXPECT_FALSE(scene->root.Find("Pages/SettingsGUI/ImportList").ActiveSelf());
  EXPECT_EQ(Run("page"), "settings\n") << "the back key closed the list, not the page";
}

}  // namespace
}  // namespace vornak
