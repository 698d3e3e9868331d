/*
 * Turns a path into rows of the list. Folders and non-regular files are refused before anything is
 * opened. A .pdb file is read whole as a sound database, with one row per record. Any other file
 * is offered on a single row to the MIDI loader, the WAVE loader and the sound-file decoder in
 * turn. Loader result codes are mapped to EntryLoadStatus, and FailureReason gives words for a
 * status from its errno or the reader's text.
 */
#include "palm/EntryLoader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>

#include "audio/SoundFileReader.h"
#include "palm/SoundDatabaseReader.h"

namespace tonaro {

namespace {

// Any code other than these three, whatever its value, reads as an unsupported format.
EntryLoadStatus StatusOf(int result) {
    switch (result) {
        case kResultOk:
            return EntryLoadStatus::kLoaded;
        case kResultNoMemory:
            return EntryLoadStatus::kNoMemory;
        case kResultCancelled:
            return EntryLoadStatus::kCancelled;
        default:
            return EntryLoadStatus::kUnsupported;
    }
}

// Why `path` cannot be read as a file, before it is opened: the C library opens a folder for
// reading without complaint, and opening a pipe waits for a writer.
std::optional<EntryLoad> RefuseUnreadable(const std::string& path) {
    struct stat info {};
    // The errno left by stat is kept as the system error, for example ENOENT for a missing path.
    if (::stat(path.c_str(), &info) != 0) return EntryLoad{EntryLoadStatus::kCannotOpen, nullptr, errno};
    if (S_ISDIR(info.st_mode)) return EntryLoad{EntryLoadStatus::kCannotOpen, nullptr, EISDIR};
    // No errno is kept here, since the system call itself succeeded.
    if (!S_ISREG(info.st_mode)) return EntryLoad{EntryLoadStatus::kNotRegularFile, nullptr};
    return std::nullopt;
}

// Larger than any database a handheld holds; a bigger file is not read whole into memory.
constexpr uint64_t kMaxDatabaseFileBytes = 16 * 1024 * 1024;

EntriesLoad LoadDatabase(CFile& file, const std::string& path) {
    std::vector<uint8_t> bytes;
    // A false from ReadAll gives one status and one reason, which covers both cases the message
    // names.
    if (!file.ReadAll(bytes, kMaxDatabaseFileBytes))
        return {EntryLoadStatus::kNotSoundDatabase,
                {},
                0,
                "the file cannot be read, or is larger than any sound database",
                SoundDatabaseFault::kNotSoundDatabase};
    SoundDatabase database;
    const SoundDatabaseRead read = ReadSoundDatabase(bytes, database);
    if (!read.Ok()) return {EntryLoadStatus::kNotSoundDatabase, {}, 0, read.reason, read.fault};
    EntriesLoad load{EntryLoadStatus::kLoaded, {}};
    // Each record becomes its own row, which remembers its index. The first record that fails ends
    // the whole load, and the rows already made are dropped, so a database loads all or nothing.
    for (size_t i = 0; i < database.records.size(); ++i) {
        auto row = std::make_unique<CAudioRow>();
        const int result = row->LoadRecord(database.records[i], uint32_t(i), path);
        if (result == kResultNoMemory) return {EntryLoadStatus::kNoMemory, {}};
        if (result != kResultOk) {
            // Records are counted from 1, and only named when there are several. For example, the
            // third of five gives "record 3: the record's sound cannot be read".
            const std::string which = database.records.size() > 1 ? "record " + std::to_string(i + 1) + ": " : "";
            return {EntryLoadStatus::kNotSoundDatabase,
                    {},
                    0,
                    which + "the record's sound cannot be read",
                    SoundDatabaseFault::kBadPayload};
        }
        load.rows.push_back(std::move(row));
    }
    return load;
}

bool TryNext(int result) {
    // Only a plain refusal passes the file on to the next loader. Success, no memory or a cancel
    // ends the chain at once.
    return result != kResultOk && result != kResultNoMemory && result != kResultCancelled;
}

// The decoder's way in, after the MIDI and WAVE loaders have refused the file.
EntriesLoad LoadDecodedSound(CFile& file, const std::string& path, CAudioRow& row) {
    DecodedSound sound;
    const SoundFileRead read = ReadSoundFile(file, sound);
    switch (read.fault) {
        case SoundFileFault::kNone:
            // The decoded sound goes into the same row that the MIDI and WAVE loaders left
            // unchanged when they refused.
            return {StatusOf(row.LoadDecoded(sound, path)), {}};
        case SoundFileFault::kRateTooLow:
            return {EntryLoadStatus::kRateTooLow, {}, 0, read.reason, SoundDatabaseFault::kNone, read.rate};
        case SoundFileFault::kNoMemory:
            return {EntryLoadStatus::kNoMemory, {}};
        case SoundFileFault::kCancelled:
            return {EntryLoadStatus::kCancelled, {}};
        case SoundFileFault::kNotSound:
            break;
    }
    // kNotSound leaves the switch and becomes an unsupported file.
    return {EntryLoadStatus::kUnsupported, {}};
}

EntriesLoad LoadSoundFile(CFile& file, const std::string& path) {
    auto row = std::make_unique<CAudioRow>();
    int result = row->LoadSmf(file, path);
    if (TryNext(result)) result = row->LoadWave(file, path);
    EntriesLoad load = TryNext(result) ? LoadDecodedSound(file, path, *row) : EntriesLoad{StatusOf(result), {}};
    // The row is kept only when loaded; on any other status it is destroyed on return.
    if (load.status == EntryLoadStatus::kLoaded) load.rows.push_back(std::move(row));
    return load;
}

}  // namespace

bool IsDatabasePath(const std::string& path) {
    // Looking for the last dot or slash together means that a dot in a folder name does not count.
    // For example, in "a.pdb/song" the last of the two is '/', so the path is not a database.
    const size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return false;
    std::string extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".pdb";
}

EntriesLoad LoadEntries(const std::string& path) {
    if (auto refused = RefuseUnreadable(path)) return {refused->status, {}, refused->systemError};
    auto file = CDiskFile::Open(path, CDiskFile::Mode::Read);
    if (!file) return {EntryLoadStatus::kCannotOpen, {}, errno};
    // The extension alone picks the reader: a .pdb file holding something else is refused as a
    // database, not tried as a sound file.
    return IsDatabasePath(path) ? LoadDatabase(*file, path) : LoadSoundFile(*file, path);
}

EntryLoad LoadEntry(const std::string& path) {
    EntriesLoad load = LoadEntries(path);
    // The status and failure details are copied; any rows after the first are dropped with `load`.
    EntryLoad first{load.status, nullptr, load.systemError, std::move(load.reason), load.fault, load.sourceRate};
    if (!load.rows.empty()) first.row = std::move(load.rows.front());
    return first;
}

namespace {

std::string FailureReason(EntryLoadStatus status, int systemError, const std::string& reason) {
    switch (status) {
        case EntryLoadStatus::kCannotOpen:
            // For example, EISDIR set by RefuseUnreadable for a folder gives the system's words
            // for that error.
            return std::strerror(systemError);
        case EntryLoadStatus::kNotRegularFile:
            return "not a regular file";
        case EntryLoadStatus::kNotSoundDatabase:
        case EntryLoadStatus::kRateTooLow:
            return reason;
        default:
            // kLoaded, kUnsupported, kNoMemory and kCancelled give empty text.
            return {};
    }
}

}  // namespace

std::string ReadFailureReason(const EntryLoad& load) {
    return FailureReason(load.status, load.systemError, load.reason);
}

std::string ReadFailureReason(const EntriesLoad& load) {
    return FailureReason(load.status, load.systemError, load.reason);
}

}  // namespace tonaro
