#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tonaro {

// The files a folder offers to the list.
struct SoundFolderListing {
    std::vector<std::string> files;  // sorted by path
    int systemError = 0;             // errno when the folder itself cannot be read
    bool stopped = false;            // `keepGoing` said no; `files` holds what was found so far
};

// True when `path` names a folder (or a link to one), whose sound files are added in its place.
bool IsFolder(const std::string& path);

// The MIDI, sound and database files in `folder` and in every folder below it, chosen by their
// extension (.mid, .midi, .pdb and the sound files' .wav, .wave, .aif, .aiff, .flac, .ogg, .oga,
// .opus, .mp3, in either letter case) so that a big tree is listed without reading it, and
// sorted by path. Links to files are taken; links to folders are not followed, so no link loop
// traps the walk. Folders that cannot be read below the top are passed over. `keepGoing` is asked
// before each entry; it may let a window breathe, and false stops the walk.
SoundFolderListing ListSoundFiles(const std::string& folder, const std::function<bool()>& keepGoing);

// Why a listing gave no files: the system's reason, or that the folder holds no sound files.
std::string FolderFailureReason(const SoundFolderListing& listing);

}  // namespace tonaro
