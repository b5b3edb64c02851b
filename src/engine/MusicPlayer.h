// The music player and master volume. The window plays real clips; headless runs keep the state.
#pragma once

#include <string>
#include <vector>

namespace vornak::engine {

class MusicPlayer {
 public:
  virtual ~MusicPlayer() = default;
  virtual void Play(const std::string& clip) = 0;
  virtual bool IsPlaying() const = 0;
  virtual void SetMasterVolume(float volume) = 0;
  virtual float MasterVolume() const = 0;
};

// Plays nothing; a started clip counts as playing until Finish() (tests) ends it.
class SilentMusicPlayer final : public MusicPlayer {
 public:
  void Play(const std::string& clip) override {
    played_.push_back(clip);
    playing_ = true;
  }
  bool IsPlaying() const override { return playing_; }
  void SetMasterVolume(float volume) override { volume_ = volume; }
  float MasterVolume() const override { return volume_; }

  void Finish() { playing_ = false; }
  const std::vector<std::string>& Played() const { return played_; }

 private:
  std::vector<std::string> played_;
  bool playing_ = false;
  float volume_ = 1.0f;
};

}  // namespace vornak::engine
