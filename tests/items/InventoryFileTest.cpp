// The two inventory files: their exact bytes, loading at start-up, unreadable files set aside,
// failed saves, and the text form the cloud copy carries.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "engine/widgets/Element.h"
#include "items/InventoryText.h"
#include "items/Items.h"
#include "items/ItemsFixture.h"
#include "state/EncryptorDecryptor.h"
#include "state/FormatError.h"
#include "state/StatsController.h"

namespace vornak {
namespace {

using test::MakeItem;
using test::Names;

// The same text always gives the same scrambled form, which is what lets the tests compare whole
// files instead of unscrambling them first.
std::string Scrambled(std::string_view json) { return EncryptorDecryptor::EncryptDecrypt(true, json); }

// Quotation marks, a backslash and letters outside ASCII in the texts, a price past what an int holds.
std::shared_ptr<Items::Item> AwkwardItem() {
  // Each call makes a new record, so tests compare the fields rather than the pointers. The id and
  // sprite are set by hand in place of those made from the name.
  auto item = MakeItem("Żmija's \"fang\" \\ öäü", Items::ItemType::Necklace, 12, 34, 56, 3'000'000'000, 78);
  item->id = "żmija_fang";
  item->sprite = "zmija_fang";
  return item;
}

class InventoryFileTest : public test::ItemsFixture {};

// Fixes the order of the members, the item type as a number, no spaces, and letters outside ASCII
// written as they are. A change to any of these changes the files that players already have.
TEST_F(InventoryFileTest, FileHoldsTheScrambledCompactJsonOfTheList) {
  auto items = Reopen();
  items->AddItem(AwkwardItem());
  const std::string json =
      R"({"inventory":[{"id":"żmija_fang","name":"Żmija's \"fang\" \\ öäü","type":7,"sprite":"zmija_fang",)"
      R"("attack":12,"deff":34,"level":56,"price":3000000000,"min_lvl":78}]})";
  // The plain text is checked before the file, so a failure shows whether the JSON or the
  // scrambling differs.
  EXPECT_EQ(InventoryText::ToJson(items->GetInventory()), json);
  EXPECT_EQ(FileText(InventoryFiles::Backpack), Scrambled(json));

  // Every change writes the file at once, with no separate save call. Removing the last item
  // leaves a file with an empty list rather than no file.
  items->RemoveItem(0);
  EXPECT_EQ(FileText(InventoryFiles::Backpack), Scrambled(R"({"inventory":[]})"));
}

TEST_F(InventoryFileTest, AwkwardItemSurvivesASaveAndARestart) {
  auto items = Reopen();
  // The largest 64-bit number has no exact double, so a price that passed through floating point
  // would come back changed. The negative attack must keep its sign.
  auto big = MakeItem("Hoard", Items::ItemType::Ring, -3, 0, 100, std::numeric_limits<int64_t>::max());
  items->AddItem(AwkwardItem());
  items->AddItem(big);
  items->InsertEquippedItem(0, AwkwardItem());

  // A new object that has read both files, so nothing below can come from the first one's memory.
  auto again = Reloaded();
  ASSERT_EQ(again->GetInventory().size(), 2u);
  EXPECT_EQ(*again->GetInventory()[0], *AwkwardItem());
  EXPECT_EQ(*again->GetInventory()[1], *big);
  ASSERT_EQ(again->GetEquipped().size(), 1u);
  EXPECT_EQ(*again->GetEquipped()[0], *AwkwardItem());
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(InventoryFileTest, FreshInstallationStartsEmptyAndHandsOutTheEmptyForm) {
  auto items = Reloaded();
  EXPECT_TRUE(items->GetInventory().empty());
  EXPECT_TRUE(items->GetEquipped().empty());
  // With no file present, the text form is the same as that of a saved empty list, so a cloud copy
  // can be made from a new installation.
  EXPECT_EQ(items->LoadInventoryToString(), Scrambled(R"({"inventory":[]})"));
  EXPECT_EQ(items->LoadEquippedInventoryToString(), Scrambled(R"({"inventory":[]})"));
  // Neither loading nor asking for the text creates a file; the first change does.
  EXPECT_FALSE(FileExists(InventoryFiles::Backpack));
  EXPECT_FALSE(FileExists(InventoryFiles::Equipped));
}

TEST_F(InventoryFileTest, LoadingKeepsTheStoredTotals) {
  auto items = Reopen();
  items->InsertEquippedItem(0, MakeItem("Sword", Items::ItemType::Sword, 40, 0));
  items->AddItem(MakeItem("Cap", Items::ItemType::Helmet));
  // Stores 40 as the attack of the worn items. The file is then deleted and the total set to 7, a
  // value that matches no list.
  items->RefreshCurrentStats();
  scene->dataFolder.Delete(InventoryFiles::Equipped);
  stats().SetAttack(7);

  auto again = Reloaded();
  EXPECT_TRUE(again->GetEquipped().empty());
  EXPECT_EQ(Names(again->GetInventory()), (std::vector<std::string>{"Cap"}));
  // Adding up the worn items again would give 0 here. Loading leaves the stored total alone, so 7
  // remains.
  EXPECT_EQ(stats().GetEquipmentAttack(), 7);
}

TEST_F(InventoryFileTest, UnreadableFileIsSetAsideReportedAndTheListStartsEmpty) {
  // The cases go from the outside in: the encoding, the JSON, the shape of the list, then single
  // members. 2147483648 is one more than an int holds, and item types end at 8.
  const struct {
    const char* what;
    std::string content;
  } cases[] = {
      {"not Base64", "this is not a save!"},
      {"empty", ""},
      {"not JSON", Scrambled("{\"inventory\":[")},
      {"not an object", Scrambled("[]")},
      {"inventory not a list", Scrambled(R"({"inventory":5})")},
      {"item not an object", Scrambled(R"({"inventory":[3]})")},
      {"text where a number belongs", Scrambled(R"({"inventory":[{"name":"A","attack":"5"}]})")},
      {"number where a text belongs", Scrambled(R"({"inventory":[{"name":5}]})")},
      {"slot that does not exist", Scrambled(R"({"inventory":[{"name":"A","type":9}]})")},
      {"attack beyond an int", Scrambled(R"({"inventory":[{"name":"A","attack":2147483648}]})")},
      {"fractional price", Scrambled(R"({"inventory":[{"name":"A","price":1.5}]})")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder for each case, so every file set aside gets the plain name without a counter.
    test::TempDir dir;
    // All cases share the scene's log, so new lines are counted from here.
    const size_t errorsBefore = ErrorLines().size();
    engine::DataFolder folder(dir.path());
    folder.Write(InventoryFiles::Backpack, c.content);
    // Built by hand on the case's own folder; log, random numbers and clock are the scene's, which
    // is why the time in the expected name is known.
    Items items({}, Items::Engine{folder, scene->log, scene->random, *scene->clock}, stats(),
                scene->achievementReporter);

    items.LoadInventory();

    EXPECT_TRUE(items.GetInventory().empty());
    // The file is moved, not copied: the old name is free again and the content is kept byte for
    // byte under the new one.
    EXPECT_FALSE(folder.Exists(InventoryFiles::Backpack));
    const std::string aside = "Inventory.dat.unreadable-20260310-120000";
    ASSERT_TRUE(folder.Exists(aside));
    EXPECT_EQ(folder.Read(aside), c.content);
    ASSERT_EQ(ErrorLines().size(), errorsBefore + 1);
    EXPECT_NE(ErrorLines().back().find(aside), std::string::npos) << ErrorLines().back();
    // Both files named with their folder, so the line says where to look.
    EXPECT_NE(ErrorLines().back().find((dir.path() / "Inventory.dat").string() + " "), std::string::npos)
        << ErrorLines().back();
    // The space searched for after the first path matters: the new name begins with the old one,
    // so without it that check would pass on the new name alone.
    EXPECT_NE(ErrorLines().back().find((dir.path() / aside).string()), std::string::npos) << ErrorLines().back();

    // The next save starts a new file beside the kept one.
    items.AddItem(MakeItem("Cap", Items::ItemType::Helmet));
    EXPECT_EQ(folder.Read(aside), c.content);
    // One item means that the new file holds the cap and nothing from the unreadable one.
    EXPECT_EQ(InventoryText::Unscramble(folder.Read(InventoryFiles::Backpack)).size(), 1u);
  }
}

// Both runs happen at the same clock time, so the second name would equal the first. A counter,
// starting at 2, keeps the earlier file from being overwritten.
TEST_F(InventoryFileTest, EachUnreadableFileIsKeptUnderItsOwnName) {
  for (int run = 0; run < 2; ++run) {
    scene->dataFolder.Write(InventoryFiles::Equipped, "broken " + std::to_string(run));
    // A new object for each run, because one that has already read its list does not read it
    // again.
    Reopen()->LoadEquippedInventory();
  }
  EXPECT_EQ(FileText("InventoryEquipped.dat.unreadable-20260310-120000"), "broken 0");
  EXPECT_EQ(FileText("InventoryEquipped.dat.unreadable-20260310-120000-2"), "broken 1");
}

// A valid object that lacks the list is not treated as damaged: no error is logged and the file
// stays where it is.
TEST_F(InventoryFileTest, TextWithoutTheListMemberReadsAsEmpty) {
  scene->dataFolder.Write(InventoryFiles::Backpack, Scrambled(R"({"other":1})"));
  auto items = Reloaded();
  EXPECT_TRUE(items->GetInventory().empty());
  EXPECT_TRUE(FileExists(InventoryFiles::Backpack));
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(InventoryFileTest, ChangeBeforeTheStartUpLoadKeepsTheFilesItems) {
  Reopen()->AddItem(MakeItem("Kept", Items::ItemType::Ring));
  auto items = Reopen();  // the next start, before its one-second load
  // Creating the object reads nothing; the list stays empty until a load or a change.
  EXPECT_TRUE(items->GetInventory().empty());

  // The change has to read the file first. Saving the new item alone would write over the stored
  // one and lose it.
  items->AddItem(MakeItem("Bought", Items::ItemType::Boots));
  // The regular load then finds the list already read. Reading again and appending would show
  // items twice.
  items->LoadInventory();

  EXPECT_EQ(Names(items->GetInventory()), (std::vector<std::string>{"Kept", "Bought"}));
  EXPECT_EQ(Names(Reloaded()->GetInventory()), (std::vector<std::string>{"Kept", "Bought"}));
}

TEST_F(InventoryFileTest, FailedSaveIsLoggedAndTheListStays) {
  // Loaded while no file exists, so the one error counted below can come from the save alone.
  auto items = Reloaded();
  // A folder where the file belongs: the rename that replaces the file cannot succeed.
  std::filesystem::create_directory(scene->dataFolder.PathOf(InventoryFiles::Backpack));

  items->AddItem(MakeItem("Cap", Items::ItemType::Helmet));

  EXPECT_EQ(Names(items->GetInventory()), (std::vector<std::string>{"Cap"}));
  ASSERT_EQ(ErrorLines().size(), 1u);
  // The player gets no popup for this; the failure goes to the log, with the file named.
  EXPECT_NE(ErrorLines()[0].find("/Inventory.dat could not be saved"), std::string::npos) << ErrorLines()[0];
  EXPECT_FALSE(scene->menuController.GetPopups().InfoPopup->ActiveSelf());
  // The cloud copy carries what the file should have held.
  EXPECT_EQ(Names(InventoryText::Unscramble(items->LoadInventoryToString())), (std::vector<std::string>{"Cap"}));
}

TEST_F(InventoryFileTest, ToTextAndFromTextCarryBothListsWhole) {
  auto source = Reopen();
  source->AddItem(AwkwardItem());
  source->AddItem(MakeItem("Cap", Items::ItemType::Helmet, 0, 3));
  source->InsertEquippedItem(0, MakeItem("Sword", Items::ItemType::Sword, 21, 1));
  source->InsertEquippedItem(1, MakeItem("Ring", Items::ItemType::Ring, 4, 2));
  // The text form is the same, byte for byte, as the file, so what the cloud carries could be
  // stored without any conversion.
  const std::string backpack = source->LoadInventoryToString();
  const std::string equipped = source->LoadEquippedInventoryToString();
  EXPECT_EQ(backpack, FileText(InventoryFiles::Backpack));
  EXPECT_EQ(equipped, FileText(InventoryFiles::Equipped));

  test::TempDir other;
  engine::DataFolder folder(other.path());
  // The target has its own folder but shares the stats with the source, which is why the totals
  // are set to zero before the restore.
  Items target({}, Items::Engine{folder, scene->log, scene->random, *scene->clock}, stats(),
               scene->achievementReporter);
  // Gives the target something to lose: a restore replaces the list and does not add to it.
  target.AddItem(MakeItem("Replaced", Items::ItemType::Boots));
  stats().SetAttack(0);
  stats().SetDefence(0);

  EXPECT_TRUE(target.LoadInventoryFromString(backpack));
  EXPECT_TRUE(target.LoadEquippedInventoryFromString(equipped));

  EXPECT_EQ(Names(target.GetInventory()), Names(source->GetInventory()));
  EXPECT_EQ(*target.GetInventory()[0], *AwkwardItem());
  EXPECT_EQ(Names(target.GetEquipped()), (std::vector<std::string>{"Sword", "Ring"}));
  EXPECT_EQ(folder.Read(InventoryFiles::Backpack), backpack);
  EXPECT_EQ(folder.Read(InventoryFiles::Equipped), equipped);
  // Unlike a plain load, restoring the worn items also sets the totals again: 21 + 4 attack and 1
  // + 2 defence.
  EXPECT_EQ(stats().GetEquipmentAttack(), 25);
  EXPECT_EQ(stats().GetDefence(), 3);
  // The start-up load that comes later does not undo the restore.
  target.LoadInventory();
  EXPECT_EQ(Names(target.GetInventory()), Names(source->GetInventory()));
}

TEST_F(InventoryFileTest, FromTextOfGarbageChangesNothing) {
  auto items = Reloaded();
  items->AddItem(MakeItem("Cap", Items::ItemType::Helmet));
  items->InsertEquippedItem(0, MakeItem("Sword", Items::ItemType::Sword, 9));
  // Not the sword's 9, so totals worked out again by mistake would show up as a change from 3.
  stats().SetAttack(3);
  const std::string backpackBefore = FileText(InventoryFiles::Backpack);
  const std::string equippedBefore = FileText(InventoryFiles::Equipped);

  // Text that cannot be decoded, JSON cut off in the middle, and nothing at all. An empty text
  // counts as unreadable and not as an empty list, so it cannot wipe the items.
  for (const std::string& garbage : {std::string("%%% not a save"), Scrambled("{\"inventory\":"), std::string()}) {
    EXPECT_FALSE(items->LoadInventoryFromString(garbage));
    // Looking at the last line of an empty log would be undefined, so the test stops here if
    // nothing was logged.
    ASSERT_FALSE(ErrorLines().empty());
    EXPECT_NE(ErrorLines().back().find("/Inventory.dat ignored"), std::string::npos) << ErrorLines().back();
    EXPECT_FALSE(items->LoadEquippedInventoryFromString(garbage));
    EXPECT_NE(ErrorLines().back().find("/InventoryEquipped.dat ignored"), std::string::npos) << ErrorLines().back();
  }

  // The files on disk are compared as well as the lists: refused text leads to no save, and the
  // good files are not set aside.
  EXPECT_EQ(FileText(InventoryFiles::Backpack), backpackBefore);
  EXPECT_EQ(FileText(InventoryFiles::Equipped), equippedBefore);
  EXPECT_EQ(Names(items->GetInventory()), (std::vector<std::string>{"Cap"}));
  EXPECT_EQ(Names(items->GetEquipped()), (std::vector<std::string>{"Sword"}));
  EXPECT_EQ(stats().GetEquipmentAttack(), 3);
}

}  // namespace
}  // namespace vornak
