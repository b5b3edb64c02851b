// SDL_mixer, loaded when the first clip plays rather than linked into the program. The library
// and the decoders it pulls in are a few dozen shared objects; resolving them at start-up held
// back the first frame by milliseconds, for music that starts only with the main scene.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace vornak::sdl {

struct MixerLibrary {
  int (*Init)(int flags) = nullptr;
  void (*Quit)() = nullptr;
  int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize) = nullptr;
  void (*CloseAudio)() = nullptr;
  Mix_Music* (*LoadMUS)(const char* file) = nullptr;
  void (*FreeMusic)(Mix_Music* music) = nullptr;
  int (*PlayMusic)(Mix_Music* music, int loops) = nullptr;
  int (*HaltMusic)() = nullptr;
  int (*PlayingMusic)() = nullptr;
  int (*VolumeMusic)(int volume) = nullptr;
  void (*HookMusicFinished)(void (*finished)()) = nullptr;

  // The process's one copy, loaded on the first call and kept to the end (the audio thread may
  // still be inside it while the game shuts down). Null, with the reason in `why`, when the
  // library or one of its functions is missing.
  static const MixerLibrary* Get(std::string& why);
};

}  // namespace vornak::sdl
