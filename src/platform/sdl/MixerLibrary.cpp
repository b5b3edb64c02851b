/*
 * Opens SDL_mixer at run time and fills a table with its functions, looked up by name. The
 * outcome, a full table or a failure text, stays in function statics that later calls read back.
 * Callers get the table only if every lookup succeeded.
 */
#include "platform/sdl/MixerLibrary.h"

#include <SDL.h>

#include <mutex>

namespace vornak::sdl {

namespace {

// Function is deduced from the table field passed in, so the cast relies on that field's declared
// signature matching the library's.
template <typename Function>
bool Resolve(void* object, const char* name, Function& function, std::string& why) {
  function = reinterpret_cast<Function>(SDL_LoadFunction(object, name));
  if (!function) why = std::string("SDL_mixer has no ") + name + ": " + SDL_GetError();
  return function != nullptr;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string& why) {
  static std::once_flag once;
  static MixerLibrary library;
  static bool loaded = false;
  static std::string failure;
  // Concurrent first callers wait here until the attempt ends. A failed load returns normally, so
  // it counts as done and is not retried.
  std::call_once(once, [] {
    void* object = SDL_LoadObject(VORNAK_SDL_MIXER_LIBRARY);
    if (!object) {
      failure = std::string("cannot load ") + VORNAK_SDL_MIXER_LIBRARY + ": " + SDL_GetError();
      return;
    }
    MixerLibrary& m = library;
    // The chain stops at the first missing function: failure names that one, and later fields stay
    // null.
    loaded = Resolve(object, "Mix_Init", m.Init, failure) && Resolve(object, "Mix_Quit", m.Quit, failure) &&
             Resolve(object, "Mix_OpenAudio", m.OpenAudio, failure) &&
             Resolve(object, "Mix_CloseAudio", m.CloseAudio, failure) &&
             Resolve(object, "Mix_LoadMUS", m.LoadMUS, failure) &&
             Resolve(object, "Mix_FreeMusic", m.FreeMusic, failure) &&
             Resolve(object, "Mix_PlayMusic", m.PlayMusic, failure) &&
             Resolve(object, "Mix_HaltMusic", m.HaltMusic, failure) &&
             Resolve(object, "Mix_PlayingMusic", m.PlayingMusic, failure) &&
             Resolve(object, "Mix_VolumeMusic", m.VolumeMusic, failure) &&
             Resolve(object, "Mix_HookMusicFinished", m.HookMusicFinished, failure);
    // Kept loaded even when incomplete: unloading a library SDL may have started threads from is
    // not worth the risk for a silent game.
  });
  // On success why keeps whatever the caller had in it.
  if (!loaded) why = failure;
  return loaded ? &library : nullptr;
}

}  // namespace vornak::sdl
