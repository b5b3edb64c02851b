#include "platform/sdl/UrlOpener.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace vornak::sdl {

namespace {

// An absolute path naming a regular file inside `folder`, links and ".." resolved first.
bool IsDocumentIn(std::string_view link, const std::filesystem::path& folder) {
  const std::filesystem::path path(link);
  if (!path.is_absolute() || folder.empty()) return false;
  std::error_code error;
  const std::filesystem::path file = std::filesystem::canonical(path, error);
  if (error || !std::filesystem::is_regular_file(file, error)) return false;
  const std::filesystem::path root = std::filesystem::canonical(folder, error);
  if (error) return false;
  const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  return rootEnd == root.end() && fileAt != file.end();
}

// Whether a program of that name is on the PATH: the opener starts in a detached grandchild, so a
// missing one could not be told from its exit status.
bool OnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    if (folder.empty()) continue;
    const std::string candidate = std::string(folder) + "/" + std::string(program);
    if (::access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace

bool UrlOpener::IsOpenable(std::string_view link, const std::filesystem::path& documents) {
  return (link.starts_with("https://") && link.size() > 8) || IsDocumentIn(link, documents);
}

bool UrlOpener::Open(const std::string& url, const std::filesystem::path& documents) {
  if (!IsOpenable(url, documents) || !OnPath("xdg-open")) return false;
  // Built before forking: between fork and exec the child may only make plain system calls.
  char program[] = "xdg-open";
  std::string argument = url;
  char* argv[] = {program, argument.data(), nullptr};

  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // The middle process exits at once, so the opener belongs to init and never becomes a zombie
    // of ours, however long it runs.
    const pid_t opener = fork();
    if (opener != 0) _exit(opener < 0 ? 1 : 0);
    setsid();
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      if (null > STDERR_FILENO) close(null);
    }
    execvp(program, argv);
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vornak::sdl
