// The data folder: which names it accepts, atomic replacement that keeps the old file when a write
// fails, and setting files aside without ever replacing one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/DataFolder.h"
#include "engine/FolderLock.h"
#include "engine/StorageError.h"

namespace vornak::engine {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder under the system's temporary directory and removes it with all
// its content afterwards.
class DataFolderTest : public testing::Test {
 protected:
  static fs::path MakeBase() {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string;
    // afterwards it holds the real path.
    std::string pattern = (fs::temp_directory_path() / "vornak-data-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
  }
  ~DataFolderTest() override {
    // The error_code overload keeps a failed cleanup from throwing out of the destructor, which
    // would end the whole test program.
    std::error_code ec;
    fs::remove_all(base_, ec);
  }

  // Names of files and folders alike, sorted because directory_iterator gives no fixed order.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Root()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Must stay declared before folder, whose initializer uses it; members are initialized in
  // declaration order.
  fs::path base_ = MakeBase();
  // Neither "deep" nor "save" exists yet, so the constructor has to create both levels.
  DataFolder folder{base_ / "deep" / "save"};
};

TEST_F(DataFolderTest, AcceptsPlainNamesWithOrWithoutOneLeadingSlash) {
  EXPECT_TRUE(fs::is_directory(base_ / "deep" / "save"));
  EXPECT_EQ(folder.PathOf("/Inventory.dat"), base_ / "deep" / "save" / "Inventory.dat");
  EXPECT_EQ(folder.PathOf("Inventory.dat"), base_ / "deep" / "save" / "Inventory.dat");
  // Two dots are refused only as the whole name, not inside one.
  EXPECT_EQ(folder.PathOf("a..b"), base_ / "deep" / "save" / "a..b");
}

TEST_F(DataFolderTest, RefusesNamesThatLeaveTheFolder) {
  // Only one leading slash is dropped: "/" becomes an empty name, and "//etc/passwd" still starts
  // with a slash.
  for (const char* name :
       {"", "/", "//etc/passwd", "..", "/..", ".", "../x", "/../x", "a/b", "a\\b", "..\\x"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(folder.PathOf(name), std::invalid_argument);
    EXPECT_THROW(folder.Write(name, "x"), std::invalid_argument);
    EXPECT_THROW(folder.Read(name), std::invalid_argument);
  }
  // The length is given because a plain literal would end at the zero byte and pass as the valid
  // name "a".
  EXPECT_THROW(folder.PathOf(std::string_view("a\0b", 3)), std::invalid_argument);
  EXPECT_TRUE(Listing().empty());
}

TEST_F(DataFolderTest, WriteReplacesWholeFileAndLeavesNoTemporary) {
  // All 14 bytes count, including the zero byte; without the length the string would stop after 9.
  const std::string binary("line\nwith\0nul\xff", 14);
  EXPECT_FALSE(folder.Exists("/Inventory.dat"));
  // Longer than the second content, so a write that reused the file without cutting it would leave
  // a visible tail.
  folder.Write("/Inventory.dat", "a much longer first content");
  folder.Write("/Inventory.dat", binary);
  EXPECT_TRUE(folder.Exists("Inventory.dat"));
  EXPECT_EQ(folder.Read("/Inventory.dat"), binary);
  folder.Write("/Empty.dat", "");
  EXPECT_EQ(folder.Read("/Empty.dat"), "");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"Empty.dat", "Inventory.dat"}));
}

// A write cut short by the file size limit (as by a full disk) must keep the old content and
// leave no temporary behind. The limit is set in a child so the test process keeps its own.
TEST_F(DataFolderTest, FailedWriteKeepsOldFileAndThrows) {
  folder.Write("/Inventory.dat", "old content");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // With SIGXFSZ ignored, passing the limit makes the write fail with an error instead of killing
  // the child. Only the soft limit is lowered, to 16 bytes, far below the 1000 written.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Each way out of the child is _exit, which skips destructors. A normal return would run the
    // fixture's cleanup and delete the folder the parent still has to check.
    try {
      folder.Write("/Inventory.dat", std::string(1000, 'n'));
    } catch (const StorageError& error) {
      ::_exit(std::string(error.what()).find("Inventory.dat") != std::string::npos ? 0 : 2);
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(1);  // reported success
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error, 2: message without the path, 3: wrong exception";
  EXPECT_EQ(folder.Read("/Inventory.dat"), "old content");
  EXPECT_EQ(Listing(), std::vector<std::string>{"Inventory.dat"});
}

TEST_F(DataFolderTest, WriteOverAFolderFailsWithoutLeftovers) {
  // The folder has content, so a rename cannot replace it; the failed write must also clear away
  // its own temporary.
  fs::create_directories(folder.PathOf("Busy.dat") / "inside");
  EXPECT_THROW(folder.Write("Busy.dat", "x"), StorageError);
  EXPECT_EQ(Listing(), std::vector<std::string>{"Busy.dat"});
  EXPECT_TRUE(fs::is_directory(folder.PathOf("Busy.dat") / "inside"));
}

TEST_F(DataFolderTest, ReadOfMissingOrUnreadableFileThrowsNamingIt) {
  for (const char* name : {"Missing.dat", "Folder.dat"}) {
    SCOPED_TRACE(name);
    // A folder exists and can even be opened on POSIX systems, but reading it fails, so this
    // covers an error after the missing-file case.
    if (std::string(name) == "Folder.dat") fs::create_directory(folder.PathOf(name));
    try {
      folder.Read(name);
      FAIL() << "read succeeded";
    } catch (const StorageError& error) {
      EXPECT_NE(std::string(error.what()).find(folder.PathOf(name).string()), std::string::npos)
          << error.what();
    }
  }
}

TEST_F(DataFolderTest, DeleteRemovesTheFileAndIgnoresAMissingOne) {
  folder.Write("/Inventory.dat", "x");
  folder.Write("/InventoryEquipped.dat", "y");
  folder.Delete("/Inventory.dat");
  folder.Delete("/Inventory.dat");
  EXPECT_FALSE(folder.Exists("/Inventory.dat"));
  EXPECT_EQ(folder.Read("/InventoryEquipped.dat"), "y");
  // A folder with content cannot be removed like a file, and that is reported rather than ignored
  // like a missing name.
  fs::create_directories(folder.PathOf("Folder.dat") / "inside");
  EXPECT_THROW(folder.Delete("Folder.dat"), StorageError);
}

TEST_F(DataFolderTest, MoveAsideNeverReplacesAnEarlierOne) {
  folder.Write("/Inventory.dat", "first");
  // The returned name keeps the leading slash of the name passed in, so it can go straight back
  // into Read.
  EXPECT_EQ(folder.MoveAside("/Inventory.dat", "bad"), "/Inventory.dat.bad");
  folder.Write("/Inventory.dat", "second");
  // The exact second name is left open; it only has to differ from the first and be readable.
  const std::string second = folder.MoveAside("/Inventory.dat", "bad");
  EXPECT_NE(second, "/Inventory.dat.bad");
  EXPECT_FALSE(folder.Exists("/Inventory.dat"));
  EXPECT_EQ(folder.Read("/Inventory.dat.bad"), "first");
  EXPECT_EQ(folder.Read(second), "second");
  // Both files have been moved by now, so nothing is left under this name. The next call has an
  // existing file, so only its suffix, which contains a slash, can be the cause of the refusal.
  EXPECT_THROW(folder.MoveAside("/Inventory.dat", "bad"), StorageError);
  EXPECT_THROW(folder.MoveAside("/Inventory.dat.bad", "../up"), std::invalid_argument);
}

TEST_F(DataFolderTest, RenameNoReplaceLeavesBothFilesWhenTheTargetExists) {
  folder.Write("a", "A");
  folder.Write("b", "B");
  // An existing target is an ordinary answer, false, and not an exception.
  EXPECT_FALSE(folder.RenameNoReplace("a", "b"));
  EXPECT_EQ(folder.Read("a"), "A");
  EXPECT_EQ(folder.Read("b"), "B");
  EXPECT_TRUE(folder.RenameNoReplace("a", "c"));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(folder.Read("c"), "A");
}

// What an interrupted replace leaves ("<name>.tmp-<pid>-<n>") goes; nothing else does.
TEST_F(DataFolderTest, RemoveTemporariesTakesOnlyTheWritesLeftovers) {
  folder.Write("Inventory.dat", "kept");
  for (const char* name : {"Inventory.dat.tmp-123-0", "InventoryEquipped.dat.tmp-9-17", "x.tmp-1-2"})
    folder.Write(name, "left");
  // Each name misses the pattern in one way: a letter for the pid, nothing before the dot, an
  // empty last number, no last number, a trailing letter, no dot.
  for (const char* name : {"notes.tmp-a-1", ".tmp-1-2", "a.tmp-1-", "a.tmp-12", "a.tmp-1-2b", "tmp-1-2"})
    folder.Write(name, "not ours");
  // The result is the number of files removed, so a second run gives 0.
  EXPECT_EQ(folder.RemoveTemporaries(), 3);
  EXPECT_EQ(Listing(), (std::vector<std::string>{".tmp-1-2", "Inventory.dat", "a.tmp-1-", "a.tmp-1-2b", "a.tmp-12",
                                                 "notes.tmp-a-1", "tmp-1-2"}));
  EXPECT_EQ(folder.RemoveTemporaries(), 0);
}

// One game per save folder: a second lock on a held folder is refused with the player's message,
// and the folder is free again once the first lets go.
TEST_F(DataFolderTest, TheFolderLockIsHeldByOneGameAtATime) {
  const fs::path save = base_ / "locked";
  {
    // The lock lasts as long as this object; the end of the block releases it before the last
    // check takes the folder again.
    FolderLock first(save);
    try {
      FolderLock second(save);
      FAIL() << "a second game got the folder";
    } catch (const FolderBusy& busy) {
      EXPECT_EQ(std::string(busy.what()), "Vornak is already running with the save folder " + save.string());
    }
  }
  EXPECT_NO_THROW(FolderLock again(save));
}

TEST_F(DataFolderTest, FolderThatCannotBeCreatedThrows) {
  // A regular file stands where a folder is needed, first as the folder itself and then as its
  // parent.
  folder.Write("plain", "x");
  EXPECT_THROW(DataFolder(folder.PathOf("plain")), StorageError);
  EXPECT_THROW(DataFolder(folder.PathOf("plain") / "below"), StorageError);
}

}  // namespace
}  // namespace vornak::engine
