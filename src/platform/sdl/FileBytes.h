// A whole file as bytes, for the libraries that read fonts and pictures from memory.
#pragma once

#include <filesystem>
#include <vector>

namespace vornak::sdl {

// Empty when the file cannot be read in full.
std::vector<char> ReadFileBytes(const std::filesystem::path& file);

}  // namespace vornak::sdl
