// Music through SDL_mixer: one clip at a time from the data folder's music/, and the master volume
// applied at once. The library loads and the device opens with the first clip, not at start-up,
// where they would hold back the first frame. Without either it stays silent (said once in the
// log) and keeps the state a silent player keeps, so the game behaves the same.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "engine/MusicPlayer.h"

typedef struct _Mix_Music Mix_Music;

namespace vornak::sdl {

struct MixerLibrary;

class SdlMusicPlayer final : public engine::MusicPlayer {
 public:
  using LogSink = std::function<void(const std::string&)>;

  // `wake` runs on the audio thread when a clip ends, so a sleeping window can start the next one.
  SdlMusicPlayer(std::filesystem::path dataDir, LogSink log, void (*wake)() = nullptr);
  ~SdlMusicPlayer() override;
  SdlMusicPlayer(const SdlMusicPlayer&) = delete;
  SdlMusicPlayer& operator=(const SdlMusicPlayer&) = delete;

  void SetLog(LogSink log) { log_ = std::move(log); }
  // A clip is a file name in music/ ("theme.ogg"), a path below the data folder ("music/theme.ogg"),
  // or a name without extension, which finds name.ogg or name.wav.
  void Play(const std::string& clip) override;
  bool IsPlaying() const override;
  void SetMasterVolume(float volume) override;
  float MasterVolume() const override { return volume_; }

  // Opens the audio device on the first call; false (and logged once) when there is none.
  bool OpenDevice();
  std::filesystem::path Resolve(const std::string& clip) const;

 private:
  void Log(const std::string& line) const;

  std::filesystem::path dataDir_;
  LogSink log_;
  void (*wake_)();
  bool tried_ = false;
  const MixerLibrary* mixer_ = nullptr;  // set once the device is open
  Mix_Music* music_ = nullptr;
  bool silentPlaying_ = false;
  std::set<std::string> broken_;
  float volume_ = 1.0f;
};

}  // namespace vornak::sdl
