// The persistent key-value store for the player's numbers and settings (text and integer values),
// and the save folder's files that must change together with them.
//
// Changes are grouped into transactions: a StoreTransaction opened around one player action or
// one timer step makes everything the action writes (entries and files) one commit. Scopes nest;
// inner ones join the outermost, which commits when it ends. A scope left by an exception rolls
// back what was written inside it, so nothing half-applied is kept. A change made with no scope
// open is a transaction of its own, durable when it returns.
//
// Reads are served from a copy in memory that every change writes through; a transaction sees
// its own writes. Files written to the attached data folder inside a transaction are kept as
// pending files: recorded in the store in the same commit, put in place (atomic replace) right
// after it, and written again at the next start if the game stopped in between.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vornak::engine {

class DataFolder;
class DebugLog;
class StorageError;

class PreferenceStore {
 public:
  using Value = std::variant<std::string, int32_t>;
  using Rows = std::map<std::string, Value, std::less<>>;
  // A pending file: its new bytes, or nullopt when the change deletes it.
  using FileContent = std::optional<std::string>;

  // Where a commit can be cut short; the fault-injection tests stop the game at each.
  enum class CommitStage { BeforeCommit, BeforeFileReplace, BetweenFileReplaces };

  // What the store has done since it was opened, for measurements.
  struct Counters {
    uint64_t reads = 0;    // GetString, GetInt, HasKey
    uint64_t writes = 0;   // SetString, SetInt, DeleteKey, DeleteAll
    uint64_t commits = 0;  // transactions written to the backing file
    uint64_t failedCommits = 0;  // refused by the backing file (a full disk, a read-only file)
  };

  PreferenceStore() = default;
  virtual ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A key that holds no value of the asked type yields the default.
  std::string GetString(std::string_view key, const std::string& defaultValue);
  int32_t GetInt(std::string_view key, int32_t defaultValue);
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int32_t value);
  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // True while a StoreTransaction is open on this store.
  bool InTransaction() const { return depth_ > 0; }

  // Joins the folder's file writes to this store's transactions, and first puts in place the
  // pending files a stopped game left behind (again: the replay may repeat, it writes the same
  // bytes). Call before anything reads the folder. Throws StorageError.
  void KeepFilesIn(DataFolder& folder, DebugLog& log);
  // The attached folder's side: stage a change (in the open transaction, or in one of its own).
  void WriteFile(std::string_view name, FileContent content);
  // The newest content the store knows of for a file the folder does not hold yet; null when the
  // folder's own file is current.
  const FileContent* PendingFile(std::string_view name) const;

  // Tests only: called at each stage of every commit; it may throw or end the process.
  void SetFaultHook(std::function<void(CommitStage)> hook) { faultHook_ = std::move(hook); }
  // Called after a transaction (or a nested scope) has been rolled back, for the components that
  // keep what the store holds in memory of their own.
  void AddRollbackListener(std::function<void()> listener) { rollbackListeners_.push_back(std::move(listener)); }
  // Called when the outermost scope ends: true when what it wrote is kept (committed, or nothing
  // to commit), false when it was rolled back.
  void AddEndListener(std::function<void(bool kept)> listener) { endListeners_.push_back(std::move(listener)); }
  // With a handler, a commit the backing file refuses (StorageError) is rolled back and handed to
  // it instead of thrown from the scope's end: the game goes on, and the next action tries again.
  void SetCommitFailureHandler(std::function<void(const StorageError&)> handler) {
    commitFailureHandler_ = std::move(handler);
  }

  const Counters& GetCounters() const { return counters_; }
  // The keys the open transaction has changed so far, in order (for measurements).
  std::vector<std::string> ChangedKeys() const;
  const Rows& Entries() const { return rows_; }

 protected:
  // One commit for the backend to write, all or nothing.
  struct Batch {
    bool clearAll = false;                                        // the rows in `rows` are then all that remain
    std::vector<std::pair<std::string_view, const Value*>> rows;  // null: the key is deleted
    std::vector<std::pair<std::string_view, const FileContent*>> files;
    std::vector<std::string> filesInPlace;  // pending records whose file has been replaced since
  };

  // Backends: write one batch in one transaction, or nothing (then throw StorageError).
  virtual void Persist(const Batch& batch) = 0;
  // The pending files left by an earlier run, read once by KeepFilesIn.
  virtual std::map<std::string, FileContent> LoadPendingFiles() { return {}; }

  // Filled by the backend when it opens.
  Rows rows_;

 private:
  friend class StoreTransaction;

  struct KeyUndo {
    std::string key;
    std::optional<Value> before;
  };
  struct ClearUndo {
    Rows before;
  };
  struct FileUndo {
    std::string name;
    std::optional<FileContent> before;  // nullopt: nothing was staged for it
  };
  using Undo = std::variant<KeyUndo, ClearUndo, FileUndo>;

  size_t Begin();
  void EndCommitted();
  void EndFailed(size_t mark);
  void Ended(bool kept);
  void RollBackTo(size_t mark);
  void Commit();
  void ReplaceFiles();
  void Put(std::string_view key, std::optional<Value> value);
  void Fault(CommitStage stage) const {
    if (faultHook_) faultHook_(stage);
  }

  int depth_ = 0;
  std::vector<Undo> undo_;
  // Files written in the open transaction, by file name.
  std::map<std::string, FileContent, std::less<>> staged_;
  // Committed, not yet in place in the folder.
  std::map<std::string, FileContent, std::less<>> unreplaced_;
  // In place; their pending records go with the next commit (or the next start's replay).
  std::vector<std::string> inPlace_;
  DataFolder* folder_ = nullptr;
  DebugLog* log_ = nullptr;
  std::function<void(CommitStage)> faultHook_;
  std::vector<std::function<void()>> rollbackListeners_;
  std::vector<std::function<void(bool)>> endListeners_;
  std::function<void(const StorageError&)> commitFailureHandler_;
  Counters counters_;
};

// One transaction scope (see above). Construct it on the stack around an action; the outermost
// scope commits in its destructor, which throws StorageError when the commit fails (after rolling
// everything back). A null store makes an empty scope.
class StoreTransaction {
 public:
  explicit StoreTransaction(PreferenceStore& store) : StoreTransaction(&store) {}
  explicit StoreTransaction(PreferenceStore* store);
  ~StoreTransaction() noexcept(false);
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;

 private:
  PreferenceStore* store_;
  size_t mark_ = 0;
  int exceptions_;
};

// Runs `work` inside one transaction of `store` (a plain call when there is no store).
template <typename Work>
decltype(auto) InStoreTransaction(PreferenceStore* store, Work&& work) {
  StoreTransaction scope(store);
  return std::forward<Work>(work)();
}

}  // namespace vornak::engine
