// vornak --export and --import: the whole save of a folder no game runs on, written to or replaced
// from one file (app/SaveTransfer.h). The folder is locked as a game locks it, so both throw
// engine::FolderBusy while a game holds it.
#pragma once

#include <filesystem>

#include "engine/DateTime.h"

namespace vornak {

void ExportSaveFolder(const std::filesystem::path& saveDir, engine::DateTime now, const std::filesystem::path& file);
// Returns the backup of the save it replaced; throws SaveTransfer::Refused with nothing changed.
std::filesystem::path ImportIntoSaveFolder(const std::filesystem::path& saveDir, engine::DateTime now,
                                           const std::filesystem::path& file);

}  // namespace vornak
