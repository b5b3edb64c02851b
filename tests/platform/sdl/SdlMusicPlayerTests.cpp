// Music through SDL_mixer on its dummy driver: clips found in music/, played, failing once, and
// the master volume reaching the mixer.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/SdlMusicPlayer.h"

namespace vornak::sdl {
namespace {

// Half a second of a quiet 440 Hz tone, 16-bit mono PCM.
void WriteWav(const std::filesystem::path& file) {
  // The sign flips every 25 samples, so one period is 50 samples and 22050 / 50 gives 441 Hz, as a
  // square wave. Half a second is 11025 samples.
  const uint32_t rate = 22050;
  const uint32_t samples = rate / 2;
  std::vector<int16_t> data(samples);
  for (uint32_t i = 0; i < samples; ++i) data[i] = static_cast<int16_t>((i / 25) % 2 ? 800 : -800);
  std::ofstream out(file, std::ios::binary);
  // The numbers are written with the host's byte order. WAV expects little-endian, so this relies
  // on a little-endian machine.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size counts everything after this field: 36 bytes of remaining headers plus two bytes
  // per sample, here 36 + 22050 = 22086.
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  // Format 1 is PCM, followed by one channel.
  u16(1);
  u16(1);
  u32(rate);
  // Bytes per second, then bytes per sample frame and bits per sample; all three follow from
  // 16-bit mono and must change together.
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(samples * 2));
}

class SdlMusicPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver that is already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The process id keeps test processes running at the same time out of each other's folders.
    data_ = std::filesystem::temp_directory_path() / ("vornak-music-" + std::to_string(getpid()));
    std::filesystem::create_directories(data_ / "music");
    WriteWav(data_ / "music" / "theme.wav");
    WriteWav(data_ / "music" / "battle.wav");
    std::ofstream(data_ / "music" / "broken.ogg") << "not a sound";
  }
  void TearDown() override { std::filesystem::remove_all(data_); }

  std::filesystem::path data_;
  std::vector<std::string> log_;
  // The sink captures the fixture, so a player that uses it must not outlive the test; each test
  // keeps its player local.
  SdlMusicPlayer::LogSink Log() {
    return [this](const std::string& line) { log_.push_back(line); };
  }
};

TEST_F(SdlMusicPlayerTest, FindsClipsInTheMusicFolder) {
  SdlMusicPlayer player(data_, Log());
  // A bare name is looked up in music/ and gets the extension of the file found there. A path with
  // a folder is taken relative to the data folder, even when no such file exists.
  const struct {
    const char* clip;
    std::filesystem::path expected;
  } cases[] = {
      {"theme.wav", data_ / "music" / "theme.wav"},
      {"music/battle.wav", data_ / "music" / "battle.wav"},
      {"theme", data_ / "music" / "theme.wav"},
      {"broken", data_ / "music" / "broken.ogg"},
      {"elsewhere/song.ogg", data_ / "elsewhere" / "song.ogg"},
  };
  for (const auto& c : cases) EXPECT_EQ(player.Resolve(c.clip), c.expected) << c.clip;
}

TEST_F(SdlMusicPlayerTest, PlaysAClipAndSetsTheVolumeAtOnce) {
  SdlMusicPlayer player(data_, Log());
  player.SetMasterVolume(0.25f);  // before the device opens: applied when it does
  ASSERT_TRUE(player.OpenDevice()) << "the dummy audio driver should open";
  // An argument of -1 only asks SDL_mixer for the volume and leaves it as it is.
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
  EXPECT_FALSE(player.IsPlaying());
  player.Play("theme");
  EXPECT_TRUE(player.IsPlaying());
  // The mixer value is clamped to its range while the getter returns what was set: 2.0 gives
  // MIX_MAX_VOLUME but still reads back as 2.0.
  const struct {
    float volume;
    int mixer;
  } cases[] = {{0.5f, MIX_MAX_VOLUME / 2}, {0.0f, 0}, {1.0f, MIX_MAX_VOLUME}, {2.0f, MIX_MAX_VOLUME}, {-1.0f, 0}};
  for (const auto& c : cases) {
    player.SetMasterVolume(c.volume);
    EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer) << c.volume;
    EXPECT_EQ(player.MasterVolume(), c.volume);
  }
  EXPECT_TRUE(log_.empty());
}

TEST_F(SdlMusicPlayerTest, AClipThatFailsIsLoggedOnceAndNotPlaying) {
  SdlMusicPlayer player(data_, Log());
  ASSERT_TRUE(player.OpenDevice());
  // One clip exists but cannot be decoded, the other does not exist. Each is tried twice, so four
  // failures must leave just two log lines.
  for (const char* clip : {"broken.ogg", "missing.ogg", "broken.ogg", "missing.ogg"}) {
    player.Play(clip);
    EXPECT_FALSE(player.IsPlaying()) << clip;
  }
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_NE(log_[0].find("broken.ogg"), std::string::npos);
  EXPECT_NE(log_[1].find("missing.ogg"), std::string::npos);
  // A good clip still plays afterwards.
  player.Play("battle.wav");
  EXPECT_TRUE(player.IsPlaying());
}

TEST_F(SdlMusicPlayerTest, WithoutADeviceItStaysSilentButKeepsTheState) {
  // The last argument 1 replaces the driver that SetUp may have put there.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    SdlMusicPlayer player(data_, Log());
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(log_.empty()) << "nothing is tried before the first clip";
    player.Play("theme");
    EXPECT_TRUE(player.IsPlaying()) << "as the silent player: a started clip counts as playing";
    player.Play("battle");
    // The failed attempt made by Play has already been logged, so failing again here adds no
    // second line.
    EXPECT_FALSE(player.OpenDevice());
    EXPECT_EQ(log_.size(), 1u) << "said once";
    player.SetMasterVolume(0.25f);
    EXPECT_EQ(player.MasterVolume(), 0.25f);
  }
  // SetUp does not overwrite an existing value, so the unusable driver would otherwise stay for
  // the later tests in this process.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace vornak::sdl
