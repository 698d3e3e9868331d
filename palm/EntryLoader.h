#pragma once

#include <memory>
#include <string>

#include "palm/AudioRow.h"

namespace tonaro {

// What became of one file offered to the list.
enum class EntryLoadStatus {
    kLoaded,
    kCannotOpen,   // the file cannot be opened for reading
    kUnsupported,  // neither a Standard MIDI File nor a RIFF WAVE file that can be converted
    kNoMemory,
    kCancelled,  // the user cancelled through the progress state
};

struct EntryLoad {
    EntryLoadStatus status;
    std::unique_ptr<CAudioRow> row;  // set when loaded
};

// Loads one file as an entry of the list: opens it, offers it to the MIDI loader, then, unless
// that ran out of memory or was cancelled, to the WAVE loader. Both front ends add files this way.
EntryLoad LoadEntry(const std::string& path);

}  // namespace tonaro
