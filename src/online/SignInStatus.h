// How a sign-in request may prompt the player, and how it ended. Only success is acted on.
#pragma once

#include <cstdint>

namespace vornak {

enum class SignInInteractivity {
  CanPromptOnce,    // a screen only if the player has not turned one down before
  CanPromptAlways,  // the player asked: always show the sign-in page when needed
};

enum class SignInStatus : int32_t {
  Success = 0,
  Canceled = 1,          // the player closed the sign-in page
  UiSignInRequired = 2,  // a silent attempt without a remembered profile
  InternalError = 3,     // the cloud folder could not be used
};

}  // namespace vornak
