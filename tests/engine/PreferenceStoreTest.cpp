// The preference stores: the shared behaviour for both, then what only the SQLite file promises
// (durability across a killed process, unreadable files kept aside, errors as StorageError).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/DataFolder.h"
#include "engine/DebugLog.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/SqlitePreferenceStore.h"
#include "engine/StorageError.h"

namespace vornak::engine {
namespace {

namespace fs = std::filesystem;

// Puts two preference stores through the same tests by way of maker types, then tests separately
// what a SQLite file adds. A scope object opens a transaction: leaving it normally commits at the
// outermost level, and leaving it by an exception undoes its writes, including those to a data
// folder joined to the store beforehand. Durability is tested by forking a child that kills
// itself, after which the parent opens the same file. Damaged files are built on disk first and
// then handed to a new store.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "vornak-prefs-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const fs::path& file) {
  // A file that does not exist reads as an empty string, so tests that need to tell the two apart
  // ask for its existence as well.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  // Replaces the whole content, but does not create the parent folder, which has to exist already.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs statements on a database file directly, as someone else's program would have left it.
void RawExec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // An ASSERT leaves only the function it stands in, and needs that function to return void. The
  // calling test goes on after a failure here.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

std::string RawText(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  // Stays as the result if the statement does not compile or gives no row, so the caller's
  // comparison fails with a readable text.
  std::string result = "<error>";
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW)
    result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  // The text belongs to the statement, so it is copied into the result before this call releases
  // it. Finalizing a null statement, left by a failed prepare, does nothing.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return result;
}

// Each maker hands out a fresh, empty store.
struct MemoryMaker {
  std::unique_ptr<PreferenceStore> Make() { return std::make_unique<MemoryPreferenceStore>(); }
};

struct SqliteMaker {
  TempFolder folder;
  DebugLog log;
  // Numbers the files (prefs0.db, prefs1.db and so on), because a test may ask for several stores
  // and each must start empty.
  int made = 0;
  SqliteMaker() { log.SetEchoToStderr(false); }
  std::unique_ptr<PreferenceStore> Make() {
    return std::make_unique<SqlitePreferenceStore>(folder.Path() / ("prefs" + std::to_string(made++) + ".db"),
                                                   log);
  }
};

template <typename Maker>
class PreferenceStoreTest : public testing::Test {
 protected:
  // Reached as this->maker in the tests, since the base class depends on the type parameter. The
  // stores are locals of the tests, so they are gone before the maker removes its folder.
  Maker maker;
};

using Makers = testing::Types<MemoryMaker, SqliteMaker>;
TYPED_TEST_SUITE(PreferenceStoreTest, Makers);

// Neither this text nor the number below is stored by a case, so getting it back means that the
// default was used.
const std::string kNoText = "<no text>";
constexpr int32_t kNoInt = -77;

// A key holds one kind at a time, so a row sets the text, the number or neither; neither means
// that the key must be absent.
struct ReadCase {
  const char* name;
  std::function<void(PreferenceStore&)> act;
  std::string key;
  std::optional<std::string> text;  // what GetString must give, nullopt: the default
  std::optional<int32_t> number;    // what GetInt must give, nullopt: the default
};

std::vector<ReadCase> ReadCases() {
  using namespace std::string_literals;
  // The s suffix keeps the whole literal. Built from a plain pointer, the string would end at the
  // NUL and the case would no longer test what follows it.
  const std::string awkward = "quote \" apostrophe ' ; nul \0 end \xC3\xA9\xE2\x82\xAC"s;
  return {
      {"missing key", [](PreferenceStore&) {}, "Gold", std::nullopt, std::nullopt},
      {"text", [](PreferenceStore& s) { s.SetString("Gold", "abc"); }, "Gold", "abc", std::nullopt},
      {"empty text is a value", [](PreferenceStore& s) { s.SetString("Gold", ""); }, "Gold", "",
       std::nullopt},
      {"awkward bytes", [awkward](PreferenceStore& s) { s.SetString("Gold", awkward); }, "Gold", awkward,
       std::nullopt},
      {"text that looks like SQL",
       [](PreferenceStore& s) { s.SetString("x'); DELETE FROM prefs; --", "1'--"); },
       "x'); DELETE FROM prefs; --", "1'--", std::nullopt},
      {"largest int", [](PreferenceStore& s) { s.SetInt("Level", INT32_MAX); }, "Level", std::nullopt,
       INT32_MAX},
      {"smallest int", [](PreferenceStore& s) { s.SetInt("Level", INT32_MIN); }, "Level", std::nullopt,
       INT32_MIN},
      {"zero int", [](PreferenceStore& s) { s.SetInt("Level", 0); }, "Level", std::nullopt, 0},
      {"int then text replaces the int",
       [](PreferenceStore& s) {
         // The text looks like the number it replaces, and GetInt must still give its default:
         // kinds are not converted on reading.
         s.SetInt("K", 5);
         s.SetString("K", "5");
       },
       "K", "5", std::nullopt},
      {"text then int replaces the text",
       [](PreferenceStore& s) {
         s.SetString("K", "5");
         s.SetInt("K", 6);
       },
       "K", std::nullopt, 6},
      {"later set wins",
       [](PreferenceStore& s) {
         s.SetInt("K", 1);
         s.SetInt("K", 2);
       },
       "K", std::nullopt, 2},
      {"keys differ by case",
       [](PreferenceStore& s) {
         // Had the two keys been one, the later 2 would have won and the read of the lower-case
         // key would not give 1.
         s.SetInt("gold", 1);
         s.SetInt("Gold", 2);
       },
       "gold", std::nullopt, 1},
      {"empty key", [](PreferenceStore& s) { s.SetString("", "v"); }, "", "v", std::nullopt},
      {"deleted key",
       [](PreferenceStore& s) {
         s.SetInt("K", 1);
         s.DeleteKey("K");
       },
       "K", std::nullopt, std::nullopt},
      {"deleting one key keeps the others",
       [](PreferenceStore& s) {
         s.SetInt("A", 1);
         s.SetInt("B", 2);
         s.DeleteKey("B");
       },
       "A", std::nullopt, 1},
      {"deleting a missing key",
       [](PreferenceStore& s) {
         s.SetInt("A", 1);
         s.DeleteKey("Z");
       },
       "A", std::nullopt, 1},
      {"delete all removes ints",
       [](PreferenceStore& s) {
         // The same actions appear twice, since a row reads back one key, and both kinds have to
         // be gone.
         s.SetInt("A", 1);
         s.SetString("B", "b");
         s.DeleteAll();
       },
       "A", std::nullopt, std::nullopt},
      {"delete all removes texts",
       [](PreferenceStore& s) {
         s.SetInt("A", 1);
         s.SetString("B", "b");
         s.DeleteAll();
       },
       "B", std::nullopt, std::nullopt},
      {"set after delete all",
       [](PreferenceStore& s) {
         // The key had held an int, so this also shows that no trace of the old kind survives the
         // deletion.
         s.SetInt("A", 1);
         s.DeleteAll();
         s.SetString("A", "x");
       },
       "A", "x", std::nullopt},
  };
}

// Transactions, on both stores: nested scopes commit once, at the outermost end; reads see the
// open transaction's writes; an exception undoes what its scope wrote, files included.
TYPED_TEST(PreferenceStoreTest, NestedScopesCommitOnceWhenTheOutermostEnds) {
  auto store = this->maker.Make();
  store->SetInt("Kept", 1);
  // Taken after the first write, because a write outside any scope is a commit of its own.
  const uint64_t commits = store->GetCounters().commits;
  {
    StoreTransaction outer(*store);
    EXPECT_TRUE(store->InTransaction());
    store->SetString("Gold", "10");
    {
      StoreTransaction inner(*store);
      store->SetString("Gold", "20");
      store->DeleteKey("Kept");
      // Reads inside the scope must show the pending value, although nothing has been committed
      // yet.
      EXPECT_EQ(store->GetString("Gold", kNoText), "20");
      EXPECT_FALSE(store->HasKey("Kept"));
    }
    // The inner scope has ended, and its writes now belong to the outer one, so the count must not
    // have moved.
    EXPECT_EQ(store->GetCounters().commits, commits);
  }
  EXPECT_FALSE(store->InTransaction());
  // Two sets and a deletion from two scopes add up to a single commit.
  EXPECT_EQ(store->GetCounters().commits, commits + 1);
  EXPECT_EQ(store->GetString("Gold", kNoText), "20");
  EXPECT_FALSE(store->HasKey("Kept"));
  // A scope that writes nothing commits nothing.
  { StoreTransaction idle(*store); }
  EXPECT_EQ(store->GetCounters().commits, commits + 1);
}

struct RollbackCase {
  const char* name;
  std::function<void(PreferenceStore&)> change;
};

// Each change starts from A = 1 and B = "b". The third row stores the text "1" over the int 1, so
// an undo that restored the value but not its kind would be noticed.
std::vector<RollbackCase> RollbackCases() {
  return {
      {"new key", [](PreferenceStore& s) { s.SetString("New", "x"); }},
      {"changed key", [](PreferenceStore& s) { s.SetInt("A", 99); }},
      {"changed kind", [](PreferenceStore& s) { s.SetString("A", "1"); }},
      {"deleted key", [](PreferenceStore& s) { s.DeleteKey("B"); }},
      {"everything deleted, then one set",
       [](PreferenceStore& s) {
         s.DeleteAll();
         s.SetString("B", "other");
       }},
  };
}

TYPED_TEST(PreferenceStoreTest, AScopeLeftByAnExceptionKeepsNothingItWrote) {
  for (const RollbackCase& c : RollbackCases()) {
    SCOPED_TRACE(c.name);
    auto store = this->maker.Make();
    store->SetInt("A", 1);
    store->SetString("B", "b");
    // The whole contents are compared later, so a stray extra key fails the test just as a wrong
    // value does.
    const PreferenceStore::Rows before = store->Entries();
    int rolledBack = 0;
    store->AddRollbackListener([&] { ++rolledBack; });
    try {
      // Declared inside the try block, so unwinding destroys the scope before the handler runs,
      // and the checks after it see the finished rollback.
      StoreTransaction scope(*store);
      // Comes before the change under test, so the rollback has more than one write to undo, and
      // in the last case the deletion of everything also hits a row that was never committed.
      store->SetInt("Other", 5);
      c.change(*store);
      throw std::runtime_error("the action failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(store->Entries(), before);
    // The listener is called once for the failed scope, however many writes it held.
    EXPECT_EQ(rolledBack, 1);
    // The store goes on: the next transaction commits as usual.
    store->SetInt("After", 2);
    EXPECT_EQ(store->GetInt("After", kNoInt), 2);
    EXPECT_EQ(store->GetInt("A", kNoInt), 1);
  }
}

TYPED_TEST(PreferenceStoreTest, AnInnerScopeLeftByAnExceptionUndoesOnlyItsOwnWrites) {
  auto store = this->maker.Make();
  {
    StoreTransaction outer(*store);
    store->SetInt("Outer", 1);
    try {
      StoreTransaction inner(*store);
      // Overwrites a value that the outer scope wrote and has not yet committed. The undo must go
      // back to 1, the state when the inner scope began, and not to the committed state, where the
      // key does not exist.
      store->SetInt("Outer", 2);
      store->SetInt("Inner", 3);
      throw std::runtime_error("inner failure");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(store->GetInt("Outer", kNoInt), 1);
    EXPECT_FALSE(store->HasKey("Inner"));
  }
  // Checked again after the outer commit, so an undone write that was still waiting in the batch
  // would show here.
  EXPECT_EQ(store->GetInt("Outer", kNoInt), 1);
  EXPECT_FALSE(store->HasKey("Inner"));
}

// Files of a joined data folder: kept in the transaction (reads see them), in place after it.
TYPED_TEST(PreferenceStoreTest, FilesWrittenInATransactionAppearWhenItCommits) {
  auto store = this->maker.Make();
  TempFolder files;
  DataFolder folder(files.Path());
  DebugLog log;
  log.SetEchoToStderr(false);
  // Joins the folder to the store; from here on its writes and deletions follow the store's
  // transactions.
  store->KeepFilesIn(folder, log);
  // Written outside any scope, so the file is on disk at once, and the deletion below has
  // something real to hold back.
  folder.Write("Old.dat", "old");
  // The explicit length of 14 (5 + 1 + 8) keeps the NUL and the part behind it.
  const std::string bytes("bytes\0with nul", 14);
  {
    StoreTransaction scope(*store);
    // Written with a leading slash and read back without it: both forms must lead to the same
    // pending file.
    folder.Write("/Inventory.dat", bytes);
    folder.Delete("Old.dat");
    // The disk and the folder object disagree on purpose during the scope: the disk shows the old
    // state, the folder the coming one.
    EXPECT_FALSE(fs::exists(files.Path() / "Inventory.dat"));
    EXPECT_TRUE(fs::exists(files.Path() / "Old.dat"));
    EXPECT_EQ(folder.Read("Inventory.dat"), bytes);
    EXPECT_TRUE(folder.Exists("/Inventory.dat"));
    EXPECT_FALSE(folder.Exists("Old.dat"));
    // The old file is still on disk, so a Read that fell back to the disk would wrongly succeed.
    EXPECT_THROW(folder.Read("Old.dat"), StorageError);
  }
  EXPECT_EQ(ReadBytes(files.Path() / "Inventory.dat"), bytes);
  EXPECT_FALSE(fs::exists(files.Path() / "Old.dat"));

  try {
    StoreTransaction scope(*store);
    folder.Write("Inventory.dat", "never");
    throw std::runtime_error("the action failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(folder.Read("Inventory.dat"), bytes);
  EXPECT_EQ(ReadBytes(files.Path() / "Inventory.dat"), bytes);
  // No pending entry may remain after the rollback, or the discarded text could still reach the
  // disk with a later commit.
  EXPECT_FALSE(store->PendingFile("Inventory.dat"));
}

// A backend whose commits can be refused, as a full disk would.
class RefusingStore final : public PreferenceStore {
 public:
  bool refuse = false;

 protected:
  // Storing nothing is enough, because the base class answers reads by itself; the override
  // decides just whether a commit succeeds.
  void Persist(const Batch&) override {
    if (refuse) throw StorageError("disk full");
  }
};

TEST(PreferenceStoreCommitTest, AFailedCommitRollsBackAndSurfacesAsStorageError) {
  RefusingStore store;
  TempFolder files;
  DataFolder folder(files.Path());
  DebugLog log;
  store.KeepFilesIn(folder, log);
  // Committed while commits are still accepted, so 100 is the state that the failures below have
  // to return to.
  store.SetInt("Gold", 100);
  store.refuse = true;
  try {
    {
      // The inner braces end the scope within the try block. The commit runs at that point, so its
      // error leaves the scope's destructor and is caught below.
      StoreTransaction scope(store);
      store.SetInt("Gold", 40);
      folder.Write("Inventory.dat", "sword");
    }
    // Reached only if the closing brace of the scope returned without an error.
    FAIL() << "no commit error";
  } catch (const StorageError& error) {
    EXPECT_STREQ(error.what(), "disk full");
  }
  EXPECT_FALSE(store.InTransaction());
  EXPECT_EQ(store.GetInt("Gold", kNoInt), 100);
  // The file belongs to the same transaction, so a refused commit must drop it together with the
  // value.
  EXPECT_FALSE(folder.Exists("Inventory.dat"));
  // A single write outside any scope is its own transaction and fails the same way.
  EXPECT_THROW(store.SetInt("Gold", 1), StorageError);
  EXPECT_EQ(store.GetInt("Gold", kNoInt), 100);
  store.refuse = false;
  // Shows that the failed commits left no state behind that blocks a later one.
  store.SetInt("Gold", 1);
  EXPECT_EQ(store.GetInt("Gold", kNoInt), 1);
}

TYPED_TEST(PreferenceStoreTest, ReadsWhatWasWritten) {
  for (const ReadCase& c : ReadCases()) {
    SCOPED_TRACE(c.name);
    auto store = this->maker.Make();
    c.act(*store);
    // Text and number are both asked for in every case, so a value of one kind is also shown to
    // give the default when read as the other.
    EXPECT_EQ(store->GetString(c.key, kNoText), c.text.value_or(kNoText));
    EXPECT_EQ(store->GetInt(c.key, kNoInt), c.number.value_or(kNoInt));
    // The optionals count as true when they hold something, even an empty text or a zero, and
    // those are values that make the key exist.
    EXPECT_EQ(store->HasKey(c.key), c.text || c.number);
  }
}

class SqlitePreferenceStoreTest : public testing::Test {
 protected:
  SqlitePreferenceStoreTest() {
    log.SetEchoToStderr(false);
    log.SetKeepLines(true);
  }

  std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
    std::vector<fs::path> found;
    // The folder has to exist, or the iterator throws. It yields entries in no particular order,
    // hence the sort below.
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
      if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
  }

  TempFolder folder;
  // Built from the member above, so the order of the two matters. The save folder is not created
  // here, which leaves that to the store.
  fs::path file = folder.Path() / "save" / "prefs.db";
  DebugLog log;
};

TEST_F(SqlitePreferenceStoreTest, CreatesFolderAndKeepsValuesAcrossReopening) {
  {
    // The inner block closes this store before the next one opens the same file, as a second start
    // of the game would find it.
    SqlitePreferenceStore store(file, log);
    store.SetInt("Level", 12);
    store.SetString("LastTime", "2024-03-01 10:00:00");
  }
  {
    SqlitePreferenceStore store(file, log);
    EXPECT_EQ(store.GetInt("Level", 0), 12);
    EXPECT_EQ(store.GetString("LastTime", ""), "2024-03-01 10:00:00");
    // An empty log means that the existing file was taken as it was, with nothing set aside.
    EXPECT_TRUE(log.Lines().empty());
  }
  // Read once the store has let go of the file: while open it holds it exclusively.
  EXPECT_EQ(RawText(file, "PRAGMA journal_mode"), "wal");
}

// A write is on disk when Set returns: a process killed right after it, with no destructor and no
// close, loses nothing.
TEST_F(SqlitePreferenceStoreTest, KilledWriterLosesNothing) {
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // No exception may leave the child, or it would carry on with the test run as a second copy of
    // the parent. The exits skip destructors and exit handlers for the same reason.
    try {
      DebugLog childLog;
      childLog.SetEchoToStderr(false);
      auto* store = new SqlitePreferenceStore(file, childLog);  // never closed on purpose
      for (int i = 0; i < 50; ++i) store->SetInt("Key" + std::to_string(i), i * 1000);
      store->SetString("Gold", "9000000000");
      // Key7 already held 7,000 and Key8 existed, so an overwrite and a deletion have to survive
      // the kill as well as new rows.
      store->SetInt("Key7", -7);
      store->DeleteKey("Key8");
    } catch (...) {
      ::_exit(3);
    }
    ::raise(SIGKILL);
    ::_exit(4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Tells the intended kill from an ordinary exit: code 3 would mean that the child's writes
  // threw.
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

  // Opened only after waitpid has returned, when the child is gone and its lock on the file with
  // it.
  SqlitePreferenceStore store(file, log);
  EXPECT_EQ(store.GetInt("Key0", -1), 0);
  EXPECT_EQ(store.GetInt("Key49", -1), 49000);
  EXPECT_EQ(store.GetInt("Key7", -1), -7);
  EXPECT_FALSE(store.HasKey("Key8"));
  EXPECT_EQ(store.GetString("Gold", ""), "9000000000");
  // A journal left by a killed process is normal recovery and must not be reported as an
  // unreadable file.
  EXPECT_TRUE(log.Lines().empty());
}

struct UnreadableCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};

std::vector<UnreadableCase> UnreadableCases() {
  return {
      {"garbage bytes",
       [](const fs::path& f) {
         std::string bytes;
         // A fixed formula (11, 48, 85 and so on) gives the same bytes on every run, so a failure
         // can be repeated.
         for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>((i * 37 + 11) % 251));
         WriteBytes(f, bytes);
       }},
      {"a few garbage bytes", [](const fs::path& f) { WriteBytes(f, "not a database"); }},
      {"an empty file", [](const fs::path& f) { WriteBytes(f, ""); }},
      {"a store cut short",
       [](const fs::path& f) {
         {
           // The block closes the store before the file is cut, so the damage hits a finished
           // database and nothing is written after it.
           DebugLog quiet;
           quiet.SetEchoToStderr(false);
           SqlitePreferenceStore store(f, quiet);
           for (int i = 0; i < 400; ++i) store.SetString("Key" + std::to_string(i), std::string(200, 'v'));
         }
         // Leaves 8,292 bytes, while the values alone took 400 × 200 = 80,000. The start of the
         // file is intact and most of its content is gone.
         fs::resize_file(f, 4096 * 2 + 100);
       }},
      {"database header over garbage",
       [](const fs::path& f) { WriteBytes(f, std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a')); }},
      {"table of another shape",
       [](const fs::path& f) {
         // A perfectly valid database that even has a table of the right name, so the store has to
         // look at the columns too.
         RawExec(f, "CREATE TABLE prefs(name TEXT, value TEXT); INSERT INTO prefs VALUES('a','b');");
       }},
      {"table without the kind column",
       [](const fs::path& f) { RawExec(f, "CREATE TABLE prefs(name TEXT PRIMARY KEY, value NOT NULL);"); }},
      {"someone else's database",
       [](const fs::path& f) { RawExec(f, "CREATE TABLE scores(who TEXT, points INTEGER);"); }},
      {"damaged pages",
       [](const fs::path& f) {
         {
           DebugLog quiet;
           quiet.SetEchoToStderr(false);
           SqlitePreferenceStore store(f, quiet);
           for (int i = 0; i < 400; ++i) store.SetString("Key" + std::to_string(i), std::string(200, 'v'));
         }
         std::string bytes = ReadBytes(f);
         // Makes sure that the range overwritten below lies inside the file. A failure leaves only
         // this lambda.
         ASSERT_GT(bytes.size(), 4096u * 4);
         // Bytes 4,096 to 12,287 are overwritten, while the header before them and the file size
         // stay as they were, so a look at the start of the file does not reveal the damage.
         for (size_t i = 4096; i < 4096 * 3; ++i) bytes[i] = static_cast<char>(i * 7);
         WriteBytes(f, bytes);
       }},
  };
}

// The old file is renamed aside byte for byte, the log names both files, and a working empty store
// takes its place.
TEST_F(SqlitePreferenceStoreTest, UnreadableFileIsKeptAsideAndANewStoreStarts) {
  for (const UnreadableCase& c : UnreadableCases()) {
    SCOPED_TRACE(c.name);
    // Clears what the case before left behind, so the count of files set aside below belongs to
    // this case alone.
    fs::remove_all(file.parent_path());
    // The makers write straight to the path and create no folders themselves.
    fs::create_directories(file.parent_path());
    c.make(file);
    // Read before the store opens the file, because afterwards this path holds the new store.
    const std::string original = ReadBytes(file);
    DebugLog caseLog;
    caseLog.SetEchoToStderr(false);
    caseLog.SetKeepLines(true);

    SqlitePreferenceStore store(file, caseLog);
    // These keys come from the damaged inputs: the table of another shape held a, and the two
    // spoilt stores held Key1. Nothing is salvaged from the old file.
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("Key1"));
    store.SetInt("Level", 3);
    EXPECT_EQ(store.GetInt("Level", 0), 3);

    // Opening a damaged database may leave an empty journal beside it, which goes along.
    std::vector<fs::path> aside;
    for (const fs::path& p : FilesStartingWith("prefs.db.unreadable-"))
      if (!p.string().ends_with("-wal") && !p.string().ends_with("-shm")) aside.push_back(p);
    // Stops the test if the count is wrong, since the lines below use the first element.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(
        std::regex_match(aside[0].filename().string(), std::regex(R"(prefs\.db\.unreadable-\d{8}-\d{6})")))
        << aside[0];
    EXPECT_EQ(ReadBytes(aside[0]), original);
    auto lines = caseLog.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("error: ")) << lines[0];
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];
  }
}

// The journal companions travel with the file (a stale journal must not be replayed into the new
// store), and a second unreadable file never replaces the first one set aside.
TEST_F(SqlitePreferenceStoreTest, CompanionsMoveAlongAndEarlierAsidesSurvive) {
  fs::create_directories(file.parent_path());
  // Both rounds can fall into the same second, and the stamp in the name goes no finer than that,
  // so the second file has to find a free name.
  for (const std::string round : {"first", "second"}) {
    WriteBytes(file, round + " garbage, not a database at all");
    WriteBytes(fs::path(file.string() + "-wal"), round + " wal");
    WriteBytes(fs::path(file.string() + "-shm"), round + " shm");
    SqlitePreferenceStore store(file, log);
    // The new store must work despite the false journal files that lay beside the old file. It
    // closes at the end of the round, and the next round overwrites it with garbage.
    store.SetInt("Round", 1);
  }
  // The prefix also matches the companions, so two rounds give six files.
  auto mains = FilesStartingWith("prefs.db.unreadable-");
  std::vector<std::string> contents;
  for (const fs::path& p : mains) contents.push_back(ReadBytes(p));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents,
            (std::vector<std::string>{"first garbage, not a database at all", "first shm", "first wal",
                                      "second garbage, not a database at all", "second shm", "second wal"}));
  for (const fs::path& p : mains) {
    const std::string name = p.string();
    if (name.ends_with("-wal") || name.ends_with("-shm")) {
      // Both endings are four characters long, so cutting them off gives the name of the main
      // file.
      const std::string pairedMain = name.substr(0, name.size() - 4);
      EXPECT_TRUE(fs::exists(pairedMain)) << name << " is not beside its file";
      // The first five characters, "first" or "secon", identify the round, so a companion placed
      // beside the other round's file is noticed.
      EXPECT_EQ(ReadBytes(p).substr(0, 5), ReadBytes(pairedMain).substr(0, 5)) << name;
    }
  }
  EXPECT_EQ(log.Lines().size(), 2u);
}

// Killed between the commit and the file replaces: the next start puts the files in place before
// anything reads them, and a start after that finds nothing left to do. Killed before the commit:
// nothing of the transaction is kept.
TEST_F(SqlitePreferenceStoreTest, PendingFilesOfAKilledGameArePutInPlaceAtTheNextStart) {
  const fs::path save = file.parent_path();
  // Plays one transaction in a child that kills itself at the given commit stage, then waits for
  // it, so the parent finds the files as a crash would leave them.
  auto play = [&](PreferenceStore::CommitStage killAt, const std::string& gold, const std::string& text) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      DebugLog childLog;
      childLog.SetEchoToStderr(false);
      auto* store = new SqlitePreferenceStore(file, childLog);  // never closed on purpose
      auto* folder = new DataFolder(save);
      // The folder joins before the scope opens, so both file writes below are part of the
      // transaction.
      store->KeepFilesIn(*folder, childLog);
      store->SetFaultHook([killAt](PreferenceStore::CommitStage stage) {
        if (stage == killAt) ::raise(SIGKILL);
      });
      {
        StoreTransaction scope(*store);
        store->SetString("Gold", gold);
        folder->Write("Inventory.dat", text);
        folder->Write("InventoryEquipped.dat", text + " worn");
      }
      ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the stage is never reached, the child ends with exit code 3, and this check fails instead
    // of letting the test go on as if the kill had happened.
    ASSERT_TRUE(WIFSIGNALED(status)) << "not killed: " << status;
  };

  play(PreferenceStore::CommitStage::BetweenFileReplaces, "40", "sword");
  EXPECT_EQ(ReadBytes(save / "Inventory.dat"), "sword");
  // One file replaced and one still missing is the half-done state that the next start has to
  // complete; without this check the recovery below might have had nothing to do.
  EXPECT_FALSE(fs::exists(save / "InventoryEquipped.dat"));
  // The first pass finishes the work and the second must find it done.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    DebugLog startLog;
    startLog.SetEchoToStderr(false);
    startLog.SetKeepLines(true);
    SqlitePreferenceStore store(file, startLog);
    DataFolder folder(save);
    // Both files have to be in place once this call returns, before the game reads them.
    store.KeepFilesIn(folder, startLog);
    EXPECT_EQ(store.GetString("Gold", kNoText), "40");
    EXPECT_EQ(ReadBytes(save / "Inventory.dat"), "sword");
    EXPECT_EQ(ReadBytes(save / "InventoryEquipped.dat"), "sword worn");
    // One line tells of the completed work at the first start; silence at the second shows that
    // the pending entries were cleared.
    EXPECT_EQ(startLog.Lines().size(), start == 0 ? 1u : 0u);
  }

  // Uses values that differ from the first play, so any trace of the uncommitted transaction would
  // show below, where the results of the first play must still stand.
  play(PreferenceStore::CommitStage::BeforeCommit, "0", "nothing");
  SqlitePreferenceStore store(file, log);
  DataFolder folder(save);
  store.KeepFilesIn(folder, log);
  EXPECT_EQ(store.GetString("Gold", kNoText), "40");
  EXPECT_EQ(ReadBytes(save / "Inventory.dat"), "sword");
  EXPECT_EQ(ReadBytes(save / "InventoryEquipped.dat"), "sword worn");
}

TEST_F(SqlitePreferenceStoreTest, FileThatCannotBeOpenedThrowsAndIsLeftAlone) {
  fs::create_directories(file);  // a folder where the file should be
  try {
    SqlitePreferenceStore store(file, log);
    FAIL() << "opened a folder as a store";
  } catch (const StorageError& error) {
    // The message has to name the path, which is what tells the player or maintainer where to
    // look.
    EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
  }
  EXPECT_TRUE(fs::is_directory(file));
  // Failing to open a path is not the same as finding unreadable content: the store throws here
  // and renames nothing.
  EXPECT_TRUE(FilesStartingWith("prefs.db.unreadable-").empty());
}

}  // namespace
}  // namespace vornak::engine
