// 16-bit PCM stereo WAV files: the synthesiser's output, and a reader to check what it wrote.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "Stereo.h"

namespace musicsynth {

// Samples beyond +-1 are saturated, never wrapped.
std::vector<std::uint8_t> EncodeWav(const Stereo& audio, int sampleRate);
void WriteWav(const std::filesystem::path& path, const Stereo& audio, int sampleRate);

struct DecodedWav {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  Stereo audio;
};

// Reads what EncodeWav writes (16-bit PCM, mono or stereo); throws std::runtime_error otherwise.
DecodedWav DecodeWav(const std::vector<std::uint8_t>& bytes);

}  // namespace musicsynth
