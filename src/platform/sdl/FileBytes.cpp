#include "platform/sdl/FileBytes.h"

#include <fstream>

namespace vornak::sdl {

// In one read: a font face is most of a megabyte, and a character at a time costs milliseconds of
// the first frame.
std::vector<char> ReadFileBytes(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  std::ifstream in(file, std::ios::binary);
  if (error || !in) return {};
  std::vector<char> bytes(static_cast<size_t>(size));
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return {};
  return bytes;
}

}  // namespace vornak::sdl
