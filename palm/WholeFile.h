#pragma once

#include <filesystem>
#include <memory>

#include "audio/File.h"

namespace tonaro {

// A file that takes its name only when whole. It is written under a hidden temporary name beside
// its final name (".NAME.XXXXXX": no sync tool takes that for a database) and renamed over the
// final name once every byte is on the disk, so whatever bore that name stays as it was until
// then, and for good when the write fails. The folder is not synced: after a power cut the name
// may still show the earlier file, but never a part of either. The temporary file goes with the
// object.
class CWholeFile {
public:
    // Null when the folder takes no new file, or a folder holds the final name; `error` then holds
    // the system's error number of the refusal.
    static std::unique_ptr<CWholeFile> Create(const std::filesystem::path& finalPath, int& error);
    ~CWholeFile();
    CWholeFile(const CWholeFile&) = delete;
    CWholeFile& operator=(const CWholeFile&) = delete;

    CFile& File() { return *file_; }
    // Flushes, syncs and closes the temporary file; false when a byte did not reach the disk.
    bool Finish();
    // Renames the finished file over its final name; false, the final name untouched, when the
    // file was not finished whole or the name cannot be taken.
    bool Commit();
    // The system's error number of the failure that Finish or Commit met; 0 when none.
    int Error() const { return error_ ? error_ : file_->Error(); }

private:
    CWholeFile(std::filesystem::path finalPath, std::filesystem::path temporaryPath, std::unique_ptr<CDiskFile> file)
        : finalPath_(std::move(finalPath)), temporaryPath_(std::move(temporaryPath)), file_(std::move(file)) {}

    std::filesystem::path finalPath_;
    std::filesystem::path temporaryPath_;
    std::unique_ptr<CDiskFile> file_;
    bool finished_ = false;
    bool committed_ = false;
    int error_ = 0;  // of the rename
};

}  // namespace tonaro
