/*
 * Converts between stereo float buffers and 16-bit PCM WAV bytes. Encoding builds the complete
 * file in memory, a 44-byte header followed by interleaved samples, and WriteWav only puts those
 * bytes on disk. Decoding walks the chunks in file order, needs the format before the data, and
 * returns at the first data chunk. Both directions scale by 32767 and handle numbers byte by byte,
 * lowest first, so the result does not depend on the machine's byte order.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

namespace musicsynth {
namespace {

// Copies exactly four characters, so a shorter tag must be padded, as the trailing space in "fmt "
// does.
void Put(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Writes the low bytes of value first: 0x1234 in two bytes becomes 34 12. bytes may be at most 4,
// the width of value.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t GetLe(const std::vector<std::uint8_t>& in, std::size_t at, int bytes) {
  if (at + static_cast<std::size_t>(bytes) > in.size())
    throw std::runtime_error("WAV file is cut short");
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= static_cast<std::uint32_t>(in[at + static_cast<std::size_t>(i)]) << (8 * i);
  return value;
}

// Input too short for the tag counts as a mismatch instead of an error, so an empty file is
// reported as not being a WAV file.
bool TagAt(const std::vector<std::uint8_t>& in, std::size_t at, const char* tag) {
  return at + 4 <= in.size() && std::memcmp(in.data() + at, tag, 4) == 0;
}

std::int16_t ToPcm(float sample) {
  // Clamping comes before the conversion so the result fits 16 bits. Full scale maps to 32767 and
  // -32767, and 0.5 becomes 16383.5, which rounds to 16384.
  const float scaled = std::round(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
  return static_cast<std::int16_t>(scaled);
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const Stereo& audio, int sampleRate) {
  const auto frames = static_cast<std::uint32_t>(audio.Frames());
  const std::uint32_t dataBytes = frames * 4;
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  Put(out, "RIFF");
  // This size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk with its header,
  // 8 for the data chunk's header, then the samples.
  PutLe(out, 36 + dataBytes, 4);
  Put(out, "WAVE");
  Put(out, "fmt ");
  PutLe(out, 16, 4);  // format chunk size
  PutLe(out, 1, 2);   // PCM
  PutLe(out, 2, 2);   // channels
  PutLe(out, static_cast<std::uint32_t>(sampleRate), 4);
  PutLe(out, static_cast<std::uint32_t>(sampleRate) * 4, 4);  // bytes per second
  PutLe(out, 4, 2);                                           // bytes per frame
  PutLe(out, 16, 2);                                          // bits per sample
  Put(out, "data");
  PutLe(out, dataBytes, 4);
  // The frame count comes from the left channel, so right must be at least as long.
  for (std::size_t n = 0; n < audio.Frames(); ++n) {
    PutLe(out, static_cast<std::uint16_t>(ToPcm(audio.left[n])), 2);
    PutLe(out, static_cast<std::uint16_t>(ToPcm(audio.right[n])), 2);
  }
  return out;
}

void WriteWav(const std::filesystem::path& path, const Stereo& audio, int sampleRate) {
  const std::vector<std::uint8_t> bytes = EncodeWav(audio, sampleRate);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // A failed open is caught here too, because writing to an unopened stream also sets its error
  // state.
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

DecodedWav DecodeWav(const std::vector<std::uint8_t>& bytes) {
  if (!TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "WAVE"))
    throw std::runtime_error("not a WAV file");
  DecodedWav result;
  // The first chunk follows the 12 bytes of "RIFF", size and "WAVE".
  std::size_t at = 12;
  bool haveFormat = false;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = GetLe(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    if (TagAt(bytes, at, "fmt ")) {
      if (GetLe(bytes, body, 2) != 1) throw std::runtime_error("WAV file is not PCM");
      result.channels = static_cast<int>(GetLe(bytes, body + 2, 2));
      result.sampleRate = static_cast<int>(GetLe(bytes, body + 4, 4));
      // Offsets 8 to 13 hold the byte rate and the frame size, which are passed over; the frame
      // size is worked out from the channel count instead.
      result.bitsPerSample = static_cast<int>(GetLe(bytes, body + 14, 2));
      if (result.bitsPerSample != 16 || result.channels < 1 || result.channels > 2) {
        throw std::runtime_error("WAV file is not 16-bit mono or stereo");
      }
      haveFormat = true;
    } else if (TagAt(bytes, at, "data")) {
      // Without the format, channels would still be 0 and the division below would divide by zero.
      if (!haveFormat) throw std::runtime_error("WAV data comes before its format");
      if (body + size > bytes.size()) throw std::runtime_error("WAV file is cut short");
      const std::size_t frameBytes = 2 * static_cast<std::size_t>(result.channels);
      // Whole division drops an incomplete last frame: 10 bytes of stereo data give 2 frames.
      const std::size_t frames = size / frameBytes;
      result.audio = Stereo(frames);
      for (std::size_t n = 0; n < frames; ++n) {
        const std::size_t frame = body + n * frameBytes;
        const auto left = static_cast<std::int16_t>(GetLe(bytes, frame, 2));
        const auto right =
            result.channels == 2 ? static_cast<std::int16_t>(GetLe(bytes, frame + 2, 2)) : left;
        // Dividing by 32767 mirrors ToPcm, so 32767 reads back as 1.0. A file from elsewhere may
        // hold -32768, which lands slightly below -1.
        result.audio.left[n] = static_cast<float>(left) / 32767.0f;
        result.audio.right[n] = static_cast<float>(right) / 32767.0f;
      }
      return result;
    }
    // Unknown chunks are stepped over by their size, and odd sizes carry a padding byte: a 5-byte
    // chunk at 12 has its body at 20 and the next chunk at 26.
    at = body + size + (size & 1u);
  }
  throw std::runtime_error("WAV file has no data");
}

}  // namespace musicsynth
