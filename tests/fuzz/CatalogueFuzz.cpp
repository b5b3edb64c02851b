// Both catalogues, read from a data folder as the game reads them: a file either loads or throws
// DataError naming it. The pictures the item catalogue checks are the game's own.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "combat/Monsters.h"
#include "engine/DataError.h"
#include "items/ItemCatalogue.h"

namespace {

// Made on the first call and then kept for the whole process, so each input reuses it. The process
// id in the name keeps fuzzers running side by side from writing over each other's files.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path made = std::filesystem::temp_directory_path() / ("vornak-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    std::error_code ignored;
    // The error is dropped because the link may already be there, left by an earlier process with
    // the same id.
    std::filesystem::create_directory_symlink(std::filesystem::path(VORNAK_SOURCE_DATA_DIR) / "Sprites",
                                              made / "Sprites", ignored);
    return made;
  }();
  return folder;
}

// Truncating keeps the tail of a longer earlier input out of this one. The stream is a temporary,
// so the file is closed before the caller loads it.
void Write(const std::filesystem::path& file, std::string_view text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

// The same bytes are tried as both catalogues, each in its own try block, so a refusal by the
// first does not skip the second. Only DataError is caught; another exception ends the run as a
// finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = vornak::fuzz::AsText(data, size);
  const std::filesystem::path items = Folder() / "items.json";
  const std::filesystem::path monsters = Folder() / "monsters.json";
  Write(items, text);
  Write(monsters, text);
  try {
    const auto list = vornak::ItemCatalogue::Load(items);
    vornak::fuzz::Require(!list.empty(), "a loaded item catalogue is not empty");
  } catch (const vornak::engine::DataError& error) {
    vornak::fuzz::Require(std::string_view(error.what()).find(items.string()) != std::string_view::npos,
                          "an item catalogue error names the file");
  }
  try {
    const auto list = vornak::Monsters::LoadCatalogue(monsters);
    vornak::Monsters::Validate(list, monsters.string());
  } catch (const vornak::engine::DataError& error) {
    vornak::fuzz::Require(std::string_view(error.what()).find("monsters.json") != std::string_view::npos,
                          "a monster catalogue error names the file");
  }
  return 0;
}
