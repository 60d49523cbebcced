/*
 * Moves the process into the installed data folder when the current folder lacks interface.qar and
 * that folder has it; every failure leaves the current folder as it is.
 */
#include "platform/data_folder.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

void enterDataFolder() {
    namespace fs = std::filesystem;
    constexpr const char* archiveName = "interface.qar";
    std::error_code error;
    if (fs::is_regular_file(archiveName, error)) {
        return;
    }
    // The folder of the running program, whatever the command was called through.
    char* programFolder = SDL_GetBasePath();
    if (programFolder == nullptr) {
        return;
    }
    // lexically_normal folds the relative steps into a plain path.
    const fs::path dataFolder = (fs::path(programFolder) / CAS_DATA_FROM_BIN).lexically_normal();
    SDL_free(programFolder);
    if (fs::is_regular_file(dataFolder / archiveName, error)) {
        fs::current_path(dataFolder, error);
    }
}
