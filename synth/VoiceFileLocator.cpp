/*
 * Lists the folders to search for voice files, finds the first folder that holds a given file, and
 * reads a file whole up to a size cap.
 */
#include "synth/VoiceFileLocator.h"

#include <fstream>
#include <system_error>

#include "synth/PlatformFolders.h"

namespace mevo {

std::vector<std::filesystem::path> voiceFileFolders()
{
    std::vector<std::filesystem::path> folders;
    // The order sets priority: the environment folder beats the library's folder, which beats the
    // system folder. Folders that are not set are dropped.
    for (auto folder : {environmentFolder("MEVO22K_VOICE_DIR"), libraryFolder(), systemVoiceFolder()}) {
        if (folder) {
            folders.push_back(std::move(*folder));
        }
    }
    return folders;
}

std::optional<std::filesystem::path> locateVoiceFile(std::string_view name,
                                                     std::span<const std::filesystem::path> folders)
{
    for (const auto& folder : folders) {
        auto candidate = folder / name;
        std::error_code ec;
        // The error_code overload keeps an unreadable folder from throwing; such a folder counts
        // as not holding the file.
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 when the size cannot be found. The cap is checked before the buffer is
    // allocated.
    if (size < 0 || static_cast<std::uintmax_t>(size) > maxBytes) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace mevo
