/*
 * Finds the sound files a folder offers by walking its whole tree and keeping each regular file
 * whose extension, in any letter case, is one of twelve, then sorting them by path. The caller's
 * keepGoing runs before every entry and can stop the walk, which leaves what was found so far. A
 * top folder that cannot be opened yields only its error number, which FolderFailureReason turns
 * into text.
 */
#include "palm/SoundFolder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tonaro {

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 12> kSoundExtensions = {".mid",  ".midi", ".wav", ".pdb", ".wave", ".aif",
                                                          ".aiff", ".flac", ".ogg", ".oga", ".opus", ".mp3"};

// Works on a lowered copy, so ".MID" matches ".mid"; a name without an extension gives an empty
// string, which matches nothing.
bool HasSoundExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return std::find(kSoundExtensions.begin(), kSoundExtensions.end(), extension) != kSoundExtensions.end();
}

}  // namespace

bool IsFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

SoundFolderListing ListSoundFiles(const std::string& folder, const std::function<bool()>& keepGoing) {
    SoundFolderListing listing;
    std::error_code error;
    // skip_permission_denied passes over subfolders that cannot be read, so only a failure to open
    // the top folder reaches systemError.
    fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
    if (error) {
        listing.systemError = error.value();
        return listing;
    }
    for (; entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        if (error) break;
        if (!keepGoing()) {
            listing.stopped = true;
            break;
        }
        std::error_code typeError;
        // The entry gets its own error code, so one whose type cannot be read, such as a broken
        // link, is skipped and the walk goes on. is_regular_file follows links, so links to files
        // count.
        if (entry->is_regular_file(typeError) && HasSoundExtension(entry->path()))
            listing.files.push_back(entry->path().string());
    }
    // Plain string order, for example "album/a.mid" before "album/b/Deep.MID" before
    // "album/c.wav".
    std::sort(listing.files.begin(), listing.files.end());
    return listing;
}

std::string FolderFailureReason(const SoundFolderListing& listing) {
    return listing.systemError ? std::strerror(listing.systemError) : "no MIDI or sound files in this folder";
}

}  // namespace tonaro
