#pragma once

#include <filesystem>
#include <optional>

// The folders that voice files are looked for in, as each platform tells them: synth/posix/ and
// synth/windows/ each implement these, and the build takes one of the two.
namespace mevo {

// The folder named by the environment variable `name`, when it is set and not empty.
std::optional<std::filesystem::path> environmentFolder(const char* name);

// The folder of the file that holds this library's code: the shared library, or the program it is
// linked into.
std::optional<std::filesystem::path> libraryFolder();

// Where the system keeps the voice files: /usr/share/mevo22k, or the Windows driver folder.
std::optional<std::filesystem::path> systemVoiceFolder();

}  // namespace mevo
