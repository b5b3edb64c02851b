// The sound setting: stored as a plain integer entry, applied as the master volume.
#pragma once

#include "engine/Component.h"

namespace vornak {

namespace engine {
class MusicPlayer;
class PreferenceStore;
}  // namespace engine
class Analytics;

class SettingsController : public engine::Component {
 public:
  static constexpr const char* SoundKey = "GlobalSound";

  SettingsController(engine::PreferenceStore& store, engine::MusicPlayer& music, Analytics& analytics);

  bool GetSoundStatus();
  void InitSound();
  void InitSettings(bool status);
  void ToggleSound(bool status);

 private:
  engine::PreferenceStore& store_;
  engine::MusicPlayer& music_;
  Analytics& analytics_;
};

}  // namespace vornak
