// A data file read and parsed as JSON. What cannot be opened, read or parsed throws a DataError
// that names the file, so a broken data file stops the game with a message saying which one.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace vornak::engine {

nlohmann::json ReadJsonFile(const std::filesystem::path& file);

}  // namespace vornak::engine
