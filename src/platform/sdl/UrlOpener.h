// Opens outside links with the desktop's opener (xdg-open). Only https:// links are opened: the
// opener would just as well start local files and programs, and the game links only to web pages.
#pragma once

#include <string>
#include <string_view>

namespace vornak::sdl {

class UrlOpener {
 public:
  static bool IsOpenable(std::string_view url);
  // Starts `xdg-open url` as a detached process, with the link as its one argument (no shell sees
  // it); returns false when the link is refused or the process cannot be started.
  static bool Open(const std::string& url);
};

}  // namespace vornak::sdl
