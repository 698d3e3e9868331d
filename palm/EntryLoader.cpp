#include "palm/EntryLoader.h"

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

}  // namespace

EntryLoad LoadEntry(const std::string& path) {
    auto file = CDiskFile::Open(path, CDiskFile::Mode::Read);
    if (!file) return {EntryLoadStatus::kCannotOpen, nullptr};
    auto row = std::make_unique<CAudioRow>();
    int result = row->LoadSmf(*file, path);
    if (result != kResultOk && result != kResultNoMemory && result != kResultCancelled)
        result = row->LoadWave(*file, path);
    const EntryLoadStatus status = StatusOf(result);
    if (status != EntryLoadStatus::kLoaded) row.reset();
    return {status, std::move(row)};
}

}  // namespace tonaro
