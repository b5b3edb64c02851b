// The preference store's transactions: an undo log of what the open transaction changed in the
// in-memory copy, one batch for the backend when the outermost scope ends, then the files.
#include "engine/PreferenceStore.h"

#include <exception>
#include <set>
#include <type_traits>

#include "engine/DataFolder.h"
#include "engine/DebugLog.h"
#include "engine/StorageError.h"

namespace vornak::engine {

PreferenceStore::~PreferenceStore() {
  // The folder may outlive the store; its files are then written at once again.
  if (folder_) folder_->store_ = nullptr;
}

std::string PreferenceStore::GetString(std::string_view key, const std::string& defaultValue) {
  ++counters_.reads;
  auto it = rows_.find(key);
  if (it == rows_.end()) return defaultValue;
  const auto* text = std::get_if<std::string>(&it->second);
  return text ? *text : defaultValue;
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) {
  ++counters_.reads;
  auto it = rows_.find(key);
  if (it == rows_.end()) return defaultValue;
  const auto* number = std::get_if<int32_t>(&it->second);
  return number ? *number : defaultValue;
}

bool PreferenceStore::HasKey(std::string_view key) {
  ++counters_.reads;
  return rows_.find(key) != rows_.end();
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) { Put(key, Value(std::string(value))); }

void PreferenceStore::SetInt(std::string_view key, int32_t value) { Put(key, Value(value)); }

void PreferenceStore::DeleteKey(std::string_view key) { Put(key, std::nullopt); }

void PreferenceStore::DeleteAll() {
  ++counters_.writes;
  StoreTransaction scope(*this);
  // The whole map moves into the log as one entry, so undoing a clear is one move back rather than
  // a re-insert per key.
  undo_.push_back(ClearUndo{std::move(rows_)});
  rows_.clear();
}

void PreferenceStore::Put(std::string_view key, std::optional<Value> value) {
  ++counters_.writes;
  StoreTransaction scope(*this);
  auto it = rows_.find(key);
  std::optional<Value> before;
  if (it != rows_.end()) before = it->second;
  // An empty `before` records that the key was absent, so a rollback erases it. Writing an
  // unchanged value is logged too, and so still causes a commit.
  undo_.push_back(KeyUndo{std::string(key), std::move(before)});
  if (!value) {
    if (it != rows_.end()) rows_.erase(it);
  } else if (it != rows_.end()) {
    it->second = std::move(*value);
  } else {
    rows_.emplace(std::string(key), std::move(*value));
  }
}

void PreferenceStore::WriteFile(std::string_view name, FileContent content) {
  StoreTransaction scope(*this);
  auto it = staged_.find(name);
  // Two levels of optional: the outer one is empty when nothing was staged, while an engaged outer
  // with an empty inner is a staged deletion that a rollback must bring back.
  std::optional<FileContent> before;
  if (it != staged_.end()) before = it->second;
  undo_.push_back(FileUndo{std::string(name), std::move(before)});
  staged_.insert_or_assign(std::string(name), std::move(content));
}

// Staged content wins over committed content, being newer. A non-null result may point at nullopt,
// meaning the file is to be deleted. The pointer refers into the map, so it lasts only until that
// entry is erased.
const PreferenceStore::FileContent* PreferenceStore::PendingFile(std::string_view name) const {
  if (auto it = staged_.find(name); it != staged_.end()) return &it->second;
  if (auto it = unreplaced_.find(name); it != unreplaced_.end()) return &it->second;
  return nullptr;
}

void PreferenceStore::KeepFilesIn(DataFolder& folder, DebugLog& log) {
  folder_ = &folder;
  log_ = &log;
  folder.store_ = this;
  auto pending = LoadPendingFiles();
  if (pending.empty()) return;
  for (auto& [name, content] : pending) unreplaced_.insert_or_assign(name, std::move(content));
  log.Log("put in place " + std::to_string(unreplaced_.size()) +
          " file(s) of the last transaction of the previous run");
  ReplaceFiles();
  // Their records go at once: the next start must not find them again.
  Batch batch;
  // Only files that were really replaced are listed here. One that failed stays in `unreplaced_`
  // and keeps its record.
  batch.filesInPlace = std::move(inPlace_);
  inPlace_.clear();
  Persist(batch);
  ++counters_.commits;
}

size_t PreferenceStore::Begin() {
  ++depth_;
  return undo_.size();
}

void PreferenceStore::EndCommitted() {
  // An inner scope leaves its entries in the log, so an outer scope that fails later still undoes
  // them.
  if (--depth_ > 0) return;
  if (!undo_.empty()) {  // nothing written: nothing to commit
    try {
      Fault(CommitStage::BeforeCommit);
      Commit();
    } catch (const StorageError& error) {
      // The rollback comes before the listeners and the handler, so both find the old values in
      // memory.
      RollBackTo(0);
      ++counters_.failedCommits;
      Ended(false);
      if (!commitFailureHandler_) throw;
      commitFailureHandler_(error);
      return;
    } catch (...) {
      RollBackTo(0);
      Ended(false);
      throw;
    }
    // This stays outside the try: the batch is already persisted and the log is empty, so a
    // rollback could no longer undo anything.
    ReplaceFiles();
  }
  Ended(true);
}

void PreferenceStore::Ended(bool kept) {
  for (const auto& listener : endListeners_) listener(kept);
}

void PreferenceStore::EndFailed(size_t mark) {
  --depth_;
  // If the outer scope logged 3 entries and the inner one 2 more, the inner mark is 3: its failure
  // drops the last 2, and the outer scope can still commit its 3 if the exception is caught in
  // between.
  RollBackTo(depth_ > 0 ? mark : 0);
  if (depth_ == 0) Ended(false);
}

void PreferenceStore::RollBackTo(size_t mark) {
  if (undo_.size() <= mark) return;
  // Newest first, because a key may be logged more than once. A value going 1, 2, 3 logs 1 and
  // then 2; undoing puts back 2, then 1.
  while (undo_.size() > mark) {
    std::visit(
        [this](auto& entry) {
          using Entry = std::decay_t<decltype(entry)>;
          if constexpr (std::is_same_v<Entry, KeyUndo>) {
            if (entry.before)
              rows_.insert_or_assign(entry.key, std::move(*entry.before));
            else
              rows_.erase(entry.key);
          } else if constexpr (std::is_same_v<Entry, ClearUndo>) {
            rows_ = std::move(entry.before);
          } else {
            if (entry.before)
              staged_.insert_or_assign(entry.name, std::move(*entry.before));
            else
              staged_.erase(entry.name);
          }
        },
        undo_.back());
    undo_.pop_back();
  }
  for (const auto& listener : rollbackListeners_) listener();
}

// Keys removed by DeleteAll are not listed, since a clear is logged as one entry without separate
// keys.
std::vector<std::string> PreferenceStore::ChangedKeys() const {
  std::vector<std::string> keys;
  std::set<std::string_view> seen;
  for (const Undo& entry : undo_) {
    if (const auto* key = std::get_if<KeyUndo>(&entry); key && seen.insert(key->key).second) keys.push_back(key->key);
  }
  return keys;
}

// Builds the batch from the final state, not the sequence of writes. Setting a to 1, clearing all,
// then setting b to 2 gives `clearAll`, a null row for a and the value 2 for b. The batch holds
// views and pointers into the log and maps, so these must stay unchanged until Persist returns.
void PreferenceStore::Commit() {
  Batch batch;
  std::set<std::string_view> keys;
  for (const Undo& entry : undo_) {
    if (const auto* key = std::get_if<KeyUndo>(&entry)) {
      keys.insert(key->key);
    } else if (std::holds_alternative<ClearUndo>(entry)) {
      batch.clearAll = true;
    }
  }
  for (std::string_view key : keys) {
    auto it = rows_.find(key);
    batch.rows.emplace_back(key, it == rows_.end() ? nullptr : &it->second);
  }
  for (const auto& [name, content] : staged_) batch.files.emplace_back(name, &content);
  // A file staged again gets a new pending record under the same name in this batch, so its old
  // record must not be listed for removal.
  for (const std::string& name : inPlace_)
    if (!staged_.contains(name)) batch.filesInPlace.push_back(name);
  // If this throws, the log and the staged files are still whole, which lets EndCommitted roll
  // back.
  Persist(batch);
  ++counters_.commits;
  // Committed: nothing can be undone any more, the staged files wait for their replace.
  inPlace_.clear();
  undo_.clear();
  for (auto& [name, content] : staged_) unreplaced_.insert_or_assign(name, std::move(content));
  staged_.clear();
}

void PreferenceStore::ReplaceFiles() {
  if (!folder_) return;
  bool first = true;
  while (!unreplaced_.empty()) {
    auto it = unreplaced_.begin();
    Fault(first ? CommitStage::BeforeFileReplace : CommitStage::BetweenFileReplaces);
    first = false;
    try {
      if (it->second)
        folder_->WriteNow(it->first, *it->second);
      else
        folder_->DeleteNow(it->first);
    } catch (const StorageError& error) {
      // The commit holds the file: reads are served from memory, the next commit and the next
      // start try again.
      if (log_) {
        log_->LogError(folder_->PathOf(it->first).string() +
                       " could not be saved (the store keeps it; tried again at the next commit): " + error.what());
      }
      return;
    }
    // The name is copied before the erase, which destroys the key it is read from.
    inPlace_.push_back(it->first);
    unreplaced_.erase(it);
  }
}

StoreTransaction::StoreTransaction(PreferenceStore* store) : store_(store), exceptions_(std::uncaught_exceptions()) {
  if (store_) mark_ = store_->Begin();
}

StoreTransaction::~StoreTransaction() noexcept(false) {
  if (!store_) return;
  // Comparing with the count taken at construction lets a scope opened during unwinding still
  // commit: opened at 1 and ended at 1 it commits, ended at 2 it rolls back.
  if (std::uncaught_exceptions() > exceptions_) {
    store_->EndFailed(mark_);
  } else {
    store_->EndCommitted();
  }
}

}  // namespace vornak::engine
