#include "engine/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/StorageError.h"

namespace vornak::engine {

FolderBusy::FolderBusy(const std::filesystem::path& folder)
    : std::runtime_error("Vornak is already running with the save folder " + folder.string()) {}

FolderLock::FolderLock(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw StorageError("cannot create the save folder " + folder.string() + ": " + ec.message());
  const std::filesystem::path file = folder / FileName;
  // Close-on-exec: a link opener started by the game must not go on holding the folder.
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // A save folder that cannot be written is still played (nothing new is saved, and the player
  // is told); a lock taken on a descriptor opened for reading holds the same.
  if (fd_ < 0 && (errno == EROFS || errno == EACCES)) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    throw StorageError("cannot open the lock file " + file.string() + ": " + std::system_category().message(errno));
  }
  int result;
  do {
    result = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK) throw FolderBusy(folder);
    throw StorageError("cannot lock " + file.string() + ": " + std::system_category().message(error));
  }
}

FolderLock::~FolderLock() {
  // Closing releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace vornak::engine
