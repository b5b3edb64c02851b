#include "engine/JsonFile.h"

#include <fstream>
#include <iterator>
#include <string>

#include "engine/DataError.h"

namespace vornak::engine {

nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
  const std::string where = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(where + ": cannot be opened");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw DataError(where + ": cannot be read");
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& error) {
    // Parse errors and numbers out of range ([1E400]) alike: the file is broken, not the game.
    throw DataError(where + ": not valid JSON: " + error.what());
  }
}

}  // namespace vornak::engine
