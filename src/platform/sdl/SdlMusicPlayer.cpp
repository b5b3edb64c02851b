/*
 * Plays one music clip at a time through the mixer that MixerLibrary::Get supplies. Play opens the
 * device on demand, and a null mixer_ stands for silence elsewhere: IsPlaying then answers from
 * silentPlaying_ and a new volume is only remembered. When a clip ends, SDL_mixer calls
 * MusicFinished, which passes the event on through the global g_wake.
 */
#include "platform/sdl/SdlMusicPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/MixerLibrary.h"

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
  // There is one attempt only: a failed opening is neither retried nor logged again.
  if (tried_) return mixer_ != nullptr;
  tried_ = true;
  std::string why;
  const MixerLibrary* mixer = MixerLibrary::Get(why);
  if (!mixer) {
    Log("no sound library, the music stays silent: " + why);
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log(std::string("no audio device, the music stays silent: ") + SDL_GetError());
    return false;
  }
  mixer->Init(MIX_INIT_OGG);
  if (mixer->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    Log(std::string("no audio device, the music stays silent: ") + SDL_GetError());
    // Undone in reverse order; mixer_ is still null, so the destructor will not repeat it.
    mixer->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  mixer_ = mixer;
  g_wake = wake_;
  mixer_->HookMusicFinished(MusicFinished);
  // A volume set before the device was open takes effect now, which needs mixer_ to be set
  // already.
  SetMasterVolume(volume_);
  return true;
}

SdlMusicPlayer::~SdlMusicPlayer() {
  if (!mixer_) return;
  // Unhooked before the halt, because halting a playing clip would otherwise call the hook.
  mixer_->HookMusicFinished(nullptr);
  g_wake = nullptr;
  mixer_->HaltMusic();
  if (music_) mixer_->FreeMusic(music_);
  mixer_->CloseAudio();
  mixer_->Quit();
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
  // With neither file there, the .ogg path is returned, so Play's log line still names a concrete
  // file.
  return (dataDir_ / relative).concat(".ogg");
}

void SdlMusicPlayer::Play(const std::string& clip) {
  if (!OpenDevice()) {
    silentPlaying_ = true;
    return;
  }
  // A clip that failed once is not read again: the game asks for music every frame it has none.
  if (broken_.count(clip)) return;
  mixer_->HaltMusic();
  if (music_) mixer_->FreeMusic(music_);
  music_ = nullptr;
  const std::filesystem::path file = Resolve(clip);
  music_ = mixer_->LoadMUS(file.string().c_str());
  if (!music_ || mixer_->PlayMusic(music_, 0) != 0) {
    Log("music '" + clip + "' cannot be played (" + file.string() + "): " + SDL_GetError());
    broken_.insert(clip);
    if (music_) mixer_->FreeMusic(music_);
    music_ = nullptr;
  }
}

bool SdlMusicPlayer::IsPlaying() const {
  if (!mixer_) return silentPlaying_;
  return mixer_->PlayingMusic() != 0;
}

void SdlMusicPlayer::SetMasterVolume(float volume) {
  volume_ = volume;
  // volume_ keeps the raw value while the mixer gets 0 to 128: 0.5 becomes 64 and 1.7 becomes 128.
  // NaN is handled apart because clamp would let it through.
  const float share = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (mixer_) mixer_->VolumeMusic(static_cast<int>(std::lround(share * MIX_MAX_VOLUME)));
}

}  // namespace vornak::sdl
