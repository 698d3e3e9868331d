/*
 * Gives the POSIX answers: the environment variable's value, the folder of the shared object that
 * holds this code, and a fixed system folder.
 */
#include "synth/PlatformFolders.h"

#include <dlfcn.h>

#include <cstdlib>
#include <system_error>

namespace mevo {

std::optional<std::filesystem::path> environmentFolder(const char* name) {
    const char* dir = std::getenv(name);
    if (dir == nullptr || *dir == '\0') return std::nullopt;
    return std::filesystem::path(dir);
}

std::optional<std::filesystem::path> libraryFolder() {
    Dl_info info{};
    // dladdr on this function's own address names the object file it was loaded from.
    if (dladdr(reinterpret_cast<const void*>(&libraryFolder), &info) == 0 || info.dli_fname == nullptr) {
        return std::nullopt;
    }
    std::error_code ec;
    // canonical resolves links, so the folder is where the file really lies.
    const auto path = std::filesystem::canonical(info.dli_fname, ec);
    if (ec) return std::nullopt;
    return path.parent_path();
}

std::optional<std::filesystem::path> systemVoiceFolder() {
    // Returned whether or not the folder exists; locateVoiceFile checks for the files.
    return std::filesystem::path("/usr/share/mevo22k");
}

}  // namespace mevo
