#include "palm/EntryLoader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace tonaro {

namespace {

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
    if (::stat(path.c_str(), &info) != 0) return EntryLoad{EntryLoadStatus::kCannotOpen, nullptr, errno};
    if (S_ISDIR(info.st_mode)) return EntryLoad{EntryLoadStatus::kCannotOpen, nullptr, EISDIR};
    if (!S_ISREG(info.st_mode)) return EntryLoad{EntryLoadStatus::kNotRegularFile, nullptr};
    return std::nullopt;
}

}  // namespace

EntryLoad LoadEntry(const std::string& path) {
    if (auto refused = RefuseUnreadable(path)) return std::move(*refused);
    auto file = CDiskFile::Open(path, CDiskFile::Mode::Read);
    if (!file) return {EntryLoadStatus::kCannotOpen, nullptr, errno};
    auto row = std::make_unique<CAudioRow>();
    int result = row->LoadSmf(*file, path);
    if (result != kResultOk && result != kResultNoMemory && result != kResultCancelled)
        result = row->LoadWave(*file, path);
    const EntryLoadStatus status = StatusOf(result);
    if (status != EntryLoadStatus::kLoaded) row.reset();
    return {status, std::move(row)};
}

std::string ReadFailureReason(const EntryLoad& load) {
    switch (load.status) {
        case EntryLoadStatus::kCannotOpen:
            return std::strerror(load.systemError);
        case EntryLoadStatus::kNotRegularFile:
            return "not a regular file";
        default:
            return {};
    }
}

}  // namespace tonaro
