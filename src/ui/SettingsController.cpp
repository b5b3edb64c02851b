/*
 * One integer entry holds the switch and the volume follows from it: InitSound reads the entry and
 * applies it, while ToggleSound writes it, applies it and logs the change.
 */
#include "ui/SettingsController.h"

#include "engine/MusicPlayer.h"
#include "engine/PreferenceStore.h"
#include "services/Analytics.h"
#include "state/EncryptorDecryptor.h"

namespace vornak {

namespace {
// The hash of the key names the entry; it is computed once, on first use.
const std::string& SoundEntry() {
  static const std::string name = EncryptorDecryptor::GetSha256Hash(SettingsController::SoundKey);
  return name;
}
}  // namespace

SettingsController::SettingsController(engine::PreferenceStore& store, engine::MusicPlayer& music,
                                       Analytics& analytics)
    : store_(store), music_(music), analytics_(analytics) {}

// A missing entry counts as on; a stored value other than 1 is off.
bool SettingsController::GetSoundStatus() { return store_.GetInt(SoundEntry(), 1) == 1; }

void SettingsController::InitSound() { music_.SetMasterVolume(GetSoundStatus() ? 1.0f : 0.0f); }

void SettingsController::InitSettings(bool /*status*/) { InitSound(); }

void SettingsController::ToggleSound(bool status) {
  store_.SetInt(SoundEntry(), status ? 1 : 0);
  music_.SetMasterVolume(status ? 1.0f : 0.0f);
  analytics_.LogEvent("toggle_sound", {{"status", std::string(status ? "active" : "inactive")}});
}

}  // namespace vornak
