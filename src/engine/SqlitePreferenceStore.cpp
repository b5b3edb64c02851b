// The preference store on an SQLite file: one row per key, read once at open; each transaction's
// batch is one SQLite commit, with the pending files of the save folder in a table beside.
#include "engine/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "engine/DataFolder.h"
#include "engine/DebugLog.h"
#include "engine/StorageError.h"

namespace vornak::engine {

namespace {

// Values of the kind column.
constexpr int kText = 0;
constexpr int kInt = 1;
constexpr int kBusyTimeoutMs = 5000;

// The file is there but holds no store we can use: it is set aside, never repaired in place.
struct UnreadableStore {
  std::string reason;
};

bool IsFormatError(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string LocalStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

struct SqlitePreferenceStore::Impl {
  std::filesystem::path file;
  sqlite3* db = nullptr;
  sqlite3_stmt* setValue = nullptr;
  sqlite3_stmt* deleteKey = nullptr;
  sqlite3_stmt* deleteAll = nullptr;
  sqlite3_stmt* setFile = nullptr;
  sqlite3_stmt* deleteFile = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  bool opening = false;  // format errors mean "set the file aside" only while opening
  uint64_t statements = 0;
  // The file or its folder cannot be written: it is read as it lies and every commit is refused.
  bool readOnly = false;
  bool hasTables = true;

  ~Impl() { Close(); }

  [[noreturn]] void Fail(int code) const {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    // SQLite says "database or disk is full" and "disk I/O error" for what the player knows as a full disk.
    if ((code & 0xff) == SQLITE_FULL || (db && sqlite3_system_errno(db) == ENOSPC)) message = "the disk is full";
    if (opening && IsFormatError(code)) throw UnreadableStore{message};
    throw StorageError("preference store " + file.string() + ": " + message);
  }

  void Check(int code) const {
    if (code != SQLITE_OK) Fail(code);
  }

  void Open() {
    opening = true;
    CheckHeader();
    readOnly = CannotWrite();
    if (readOnly) return OpenReadOnly();
    int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) Fail(code);
    sqlite3_extended_result_codes(db, 1);
    Check(sqlite3_busy_timeout(db, kBusyTimeoutMs));
    // One game holds the save folder (its lock file), so SQLite may keep its file locks from the
    // first transaction on, with the journal index in memory: no lock calls per commit.
    SingleText("PRAGMA locking_mode=EXCLUSIVE");
    // Until the file has passed the checks below, closing it must neither checkpoint into it nor
    // remove its journal: a file we reject is kept exactly as we found it.
    Check(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr));

    std::string check = SingleText("PRAGMA quick_check");
    if (check != "ok") {
      std::replace(check.begin(), check.end(), '\n', ' ');  // one log line
      throw UnreadableStore{"integrity check: " + check};
    }
    bool hasTable = CheckShape("prefs", kPrefsColumns);
    if (!hasTable && SingleText("SELECT count(*) FROM sqlite_schema") != "0")
      throw UnreadableStore{"the file holds other tables but no preference table"};
    bool hasFiles = hasTable && CheckShape("pending_files", kFilesColumns);

    // WAL with synchronous NORMAL: a commit is in the journal file once it returns, so a killed
    // process keeps it; only a power loss can drop the newest commits, and never tears the file.
    SingleText("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    if (!hasTable) Exec("CREATE TABLE prefs(name TEXT PRIMARY KEY, kind INTEGER NOT NULL, value NOT NULL)");
    // A data-folder file committed with the entries but perhaps not yet in place; NULL: deleted.
    if (!hasFiles) Exec("CREATE TABLE pending_files(name TEXT PRIMARY KEY, content BLOB)");
    Check(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr));

    setValue = Prepare(
        "INSERT INTO prefs(name, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(name) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    deleteKey = Prepare("DELETE FROM prefs WHERE name = ?1");
    deleteAll = Prepare("DELETE FROM prefs");
    setFile = Prepare("INSERT OR REPLACE INTO pending_files(name, content) VALUES(?1, ?2)");
    deleteFile = Prepare("DELETE FROM pending_files WHERE name = ?1");
    begin = Prepare("BEGIN IMMEDIATE");
    commit = Prepare("COMMIT");
    rollback = Prepare("ROLLBACK");
    opening = false;
  }

  // An existing store on a read-only disk or a file its user may not write.
  bool CannotWrite() const {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;  // a new store: SQLite says why not
    return ::access(file.c_str(), W_OK) != 0 || ::access(Folder().c_str(), W_OK) != 0;
  }

  // SQLite reads a WAL store only where it may write its journal index, unless the file is taken
  // as immutable; we hold the folder, so nothing changes it behind our back.
  void OpenReadOnly() {
    std::string uri = "file:";
    for (char c : std::filesystem::absolute(file).string()) {
      if (c == '?' || c == '#' || c == '%') {
        static constexpr char kHex[] = "0123456789ABCDEF";
        uri += '%';
        uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
        uri += kHex[static_cast<unsigned char>(c) & 0xF];
      } else {
        uri += c;
      }
    }
    uri += "?immutable=1";
    int code = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (code != SQLITE_OK) Fail(code);
    sqlite3_extended_result_codes(db, 1);
    std::string check = SingleText("PRAGMA quick_check");
    if (check != "ok") {
      std::replace(check.begin(), check.end(), '\n', ' ');
      throw UnreadableStore{"integrity check: " + check};
    }
    hasTables = CheckShape("prefs", kPrefsColumns);
    if (!hasTables && SingleText("SELECT count(*) FROM sqlite_schema") != "0")
      throw UnreadableStore{"the file holds other tables but no preference table"};
    if (hasTables && !CheckShape("pending_files", kFilesColumns)) hasTables = false;
    opening = false;
  }

  void LoadRows(Rows& rows) {
    rows.clear();
    if (!hasTables) return;  // a read-only store that never had a commit
    sqlite3_stmt* all = Prepare("SELECT name, kind, value FROM prefs");
    int code;
    while ((code = sqlite3_step(all)) == SQLITE_ROW) {
      const int kind = sqlite3_column_int(all, 1);
      if (kind == kText) {
        rows.insert_or_assign(ColumnText(all, 0), Value(ColumnText(all, 2)));
      } else if (kind == kInt) {
        rows.insert_or_assign(ColumnText(all, 0), Value(sqlite3_column_int(all, 2)));
      }
    }
    sqlite3_finalize(all);
    if (code != SQLITE_DONE) Fail(code);
  }

  // Catches a file that is no database before SQLite sees it: SQLite would already set up its
  // journal index beside it, over a companion file we want to keep as it was.
  void CheckHeader() const {
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    std::error_code error;
    // Missing (a new store), unopenable or no file at all: SQLite reports those in its own words.
    if (!std::filesystem::is_regular_file(file, error)) return;
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    char header[sizeof kMagic] = {};
    in.read(header, sizeof header);
    // Switching to the WAL journal writes the header, so even a store whose commits are all still
    // in the journal has one: an empty file is a truncated store.
    if (in.gcount() == 0) throw UnreadableStore{"the file is empty"};
    if (in.gcount() != sizeof header || std::memcmp(header, kMagic, sizeof header) != 0)
      throw UnreadableStore{"not a database"};
  }

  struct Column {
    const char* name;
    const char* type;
    int notNull;
    int primaryKey;
  };
  static constexpr Column kPrefsColumns[] = {{"name", "TEXT", 0, 1}, {"kind", "INTEGER", 1, 0}, {"value", "", 1, 0}};
  static constexpr Column kFilesColumns[] = {{"name", "TEXT", 0, 1}, {"content", "BLOB", 0, 0}};

  // True when the table is there in the expected shape, false when it is missing; a table of
  // another shape is somebody else's database or a damaged one.
  bool CheckShape(const char* table, std::span<const Column> expected) {
    sqlite3_stmt* columns = Prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1)");
    sqlite3_bind_text(columns, 1, table, -1, SQLITE_STATIC);
    size_t count = 0;
    bool matches = true;
    int code;
    while ((code = sqlite3_step(columns)) == SQLITE_ROW) {
      if (count < expected.size()) {
        const Column& want = expected[count];
        matches = matches && ColumnText(columns, 0) == want.name && ColumnText(columns, 1) == want.type &&
                  sqlite3_column_int(columns, 2) == want.notNull &&
                  sqlite3_column_int(columns, 3) == want.primaryKey;
      }
      ++count;
    }
    sqlite3_finalize(columns);
    if (code != SQLITE_DONE) Fail(code);
    if (count == 0) return false;
    if (!matches || count != expected.size())
      throw UnreadableStore{std::string("the table ") + table + " has an unexpected shape"};
    return true;
  }

  static std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
  }

  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr));
    return statement;
  }

  void Exec(const char* sql) { Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr)); }

  // The first column of the first row, as text (empty when there is no row).
  std::string SingleText(const char* sql) {
    sqlite3_stmt* statement = Prepare(sql);
    int code = sqlite3_step(statement);
    std::string result = code == SQLITE_ROW ? ColumnText(statement, 0) : std::string();
    sqlite3_finalize(statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE) Fail(code);
    return result;
  }

  void Close() {
    for (sqlite3_stmt** statement :
         {&setValue, &deleteKey, &deleteAll, &setFile, &deleteFile, &begin, &commit, &rollback}) {
      sqlite3_finalize(*statement);
      *statement = nullptr;
    }
    sqlite3_close_v2(db);
    db = nullptr;
  }

  // Renames the file and its journal companions to one free name, so they stay a set that can be
  // opened together later. A companion left behind would be replayed into the new store, so each
  // one is moved, under a name of its own if the paired one is taken.
  std::filesystem::path SetAside() {
    DataFolder folder(Folder());
    const std::string name = file.filename().string();
    const std::string tag = "unreadable-" + LocalStamp();
    const std::string aside = folder.MoveAside(name, tag);
    for (const char* companion : {"-wal", "-shm"}) {
      if (folder.Exists(name + companion) && !folder.RenameNoReplace(name + companion, aside + companion))
        folder.MoveAside(name + companion, tag);
    }
    return folder.PathOf(aside);
  }

  // Closes and removes the store file and its companions, for a new store that failed to open.
  void RemoveCreated() {
    Close();
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
      std::filesystem::remove(file.string() + suffix, ignored);
  }

  std::filesystem::path Folder() const { return file.has_parent_path() ? file.parent_path() : "."; }

  // Runs one prepared statement to completion and leaves it ready for the next call, also when the
  // step fails.
  void Run(sqlite3_stmt* statement) {
    ++statements;
    int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (code != SQLITE_DONE) Fail(code);
  }
};

namespace {

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // The strings outlive the step, so SQLite need not copy them.
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(const std::filesystem::path& file, DebugLog& log)
    : impl_(std::make_unique<Impl>()) {
  impl_->file = file;
  DataFolder folder(impl_->Folder());  // creates the folder when missing
  std::error_code error;
  const bool existed = std::filesystem::exists(file, error) || error;
  try {
    impl_->Open();
    impl_->LoadRows(rows_);
    if (impl_->readOnly) {
      std::string note = "the preference store " + file.string() + " cannot be written; nothing new is saved";
      if (std::filesystem::file_size(file.string() + "-wal", error) > 0 && !error)
        note += " (its journal " + file.string() + "-wal is kept for when it can be written again)";
      log.LogError(note);
    }
    return;
  } catch (const StorageError&) {
    // A store that could not even be made (a full disk, say) leaves nothing of itself behind.
    if (!existed) impl_->RemoveCreated();
    throw;
  } catch (const UnreadableStore& unreadable) {
    impl_->Close();
    std::filesystem::path aside = impl_->SetAside();
    setAside_ = aside;
    log.LogError("the preference store " + file.string() + " is unreadable (" + unreadable.reason +
                 "); kept it as " + aside.string() + " and started a new one");
  }
  try {
    impl_->Open();
    impl_->LoadRows(rows_);
  } catch (const UnreadableStore& unreadable) {
    throw StorageError("preference store " + file.string() + ": " + unreadable.reason);
  }
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

uint64_t SqlitePreferenceStore::StatementCount() const { return impl_->statements; }

void SqlitePreferenceStore::Persist(const Batch& batch) {
  Impl& db = *impl_;
  if (db.readOnly) throw StorageError("preference store " + db.file.string() + ": the file or its folder is read-only");
  db.Run(db.begin);
  try {
    if (batch.clearAll) db.Run(db.deleteAll);
    for (const auto& [key, value] : batch.rows) {
      if (!value) {
        BindText(db.deleteKey, 1, key);
        db.Run(db.deleteKey);
        continue;
      }
      BindText(db.setValue, 1, key);
      if (const auto* text = std::get_if<std::string>(value)) {
        sqlite3_bind_int(db.setValue, 2, kText);
        BindText(db.setValue, 3, *text);
      } else {
        sqlite3_bind_int(db.setValue, 2, kInt);
        sqlite3_bind_int(db.setValue, 3, std::get<int32_t>(*value));
      }
      db.Run(db.setValue);
    }
    for (const std::string& name : batch.filesInPlace) {
      BindText(db.deleteFile, 1, name);
      db.Run(db.deleteFile);
    }
    for (const auto& [name, content] : batch.files) {
      BindText(db.setFile, 1, name);
      if (*content)
        sqlite3_bind_blob64(db.setFile, 2, (*content)->data(), (*content)->size(), SQLITE_STATIC);
      else
        sqlite3_bind_null(db.setFile, 2);
      db.Run(db.setFile);
    }
    db.Run(db.commit);
  } catch (...) {
    // Nothing of the batch stays; a failed COMMIT may already have ended the transaction.
    if (!sqlite3_get_autocommit(db.db)) {
      sqlite3_step(db.rollback);
      sqlite3_reset(db.rollback);
    }
    throw;
  }
}

std::map<std::string, PreferenceStore::FileContent> SqlitePreferenceStore::LoadPendingFiles() {
  std::map<std::string, FileContent> files;
  if (!impl_->hasTables) return files;
  sqlite3_stmt* all = impl_->Prepare("SELECT name, content FROM pending_files");
  int code;
  while ((code = sqlite3_step(all)) == SQLITE_ROW) {
    FileContent content;
    if (sqlite3_column_type(all, 1) != SQLITE_NULL) {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(all, 1));
      content = bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(all, 1))) : std::string();
    }
    files.emplace(Impl::ColumnText(all, 0), std::move(content));
  }
  sqlite3_finalize(all);
  if (code != SQLITE_DONE) impl_->Fail(code);
  return files;
}

namespace {

// A connection to another store file, closed on every way out.
struct OtherFile {
  sqlite3* db = nullptr;
  std::filesystem::path file;
  ~OtherFile() { sqlite3_close_v2(db); }
  [[noreturn]] void Fail(std::string_view what) const {
    throw StorageError(std::string(what) + " " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
  }
  void Exec(const char* sql) const {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail("cannot write the copy");
  }
};

}  // namespace

void SqlitePreferenceStore::BackupTo(const std::filesystem::path& copy) {
  std::error_code ignored;
  std::filesystem::remove(copy, ignored);
  try {
    OtherFile out{nullptr, copy};
    if (sqlite3_open_v2(copy.c_str(), &out.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
      out.Fail("cannot create the copy");
    sqlite3_backup* backup = sqlite3_backup_init(out.db, "main", impl_->db, "main");
    if (!backup) out.Fail("cannot copy the store to");
    const int stepped = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) out.Fail("cannot copy the store to");
    // The copied header says WAL; a copy that is only read is simpler as one self-contained file.
    out.Exec("PRAGMA journal_mode=DELETE");
  } catch (...) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
      std::filesystem::remove(copy.string() + suffix, ignored);
    throw;
  }
}

std::vector<SqlitePreferenceStore::StoredRow> SqlitePreferenceStore::ReadRowsOf(const std::filesystem::path& copy) {
  OtherFile in{nullptr, copy};
  if (!std::filesystem::is_regular_file(copy)) throw StorageError("no store copy " + copy.string());
  if (sqlite3_open_v2(copy.c_str(), &in.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) in.Fail("cannot open");
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(in.db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) in.Fail("cannot read");
  const bool checked = sqlite3_step(check) == SQLITE_ROW &&
                       std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!checked) throw StorageError("the store copy " + copy.string() + " is damaged");

  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(in.db, "SELECT name, kind, value FROM prefs", -1, &all, nullptr) != SQLITE_OK)
    in.Fail("not a preference store:");
  std::vector<StoredRow> rows;
  int code;
  while ((code = sqlite3_step(all)) == SQLITE_ROW) {
    const std::string name = Impl::ColumnText(all, 0);
    const int kind = sqlite3_column_int(all, 1);
    if (kind == kText) {
      rows.push_back({name, Impl::ColumnText(all, 2)});
    } else if (kind == kInt) {
      rows.push_back({name, sqlite3_column_int(all, 2)});
    }
  }
  sqlite3_finalize(all);
  if (code != SQLITE_DONE) in.Fail("cannot read");
  return rows;
}

}  // namespace vornak::engine
