// Opens outside links with the desktop's opener (xdg-open): https:// web pages, and the documents
// the game ships (the terms and the privacy policy), given as paths of files inside the data
// folder. Nothing else: the opener would just as well start any local file or program.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vornak::sdl {

class UrlOpener {
 public:
  // `documents` is the folder whose files may be opened (the data folder).
  static bool IsOpenable(std::string_view link, const std::filesystem::path& documents);
  // Starts `xdg-open link` as a detached process, with the link as its one argument (no shell
  // sees it); returns false when the link is refused, no xdg-open is on the PATH or the process
  // cannot be started.
  static bool Open(const std::string& link, const std::filesystem::path& documents);
};

}  // namespace vornak::sdl
