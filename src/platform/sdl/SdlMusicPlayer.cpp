#include "platform/sdl/SdlMusicPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace vornak::sdl {

namespace {

// SDL_mixer's finished hook is a plain function; one player exists at a time.
void (*g_wake)() = nullptr;
void MusicFinished() {
  if (g_wake) g_wake();
}

}  // namespace

SdlMusicPlayer::SdlMusicPlayer(std::filesystem::path dataDir, LogSink log, void (*wake)())
    : dataDir_(std::move(dataDir)), log_(std::move(log)), wake_(wake) {}

bool SdlMusicPlayer::OpenDevice() {
  if (tried_) return open_;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log(std::string("no audio device, the music stays silent: ") + SDL_GetError());
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    Log(std::string("no audio device, the music stays silent: ") + Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  open_ = true;
  g_wake = wake_;
  Mix_HookMusicFinished(MusicFinished);
  SetMasterVolume(volume_);
  return true;
}

SdlMusicPlayer::~SdlMusicPlayer() {
  if (!open_) return;
  Mix_HookMusicFinished(nullptr);
  g_wake = nullptr;
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMusicPlayer::Log(const std::string& line) const {
  if (log_) {
    log_(line);
  } else {
    SDL_Log("%s", line.c_str());
  }
}

std::filesystem::path SdlMusicPlayer::Resolve(const std::string& clip) const {
  std::filesystem::path relative(clip);
  if (!relative.has_parent_path()) relative = std::filesystem::path("music") / relative;
  if (relative.has_extension()) return dataDir_ / relative;
  for (const char* extension : {".ogg", ".wav"}) {
    std::filesystem::path candidate = dataDir_ / relative;
    candidate += extension;
    if (std::filesystem::exists(candidate)) return candidate;
  }
  return (dataDir_ / relative).concat(".ogg");
}

void SdlMusicPlayer::Play(const std::string& clip) {
  if (!OpenDevice()) {
    silentPlaying_ = true;
    return;
  }
  // A clip that failed once is not read again: the game asks for music every frame it has none.
  if (broken_.count(clip)) return;
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  const std::filesystem::path file = Resolve(clip);
  music_ = Mix_LoadMUS(file.string().c_str());
  if (!music_ || Mix_PlayMusic(music_, 0) != 0) {
    Log("music '" + clip + "' cannot be played (" + file.string() + "): " + Mix_GetError());
    broken_.insert(clip);
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
  }
}

bool SdlMusicPlayer::IsPlaying() const {
  if (!open_) return silentPlaying_;
  return Mix_PlayingMusic() != 0;
}

void SdlMusicPlayer::SetMasterVolume(float volume) {
  volume_ = volume;
  const float share = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (open_) Mix_VolumeMusic(static_cast<int>(std::lround(share * MIX_MAX_VOLUME)));
}

}  // namespace vornak::sdl
