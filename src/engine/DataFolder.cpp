// The application's data folder (the save folder): checked names, whole-file reads and atomic writes.
#include "engine/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/PreferenceStore.h"
#include "engine/StorageError.h"

namespace vornak::engine {

namespace {

std::string ErrnoText(int error) { return std::system_category().message(error); }

[[noreturn]] void Fail(std::string_view what, const std::filesystem::path& path, int error) {
  throw StorageError(std::string(what) + " " + path.string() + ": " + ErrnoText(error));
}

// Closes a descriptor on every path out, so a throw cannot leak it.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  // Returns close()'s own result: on some file systems a failed write is only reported here.
  int Close() {
    int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

void WriteAll(int fd, std::string_view content, const std::filesystem::path& path) {
  while (!content.empty()) {
    ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write", path, errno);
    }
    content.remove_prefix(static_cast<size_t>(written));
  }
}

// Opens a fresh temporary beside the target. O_EXCL guarantees it is ours alone, even if an older
// temporary from a crashed run or another writer happens to have the same name.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) Fail("cannot create", temporary, errno);
  }
  Fail("cannot create a temporary file for", target, EEXIST);
}

// "<name>.tmp-<pid>-<n>", as CreateTemporary names them.
bool IsTemporaryName(std::string_view file) {
  const size_t at = file.rfind(".tmp-");
  if (at == std::string_view::npos || at == 0) return false;
  std::string_view rest = file.substr(at + 5);
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return false;
  auto digits = [](std::string_view text) { return text.find_first_not_of("0123456789") == std::string_view::npos; };
  return digits(rest.substr(0, dash)) && digits(rest.substr(dash + 1));
}

void SyncDirectory(const std::filesystem::path& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0) Fail("cannot open the folder", folder, errno);
  // EINVAL: the file system cannot sync directories; the rename is then as durable as it gets.
  if (::fsync(dir.Get()) != 0 && errno != EINVAL) Fail("cannot sync the folder", folder, errno);
}

bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) Fail("cannot rename", from, errno);
  // The file system cannot refuse to replace on its own; a single game process owns this folder,
  // so looking first is enough there.
  std::error_code ec;
  if (std::filesystem::symlink_status(to, ec).type() != std::filesystem::file_type::not_found) return false;
  if (std::rename(from.c_str(), to.c_str()) != 0) Fail("cannot rename", from, errno);
  return true;
}

}  // namespace

DataFolder::DataFolder(std::filesystem::path root) : root_(std::move(root)) {
  std::error_code ec;
  std::filesystem::create_directories(root_, ec);
  if (ec) throw StorageError("cannot create the data folder " + root_.string() + ": " + ec.message());
  if (!std::filesystem::is_directory(root_, ec))
    throw StorageError("the data folder " + root_.string() + " is not a folder");
}

std::filesystem::path DataFolder::PathOf(std::string_view name) const {
  const std::string_view given = name;
  if (name.starts_with('/')) name.remove_prefix(1);
  // Names come from our own code; this only catches a mistake that would reach outside the folder
  // or name the folder itself.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
    throw std::invalid_argument("not a file name in the data folder: \"" + std::string(given) + "\"");
  return root_ / name;
}

bool DataFolder::Exists(std::string_view name) const {
  const std::filesystem::path path = PathOf(name);
  if (store_) {
    if (const auto* pending = store_->PendingFile(FileName(name))) return pending->has_value();
  }
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return false;
  // "Cannot tell" must not read as "absent": a caller would then write a fresh file over it.
  if (ec) throw StorageError("cannot look up " + path.string() + ": " + ec.message());
  return true;
}

std::string DataFolder::Read(std::string_view name) const {
  const std::filesystem::path path = PathOf(name);
  if (store_) {
    if (const auto* pending = store_->PendingFile(FileName(name))) {
      if (!*pending) Fail("cannot open", path, ENOENT);
      return **pending;
    }
  }
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) Fail("cannot open", path, errno);
  std::string content;
  char buffer[16384];
  for (;;) {
    ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read", path, errno);
    }
    content.append(buffer, static_cast<size_t>(got));
  }
  return content;
}

void DataFolder::Write(std::string_view name, std::string_view content) const {
  if (store_) {
    store_->WriteFile(FileName(name), std::string(content));
    return;
  }
  WriteNow(name, content);
}

void DataFolder::WriteNow(std::string_view name, std::string_view content) const {
  const std::filesystem::path target = PathOf(name);
  std::filesystem::path temporary;
  FileDescriptor fd(CreateTemporary(target, temporary));
  try {
    WriteAll(fd.Get(), content, temporary);
    if (::fsync(fd.Get()) != 0) Fail("cannot sync", temporary, errno);
    if (fd.Close() != 0) Fail("cannot close", temporary, errno);
    if (std::rename(temporary.c_str(), target.c_str()) != 0) Fail("cannot replace", target, errno);
  } catch (...) {
    // Only the temporary goes; the old file was never touched.
    ::unlink(temporary.c_str());
    throw;
  }
  SyncDirectory(root_);
}

void DataFolder::Delete(std::string_view name) const {
  if (store_) {
    store_->WriteFile(FileName(name), std::nullopt);
    return;
  }
  DeleteNow(name);
}

void DataFolder::DeleteNow(std::string_view name) const {
  const std::filesystem::path path = PathOf(name);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail("cannot delete", path, errno);
}

std::string DataFolder::MoveAside(std::string_view name, std::string_view tag) const {
  const std::filesystem::path from = PathOf(name);
  const std::string base = std::string(name) + "." + std::string(tag);
  for (int number = 1;; ++number) {
    std::string aside = number == 1 ? base : base + "-" + std::to_string(number);
    if (RenameWithoutReplacing(from, PathOf(aside))) return aside;
  }
}

int DataFolder::RemoveTemporaries() const {
  int removed = 0;
  std::error_code ec;
  std::filesystem::directory_iterator it(root_, ec);
  if (ec) throw StorageError("cannot list the data folder " + root_.string() + ": " + ec.message());
  for (const auto& entry : it) {
    const std::string file = entry.path().filename().string();
    if (!IsTemporaryName(file)) continue;
    if (::unlink(entry.path().c_str()) != 0 && errno != ENOENT) Fail("cannot remove", entry.path(), errno);
    ++removed;
  }
  return removed;
}

bool DataFolder::RenameNoReplace(std::string_view from, std::string_view to) const {
  return RenameWithoutReplacing(PathOf(from), PathOf(to));
}

}  // namespace vornak::engine
