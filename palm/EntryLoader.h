#pragma once

#include <memory>
#include <string>

#include "palm/AudioRow.h"

namespace tonaro {

// What became of one file offered to the list.
enum class EntryLoadStatus {
    kLoaded,
    kCannotOpen,      // the file cannot be opened for reading; `systemError` says why
    kNotRegularFile,  // a device, pipe or socket: never opened, as reading one may block or never end
    kUnsupported,     // neither a Standard MIDI File nor a RIFF WAVE file that can be converted
    kNoMemory,
    kCancelled,  // the user cancelled through the progress state
};

struct EntryLoad {
    EntryLoadStatus status;
    std::unique_ptr<CAudioRow> row;  // set when loaded
    int systemError = 0;             // the errno value behind kCannotOpen (EISDIR for a folder)
};

// Loads one file as an entry of the list: opens it, offers it to the MIDI loader, then, unless
// that ran out of memory or was cancelled, to the WAVE loader. Both front ends add files this way.
EntryLoad LoadEntry(const std::string& path);

// The system's words for why a file could not be read ("No such file or directory", "not a
// regular file"); empty for the other outcomes, which are the format's or the list's.
std::string ReadFailureReason(const EntryLoad& load);

}  // namespace tonaro
