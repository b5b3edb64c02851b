// SDL or one of its libraries cannot give the front end what it needs: a display, a renderer, the
// fonts, a surface. Kept apart from broken data and save-folder trouble, which the game reports.
#pragma once

#include <stdexcept>

namespace vornak::sdl {

class SdlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vornak::sdl
