#pragma once

#include <memory>
#include <string>
#include <vector>

#include "palm/AudioRow.h"
#include "palm/SoundDatabaseReader.h"

namespace tonaro {

// What became of one file offered to the list.
enum class EntryLoadStatus {
    kLoaded,
    kCannotOpen,      // the file cannot be opened for reading; `systemError` says why
    kNotRegularFile,  // a device, pipe or socket: never opened, as reading one may block or never end
    kUnsupported,     // neither a Standard MIDI File nor a RIFF WAVE file that can be converted
    kNoMemory,
    kCancelled,         // the user cancelled through the progress state
    kNotSoundDatabase,  // a .PDB file that is not a sound database this program reads; `reason` says why
    kRateTooLow,        // a sound file below 8000 Hz; `sourceRate` holds its rate, `reason` says why
};

struct EntryLoad {
    EntryLoadStatus status;
    std::unique_ptr<CAudioRow> row;  // set when loaded
    int systemError = 0;             // the errno value behind kCannotOpen (EISDIR for a folder)
    std::string reason = {};         // behind kNotSoundDatabase: the reader's words, in English
    // Behind kNotSoundDatabase: what the reader found (kBadPayload also for a record whose sound
    // cannot be decoded), for a front end's own words.
    SoundDatabaseFault fault = SoundDatabaseFault::kNone;
    uint32_t sourceRate = 0;  // behind kRateTooLow
};

// What became of one file that may hold several sounds: a .PDB sound database gives a row per
// record (each named from its record), a MIDI or WAVE file one row.
struct EntriesLoad {
    EntryLoadStatus status;
    std::vector<std::unique_ptr<CAudioRow>> rows;  // set when loaded, at least one
    int systemError = 0;
    std::string reason = {};
    SoundDatabaseFault fault = SoundDatabaseFault::kNone;  // as EntryLoad's
    uint32_t sourceRate = 0;                               // as EntryLoad's
};

// Whether `path` is taken for a database: its extension is .pdb in any letter case.
bool IsDatabasePath(const std::string& path);

// Loads one file as an entry of the list: opens it, offers it to the MIDI loader, then, unless
// that ran out of memory or was cancelled, to the WAVE loader, then to the sound-file decoder
// (ReadSoundFile), whose sound the WAVE loader takes. Both front ends add files this way.
// A .PDB file gives its first record's row.
EntryLoad LoadEntry(const std::string& path);
// Loads a file as LoadEntry does, a .PDB file as one row per sound record.
EntriesLoad LoadEntries(const std::string& path);

// The system's words for why a file could not be read ("No such file or directory", "not a
// regular file"), the decoder's for a rate too low, or the reader's for a refused database; empty for the other
// outcomes, which are the format's or the list's.
std::string ReadFailureReason(const EntryLoad& load);
std::string ReadFailureReason(const EntriesLoad& load);

}  // namespace tonaro
